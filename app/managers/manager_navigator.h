#pragma once

#include "app/managers/root_providers.h"
#include "app/navigation/route_message.h"
#include "toolkit/app_context.h"
#include "toolkit/completer.h"
#include "toolkit/navigator_key.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace toolkit {
class Navigator;
class Route;
} // namespace toolkit

// The root of the window. It holds the services of the whole run (providers()), which
// screens receive through appContext(), and keeps the table of nested navigators that are attached (the
// main screen's first, then programme-home boards and the like, the most recent on top),
// decides which of them a push or a back action goes to, and turns a link with redirects
// into pushes across navigators that come into being one after the other. The
// application's root navigator (dialogs, "/splash", "/main") uses rootNaviKey() and is
// never in the table.
class NavigatorManager : public QWidget
{
    Q_OBJECT
public:
    // A link split into its path and the message built from its query.
    struct ParsedRoute
    {
        QString path;
        RouteMessage message;
    };

    explicit NavigatorManager(QWidget *parent = nullptr);
    ~NavigatorManager() override;

    // The subtree below the manager; it fills the manager.
    void setChild(QWidget *child);
    QWidget *child() const { return m_child.data(); }

    const toolkit::NavigatorKey &rootNaviKey() const { return m_rootNaviKey; }

    // The services of the whole run, each made when first read, and the rules wiring them.
    RootProviders &providers() { return *m_providers; }
    // What screens are built with: every service of providers() and this manager.
    toolkit::AppContext appContext();

    // The manager above context (context itself included), or nullptr.
    static NavigatorManager *of(const QWidget *context);

    // Adds key on top unless it is already in the table; either way releases every redirect
    // chain waiting for an attach.
    toolkit::NavigatorKey navigatorAttach(toolkit::NavigatorKey key);
    void navigatorDetach(toolkit::NavigatorKey key);

    // Pushes onto the top attached navigator that is mounted; with rootNavigator onto the
    // bottom one (the main screen's). Completes with the route's result, or at once with
    // nothing when nothing was pushed (the route is then discarded).
    QCoro::Task<QVariant> push(toolkit::Route *route, bool rootNavigator = false);
    // The back action: true when some attached navigator took it.
    bool pop();
    void popUntil(const std::function<bool(const toolkit::Route &)> &predicate);
    std::optional<toolkit::NavigatorKey> getNavigetorKey() const;
    // Pops the bottom navigator back to its first page and forgets every other entry.
    void returnToFirstNavigator();
    // Pushes the link's path on the top navigator, then each redirect on the navigator that
    // attaches next. Ends when a path is empty.
    QCoro::Task<void> pushNamed(QString link);

    static ParsedRoute routeParse(const QString &link);
    // Decoded query parameters ("+" is a space; for a repeated key the last value counts).
    static QMap<QString, QString> queryParameters(const QString &encodedQuery);

    const QList<toolkit::NavigatorKey> &attachTable() const { return m_attachTable; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    toolkit::Navigator *pushTarget(bool rootNavigator);

    QList<toolkit::NavigatorKey> m_attachTable;
    toolkit::Completer<void> m_attachSignal;
    toolkit::NavigatorKey m_rootNaviKey;
    QPointer<QWidget> m_child;
    std::unique_ptr<RootProviders> m_providers;
};
