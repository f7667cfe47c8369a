#include "app/widgets/kit/one_tap.h"

#include "toolkit/route.h"

#include <QObject>
#include <QVariant>

#include <memory>
#include <utility>

namespace {

constexpr auto kOneTapBusyProperty = "oneTapBusy";

} // namespace

std::optional<OneTap> OneTap::take(QObject *source)
{
    if (!source || isBusy(source))
        return std::nullopt;
    return OneTap(source);
}

bool OneTap::isBusy(const QObject *source)
{
    return source && source->property(kOneTapBusyProperty).toBool();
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
