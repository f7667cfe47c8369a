#include "app/widgets/kit/one_tap.h"

#include "platform/platform_services.h"
#include "toolkit/route.h"

#include <QGuiApplication>
#include <QObject>
#include <QStyleHints>
#include <QVariant>

#include <memory>
#include <utility>

namespace {

constexpr auto kOneTapBusyProperty = "oneTapBusy";
// The time (ms since the epoch, the run's clock) until which a tap that is over still holds.
constexpr auto kOneTapHeldUntilProperty = "oneTapHeldUntil";

} // namespace

std::optional<OneTap> OneTap::take(QObject *source)
{
    if (!source || isBusy(source))
        return std::nullopt;
    return OneTap(source);
}

bool OneTap::isBusy(const QObject *source)
{
    if (!source)
        return false;
    if (source->property(kOneTapBusyProperty).toBool())
        return true;
    const QVariant heldUntil = source->property(kOneTapHeldUntilProperty);
    return heldUntil.isValid() && platform::clock().nowMsecsSinceEpoch() < heldUntil.toLongLong();
}

OneTap::OneTap(QObject *source)
    : m_source(source)
{
    source->setProperty(kOneTapBusyProperty, true);
}

OneTap::OneTap(OneTap &&other) noexcept
    : m_source(std::exchange(other.m_source, nullptr))
{
}

OneTap &OneTap::operator=(OneTap &&other) noexcept
{
    if (this != &other) {
        release();
        m_source = std::exchange(other.m_source, nullptr);
    }
    return *this;
}

OneTap::~OneTap()
{
    release();
}

void OneTap::release()
{
    if (m_source)
        m_source->setProperty(kOneTapBusyProperty, QVariant());
    m_source = nullptr;
}

void OneTap::keepUntilEntered(OneTap hold, toolkit::Route *route)
{
    if (!route || route->hasEntered() || !route->isActive())
        return;
    auto kept = std::make_shared<OneTap>(std::move(hold));
    auto letGo = [kept] { kept->release(); };
    // A route popped before it stood is deleted: its connections, and the hold, go with it.
    QObject::connect(route, &toolkit::Route::entered, letGo);
    QObject::connect(route, &QObject::destroyed, letGo);
}

void OneTap::keepThroughDoubleClick(OneTap hold)
{
    if (!hold.m_source)
        return;
    const qint64 until = platform::clock().nowMsecsSinceEpoch() + QGuiApplication::styleHints()->mouseDoubleClickInterval();
    hold.m_source->setProperty(kOneTapHeldUntilProperty, until);
}
