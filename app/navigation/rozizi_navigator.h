#pragma once

#include "toolkit/navigator_key.h"

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;
class RoziziNavigatorState;

namespace toolkit {
class Route;
} // namespace toolkit

// A nested navigator: its first page (child) at the route "/" and its named routes. build()
// makes the widget (RoziziNavigatorState). The static operations find navigators from a
// widget ("context") and push or pop on them.
class RoziziNavigator
{
public:
    using PageBuilder = std::function<QWidget *()>;

    PageBuilder child;
    QMap<QString, PageBuilder> routes;

    RoziziNavigatorState *build(QWidget *parent = nullptr) const;

    // The nearest nested navigator strictly above context: asked from a nested navigator
    // itself, the one that holds it.
    static RoziziNavigatorState *of(const QWidget *context);
    // With rootNavigator given (true or false) the navigator manager decides where the route
    // goes; otherwise it goes on the navigator that holds context, attached or not.
    static QCoro::Task<QVariant> push(QWidget *context, toolkit::Route *route, std::optional<bool> rootNavigator = std::nullopt);
    // The back action on the navigator that holds context.
    static void pop(QWidget *context);
    // Pushes the link's path, with its message, on the navigator that holds context. No
    // redirect is followed.
    static QCoro::Task<QVariant> pushNamed(QWidget *context, QString route);
    // With rootNavigator the application's root navigator (for what must cover everything);
    // otherwise the bottom attached navigator, or nullptr.
    static QWidget *getRootNavigatorContext(const QWidget *context, bool rootNavigator = false);
    static std::optional<toolkit::NavigatorKey> findNavigetorKey(const QWidget *context);
};
