#include "app/navigation/one_tap.h"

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
