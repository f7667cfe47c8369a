#pragma once

#include "app/desktop/desktop_window_size.h"
#include "app/main/main_widget.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_navigator.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/desk_top_window_title_bar.h"
#include "platform/qt_window_manager.h"
#include "tests/app/managers/service_graph.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_settle.h"
#include "tests/support/screen_pages.h"
#include "tests/support/test_helpers.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QDir>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>

// The window as the application builds it, for the gallery: the run's services wired
// against the stand-in's servers in this process (virtual time from 10:30 Korea time, the
// fake media engine), the navigator manager with the window's chrome (its 30 px title bar
// over the page area) and the root navigator in the channel's colours, its first page on the
// application's page background. The window has the size the application gives it on the
// program's screen (432 x 768, or 360 x 640 on a screen lower than 800 logical pixels), so
// that a page is as high as the listener's, and is active as the listener's is.
class GalleryAppShell
{
public:
    using PageBuilder = std::function<QWidget *(const toolkit::AppContext &context)>;

    explicit GalleryAppShell(QString outDir)
        : m_outDir(std::move(outDir))
    {
        graph.start();
        testing_support::provideScreenPages(graph.root);
        manager.resize(windowSizeOnScreen());
        manager.show();
        // Active, as the listener's window is: its focus is given and drawn as there.
        manager.activateWindow();
        (void)QTest::qWaitForWindowActive(&manager);
    }

    // The chrome of the window that show() composes: its self-updater and the version it
    // checks (none by default, as in a run whose version is not known).
    void setUpdater(DesktopUpdater *updater, QString runningVersion)
    {
        m_updater = updater;
        m_runningVersion = std::move(runningVersion);
    }
    DeskTopWindowTitleBar *titleBar() const { return m_titleBar; }

    toolkit::AppContext context() { return graph.root.appContext().provide(&manager); }

    // The size the application gives its window on the program's screen, read as the
    // application reads it at its start (which the application's size rule keeps, as there,
    // for the widgets that ask it).
    static QSize windowSizeOnScreen()
    {
        platform::QtWindowManager screen;
        return DesktopWindowSize::updateForCurrentScreen(screen, false);
    }

    // A new root navigator whose first page build makes; answers the page.
    QWidget *show(const PageBuilder &build)
    {
        toolkit::Navigator::Options options;
        options.key = manager.rootNaviKey();
        options.initialRoute = QStringLiteral("/");
        options.onGenerateRoute = [this, build](const toolkit::RouteSettings &settings) -> toolkit::Route * {
            if (settings.name != QLatin1String("/"))
                return new toolkit::PageRoute([] { return new QWidget; }, settings);
            return new toolkit::PageRoute([this, build] { return MainWidget::onPageBackground(build(context())); }, settings);
        };
        // The window before goes as a whole, its main screen's navigators with it (the
        // application builds its main screen once, so nothing detaches them as they go).
        const QList<toolkit::NavigatorKey> attached = manager.attachTable();
        for (const toolkit::NavigatorKey &key : attached)
            manager.navigatorDetach(key);
        root = new toolkit::Navigator(options);
        root->setPalette(graph.root.roziziTheme().palette(root->palette()));
        m_titleBar = MainWidget::windowChrome(root, graph.root, m_updater, m_runningVersion);
        manager.setChild(m_titleBar);
        settle(0);
        auto *first = qobject_cast<toolkit::PageRoute *>(root->routes().constFirst());
        return first ? first->page() : nullptr;
    }

    void settle(qint64 ms = 400) { graph.step(ms); }

    // Waits until the window has settled (see gallery_settle.h): for a screen that is used
    // before its picture is taken. A picture waits by itself.
    void settleLoaded() { gallery::waitUntilSettled(&manager); }

    // A new first page as show() makes it, once loaded; Screen is the page or a widget in it.
    template<typename Screen>
    Screen *showLoaded(const std::function<Screen *(const toolkit::AppContext &)> &build)
    {
        QWidget *page = show([build](const toolkit::AppContext &context) -> QWidget * { return build(context); });
        settleLoaded();
        if (!page)
            return nullptr;
        if (auto *shown = qobject_cast<Screen *>(page))
            return shown;
        return page->findChild<Screen *>();
    }

    // Saves the window as <outDir>/<screen>-<state>.png once it shows what meant says.
    void shoot(const QString &screen, const QString &state, gallery::Shows meant = gallery::Shows::loaded)
    {
        gallery::savePicture(&manager, QDir(m_outDir).filePath(screen + QLatin1Char('-') + state + QStringLiteral(".png")), meant);
    }

    // Saves the dialog just opened over the page it opens from as dialog-<kind>.png once it
    // has come in, then closes it: the root navigator goes back to its first page.
    void shootDialog(const QString &kind)
    {
        settle(600);
        shoot(QStringLiteral("dialog"), kind);
        root->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
        settle(600);
    }

    service_graph_testing::ServiceGraph graph{service_graph_testing::koreaMs(10, 30)};
    NavigatorManager manager;
    toolkit::Navigator *root = nullptr;

private:
    QString m_outDir;
    QPointer<DeskTopWindowTitleBar> m_titleBar;
    DesktopUpdater *m_updater = nullptr;
    QString m_runningVersion;
};

// A new first page as the shell shows it, once loaded; Screen is the page or a widget in it.
template<typename Screen>
Screen *showScreen(GalleryAppShell &shell, const std::function<Screen *(const toolkit::AppContext &)> &build)
{
    return shell.showLoaded<Screen>(build);
}

// The member's sign-in state, read from the preferences installed now (a shell's), while this
// lives; cleared afterwards so that screens rendered later never read preferences that are
// gone. Declare it after the shell it reads.
struct GallerySignInState
{
    GallerySignInState() { testing_support::runTask(AuthManager::initialize()); }
    ~GallerySignInState() { AuthManager::resetForTesting(); }
    GallerySignInState(const GallerySignInState &) = delete;
    GallerySignInState &operator=(const GallerySignInState &) = delete;
};
