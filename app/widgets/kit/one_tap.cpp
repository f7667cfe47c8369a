#include "app/widgets/kit/one_tap.h"

#include "platform/input_clock.h"
#include "platform/platform_services.h"
#include "toolkit/navigator.h"
#include "toolkit/route.h"

#include <QApplication>
#include <QObject>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

constexpr auto kOneTapBusyProperty = "oneTapBusy";
// When a tap that is over but still holds through its double click was acted on: the run's
// clock (ms since the epoch) and the newest input's timestamp then, if any.
constexpr auto kOneTapHeldAtProperty = "oneTapHeldAt";
constexpr auto kOneTapHeldInputProperty = "oneTapHeldInput";

// A route whose entrance after its push is not over, on a navigator of the window that shows
// source (of any window, for a source that is no widget); nothing when all stand.
toolkit::Route *enteringRoute(const QObject *source)
{
    const auto *widget = qobject_cast<const QWidget *>(source);
    const QList<QWidget *> windows = widget ? QList<QWidget *>{widget->window()} : QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        QList<toolkit::Navigator *> navigators = window->findChildren<toolkit::Navigator *>();
        if (auto *own = qobject_cast<toolkit::Navigator *>(window))
            navigators.prepend(own);
        for (const toolkit::Navigator *navigator : std::as_const(navigators)) {
            for (toolkit::Route *route : navigator->routes()) {
                if (route->isActive() && !route->hasEntered())
                    return route;
            }
        }
    }
    return nullptr;
}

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
    const QVariant heldAt = source->property(kOneTapHeldAtProperty);
    if (!heldAt.isValid())
        return false;
    platform::InputClock::Mark mark;
    mark.atMs = heldAt.toLongLong();
    const QVariant input = source->property(kOneTapHeldInputProperty);
    if (input.isValid())
        mark.input = static_cast<unsigned long>(input.toULongLong());
    return platform::InputClock::withinDoubleClick(mark);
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
    QObject *source = std::exchange(m_source, nullptr).data();
    if (!source)
        return;
    // An action that pushed a page is over only once that page stands: until then the
    // second click of a double click finds its source still held, however the action pushed
    // (through a link, on a navigator the page builds, without waiting for the page).
    if (toolkit::Route *entering = enteringRoute(source)) {
        keepUntilEntered(OneTap(source), entering);
        return;
    }
    source->setProperty(kOneTapBusyProperty, QVariant());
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
    platform::InputClock::watch();
    const platform::InputClock::Mark mark = platform::InputClock::mark();
    hold.m_source->setProperty(kOneTapHeldAtProperty, mark.atMs);
    hold.m_source->setProperty(kOneTapHeldInputProperty, mark.input ? QVariant(qulonglong(*mark.input)) : QVariant());
}
