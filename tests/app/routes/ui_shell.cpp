/*
 * Builds the navigation tree that route tests drive, and offers helpers to inspect it. The
 * constructor creates a root navigator, hands it to the manager as its child and advances virtual
 * time; the page builder it installs creates the nested navigator and stores it in main. The
 * lookup and tap helpers work on whatever route or page is in the tree at the moment of the call,
 * so a test settles transitions before using them.
 */
#include "tests/app/routes/ui_shell.h"

#include "app/navigation/route_message.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_program_home.h"
#include "tests/support/screen_pages.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace testing_support {

UiShell::UiShell(QSize size, int titleBarHeight)
{
    provideScreenPages(manager.providers());
    manager.resize(size);
    toolkit::Navigator::Options options;
    options.key = manager.rootNaviKey();
    // The route name is not examined, so every name yields this same page; settings travel with
    // the route and routeNames() can read the name back.
    options.onGenerateRoute = [this](const toolkit::RouteSettings &settings) -> toolkit::Route * {
        return new toolkit::PageRoute(
            [this] {
                RoziziNavigator navigator;
                navigator.child = [] {
                    auto *tab = new QLabel(QStringLiteral("tab page"));
                    tab->setObjectName(QStringLiteral("tabPage"));
                    return tab;
                };
                navigator.routes.insert(QStringLiteral("/home"), [this] {
                    auto *home = new RouteProgramHome(manager.appContext().provide<SignInService>(&signIn));
                    // Read when "/home" is built, so a test may replace programFetch after
                    // construction, as long as it does so before opening the route.
                    if (programFetch)
                        home->setFetch(programFetch);
                    return home;
                });
                // main stays null until this builder runs; tabPage() dereferences it without a
                // check.
                main = navigator.build();
                return main;
            },
            settings);
    };
    root = new toolkit::Navigator(options);
    if (titleBarHeight > 0) {
        auto *chrome = new QWidget;
        auto *column = new QVBoxLayout(chrome);
        column->setContentsMargins(0, titleBarHeight, 0, 0);
        column->addWidget(root);
        manager.setChild(chrome);
    } else {
        manager.setChild(root);
    }
    manager.show();
    settle();
}

UiShell::~UiShell() = default;

QWidget *UiShell::modalContent() const
{
    // The cast gives null for a route that is not modal, such as the plain first page.
    auto *route = qobject_cast<toolkit::ModalRoute *>(root->currentRoute());
    return route ? route->content() : nullptr;
}

bool UiShell::tapBarrier()
{
    auto *route = qobject_cast<toolkit::ModalRoute *>(root->currentRoute());
    if (!route)
        return false;
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    return true;
}

QWidget *UiShell::tabPage() const
{
    return main->findChild<QWidget *>(QStringLiteral("tabPage"));
}

QStringList UiShell::routeNames(const toolkit::Navigator *navigator)
{
    QStringList names;
    for (const toolkit::Route *route : navigator->routes())
        names.append(route->settings().name);
    return names;
}

QString UiShell::saveGrab(QWidget *widget, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // Creates missing parent folders too, and succeeds when the folder is already there.
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

bool showsText(const QWidget *widget, const QString &text)
{
    // Searches descendants at any depth, hidden labels included, but not widget itself.
    for (const QLabel *label : widget->findChildren<QLabel *>())
        if (label->text() == text)
            return true;
    return false;
}

QVariant messageFor(int programID)
{
    RouteMessage message;
    message.programID = programID;
    return QVariant::fromValue(message);
}

} // namespace testing_support
