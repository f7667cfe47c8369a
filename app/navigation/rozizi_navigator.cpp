/*
 * Works from a widget: it finds the navigator or the manager above it, then pushes, pops or
 * answers a key. A push given rootNavigator goes through NavigatorManager, the other operations
 * that push or pop go straight to the navigator holding the widget. In push and pop the attach
 * table only decides whether a warning is logged, while getRootNavigatorContext takes its answer
 * from it.
 */
#include "app/navigation/rozizi_navigator.h"

#include "app/managers/manager_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/utils/logger.h"
#include "toolkit/navigator.h"

namespace {

constexpr auto kTag = "RoziziNavigator";

// push and pushNamed are plain functions that hand on another object's task. This gives them a
// finished one, with an invalid QVariant, so a caller can await the result even when nothing was
// pushed.
QCoro::Task<QVariant> nothing()
{
    co_return QVariant();
}

// Position in the attach table, 0 being the bottom. -1 means either that the key is not in the
// table or that there is no manager above context. navigator must not be null.
qsizetype attachIndex(const QWidget *context, const toolkit::Navigator *navigator)
{
    const NavigatorManager *manager = NavigatorManager::of(context);
    return manager ? manager->attachTable().indexOf(navigator->key()) : -1;
}

} // namespace

RoziziNavigatorState *RoziziNavigator::build(QWidget *parent) const
{
    return new RoziziNavigatorState(*this, parent);
}

RoziziNavigatorState *RoziziNavigator::of(const QWidget *context)
{
    for (const QWidget *widget = context ? context->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto *state = qobject_cast<const RoziziNavigatorState *>(widget))
            return const_cast<RoziziNavigatorState *>(state);
    }
    return nullptr;
}

QCoro::Task<QVariant> RoziziNavigator::push(QWidget *context, toolkit::Route *route, std::optional<bool> rootNavigator)
{
    if (rootNavigator.has_value()) {
        if (NavigatorManager *manager = NavigatorManager::of(context))
            return manager->push(route, *rootNavigator);
        Logger::error(kTag, QStringLiteral("no navigator manager above the context: nothing pushed"));
    } else if (toolkit::Navigator *navigator = toolkit::Navigator::of(context)) {
        if (attachIndex(context, navigator) < 0)
            Logger::warning(kTag, QStringLiteral("can't find navigator2 : -1"));
        return navigator->push(route);
    } else {
        Logger::error(kTag, QStringLiteral("no navigator above the context: nothing pushed"));
    }
    // Reached only when no navigator took the route. It is disposed of here, so the caller must
    // not use the route after a failed push.
    if (route)
        route->deleteLater();
    return nothing();
}

void RoziziNavigator::pop(QWidget *context)
{
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    if (!navigator) {
        Logger::error(kTag, QStringLiteral("no navigator above the context: nothing popped"));
        return;
    }
    // The index serves the warning alone: maybePop runs for an unattached navigator too.
    const qsizetype index = attachIndex(context, navigator);
    if (index < 0)
        Logger::warning(kTag, QStringLiteral("can't find navigator : ") + QString::number(index));
    navigator->maybePop();
}

QCoro::Task<QVariant> RoziziNavigator::pushNamed(QWidget *context, QString route)
{
    Logger::critical(kTag, QStringLiteral("navigated ") + route);
    const NavigatorManager::ParsedRoute parsed = NavigatorManager::routeParse(route);
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    if (!navigator) {
        Logger::error(kTag, QStringLiteral("no navigator above the context: nothing pushed"));
        return nothing();
    }
    // The path alone is the route's name; the message travels beside it as the argument.
    return navigator->pushNamed(parsed.path, QVariant::fromValue(parsed.message));
}

QWidget *RoziziNavigator::getRootNavigatorContext(const QWidget *context, bool rootNavigator)
{
    NavigatorManager *manager = NavigatorManager::of(context);
    if (rootNavigator) {
        if (manager) {
            if (toolkit::Navigator *root = manager->rootNaviKey().currentNavigator())
                return root;
        }
        // Outside the application's tree (a widget test), the outermost navigator serves.
        return toolkit::Navigator::rootOf(context);
    }
    // The emptiness test must come first, as constFirst needs an element. The answer is the
    // table's first navigator even when context sits in a later one, and it is null if that key
    // has no current navigator.
    if (!manager || manager->attachTable().isEmpty())
        return nullptr;
    return manager->attachTable().constFirst().currentNavigator();
}

std::optional<toolkit::NavigatorKey> RoziziNavigator::findNavigetorKey(const QWidget *context)
{
    // Since of() starts at the parent, a nested navigator asking for itself gets the key of the
    // one around it, or nullopt if there is none.
    if (const RoziziNavigatorState *state = of(context))
        return state->navigatorKey();
    return std::nullopt;
}
