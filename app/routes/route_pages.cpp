/*
 * Closes pages and replaces the whole route stack by way of the navigator. Both replacing
 * functions share replacingAll(), which notes the routes present, pushes the new one and removes
 * the noted ones once its transition has run.
 */
#include "app/routes/route_pages.h"

#include "platform/platform_services.h"
#include "toolkit/navigator.h"
#include "toolkit/route.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace routepages {

// False for a null page and for one that stands in no route.
bool isMounted(const QWidget *page)
{
    const toolkit::Route *route = page ? toolkit::Route::of(page) : nullptr;
    return route && route->isActive();
}

bool close(QWidget *page, QVariant result)
{
    toolkit::Route *route = page ? toolkit::Route::of(page) : nullptr;
    toolkit::Navigator *navigator = route ? route->navigator() : nullptr;
    // A missing route also gives a null navigator, so this test comes before route is used.
    if (!navigator || !route->isActive())
        return false;
    return navigator->removeRoute(route, std::move(result));
}

namespace {

using Push = std::function<QCoro::Task<QVariant>()>;

// An ordinary function despite its return type: with no co_await, push is used before the caller's
// temporary dies.
QCoro::Task<QVariant> replacingAll(toolkit::Navigator *navigator, const Push &push)
{
    QList<QPointer<toolkit::Route>> under;
    for (toolkit::Route *existing : navigator->routes())
        under.append(existing);
    const toolkit::Route *previousTop = navigator->currentRoute();
    QCoro::Task<QVariant> result = push();
    const toolkit::Route *pushed = navigator->currentRoute();
    if (!pushed || pushed == previousTop)
        return result; // nothing was pushed: everything stays
    QPointer<toolkit::Navigator> guard(navigator);
    platform::scheduler()
        .singleShot(
            pushed->transitionDuration(),
            [guard, under] {
                // Only routes noted before the push go: over A and B, pushing C leaves C and
                // anything pushed since. Routes already deleted read as null.
                for (const QPointer<toolkit::Route> &old : under) {
                    if (guard && old)
                        guard->removeRoute(old.data());
                }
            },
            navigator)
        .detach();
    return result;
}

} // namespace

QCoro::Task<QVariant> pushReplacingAll(toolkit::Navigator *navigator, toolkit::Route *route)
{
    return replacingAll(navigator, [navigator, route] { return navigator->push(route); });
}

QCoro::Task<QVariant> pushNamedReplacingAll(toolkit::Navigator *navigator, QString name)
{
    return replacingAll(navigator, [navigator, name] { return navigator->pushNamed(name); });
}

} // namespace routepages
