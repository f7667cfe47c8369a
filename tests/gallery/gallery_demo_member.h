#pragma once

#include "app/controllers/controller_route_main.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_program_info_data.h"
#include "app/routes/route_main.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/support/test_helpers.h"

#include <QDateTime>

namespace gallery {

// What signing in reads: the stand-in keeps the shell's virtual time (its programme on air and
// its chat follow the application's), and the member has not signed out.
struct DemoMemberPreferences
{
    explicit DemoMemberPreferences(GalleryAppShell &shell)
    {
        shell.graph.standin.setClock([&shell] { return QDateTime::fromMSecsSinceEpoch(shell.graph.now(), Qt::UTC); });
        shell.graph.env.prefs.setBool(QStringLiteral("signOut"), false);
    }
};

// The stand-in's demo member signed in on the shell while this lives. Declare it after the
// shell.
class DemoMemberSignedIn : private DemoMemberPreferences
{
public:
    static constexpr int kUserNo = 10001;

    explicit DemoMemberSignedIn(GalleryAppShell &shell)
        : DemoMemberPreferences(shell)
    {
        AuthManager::setUserNo(kUserNo);
        AuthManager::setUserID(QStringLiteral("demo"));
        AuthManager::setDispName(QStringLiteral("데모청취자"));
    }
    ~DemoMemberSignedIn() { AuthManager::setUserNo(0); }
    DemoMemberSignedIn(const DemoMemberSignedIn &) = delete;
    DemoMemberSignedIn &operator=(const DemoMemberSignedIn &) = delete;

private:
    GallerySignInState m_signInState; // after the preferences it reads
};

// The main screen as the first page of the shell, its guide seen and its intro over.
inline RouteMain *showMainScreen(GalleryAppShell &shell)
{
    shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), true);
    auto *main = qobject_cast<RouteMain *>(shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); }));
    if (main)
        shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs + 100);
    return main;
}

// The main screen as showMainScreen shows it, after what the start's checks fetch for its
// podcast page before the main screen is built: the banners and the recommendations.
inline RouteMain *showMainScreenWithPodcasts(GalleryAppShell &shell)
{
    ProgramInfoDataManager &programs = shell.graph.root.programInfoDataManager();
    testing_support::runTask(programs.updatePodcastBanner());
    testing_support::runTask(programs.updatePodcastRecommend());
    return showMainScreen(shell);
}

} // namespace gallery
