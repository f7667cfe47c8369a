#include "app/apis/manager_api.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "app/managers/station_info.h"
#include "app/routes/route_safe_mode_main_page.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "platform/app_control.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/fake_app_control.h"
#include "tests/support/screen_services.h"
#include "tests/support/test_helpers.h"
#include "toolkit/modal_route.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using program_data_testing::koreaMs;
using testing_support::ScreenServices;
using testing_support::waitUntil;

namespace {

// Safe mode on channel 2 at 10:30 in Korea, the schedules known: the page shown and playing.
struct SafeMode
{
    // All three preparations come before show(): a channel set later would be a change on an open
    // page, not the channel it opens on. The page is then looked up among the navigator's
    // children, and stays null if none was built.
    explicit SafeMode(int channel = 2)
    {
        program_data_testing::serveSchedules(services.env.server);
        AppManager::setAppRunningState(AppRunningState::safe);
        services.root.stationManager().setCurrentChannelIndex(channel);
        navigator = services.show([this] { return RouteSafeModeMainPage::route(services.context); });
        page = navigator->findChild<RouteSafeModeMainPage *>();
    }

    PlayerProvider &player() { return services.root.playerProvider(); }
    StationManager &stations() { return services.root.stationManager(); }
    // The player plays the channel's stream, its start finished.
    bool plays(int channel)
    {
        // Both halves are needed: the first ties the start to this channel's stream, the second
        // sees whether the player is still playing now.
        return services.playerStarted(STATION_INFOS().at(channel).stationInfoDetails.at(0).streamingUrl) && player().isPlaying();
    }
    // The quit question on top, once it stands in place.
    TwobuttonDialog *question()
    {
        // Settling first lets a route that was just pushed or popped finish, so the answer is
        // about the final top route. Null means the top is no modal route or holds something other
        // than a TwobuttonDialog.
        services.settle();
        auto *route = qobject_cast<toolkit::ModalRoute *>(navigator->currentRoute());
        return route ? qobject_cast<TwobuttonDialog *>(route->content()) : nullptr;
    }
    // A drag is a press in the middle and a release dx to the side, with no move event in between;
    // a negative dx goes left, towards the next channel. On a page 432 wide, swipe(-120) presses
    // at x 216 and releases at x 96, 5 pixels lower.
    void swipe(int dx)
    {
        const QPoint from(page->width() / 2, page->height() / 2);
        QTest::mousePress(page, Qt::LeftButton, {}, from);
        QTest::mouseRelease(page, Qt::LeftButton, {}, from + QPoint(dx, 5));
    }

    // Declared first, so it exists before the constructor body uses it; the two pointers below are
    // plain views that this struct never deletes.
    ScreenServices services{koreaMs(10, 30)};
    toolkit::Navigator *navigator = nullptr;
    RouteSafeModeMainPage *page = nullptr;
};

// Records, when asked to quit, whether the player still played.
class QuitRecorder final : public platform::IAppControl
{
public:
    // The recorder installs itself for the whole program, so there can be one at a time. It keeps
    // a reference to the player: declare it after the SafeMode that owns the player, so that it is
    // destroyed first.
    explicit QuitRecorder(PlayerProvider &player)
        : m_player(player)
    {
        platform::installAppControl(this);
    }
    ~QuitRecorder() override { platform::installAppControl(nullptr); }
    void restart() override { ++restarts; }
    // The player's state is taken at the moment of the call, as a look afterwards could not tell
    // which came first. One entry per call also makes the list a count of quit requests.
    void quit() override { playingAtQuit.append(m_player.isPlaying()); }

    int restarts = 0;
    QList<bool> playingAtQuit;

private:
    PlayerProvider &m_player;
};

TEST(RouteSafeModeMainPage, OpensOnTheTabOfTheChannelThatPlaysAndTheTabsChooseTheChannel)
{
    SafeMode safe(2);
    ASSERT_NE(safe.page, nullptr);
    testing_support::UiShell::saveGrab(safe.navigator, QStringLiteral("safe_mode_main_page"));

    // The picture and tab of channel 2, which plays.
    EXPECT_EQ(safe.page->tabIndex(), 2);
    auto *picture = qobject_cast<RoziziImageView *>(safe.page->currentPage());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->options().path, QStringLiteral("assets/images/ic_safemode/ic_safemode_main_2.jpg"));
    EXPECT_EQ(picture->state(), RoziziImageView::State::picture);
    EXPECT_TRUE(safe.page->tab(2)->font().bold());
    EXPECT_FALSE(safe.page->tab(0)->font().bold());
    EXPECT_EQ(safe.page->tab(1)->text(), STATION_INFOS().at(1).stationName);
    EXPECT_EQ(safe.page->notice()->text(), QStringLiteral("dod 서버와 연결할 수 없습니다.\n잠시 후 다시 시도해주세요."));
    EXPECT_EQ(safe.page->restartPanel()->geometry(), QRect(0, 768 - 100, 432, 100));
    EXPECT_EQ(safe.stations().currentChannelIndex(), 2);
    EXPECT_TRUE(safe.plays(2));

    struct Step
    {
        const char *what;
        std::function<void(SafeMode &)> act;
        int channel;
    };
    // The steps share one page and each starts where the one before ended, so their order matters:
    // from channel 2 the run goes 2, 1, 2, 2, 2, 1, 0, 1. The second drag to the left finds no
    // page beyond 2, and 20 pixels are too short to turn the page.
    const Step steps[] = {
        {"tap on the marked tab", [](SafeMode &s) { QTest::mouseClick(s.page->tab(2), Qt::LeftButton); }, 2},
        {"tap on the second tab", [](SafeMode &s) { QTest::mouseClick(s.page->tab(1), Qt::LeftButton); }, 1},
        {"drag to the left", [](SafeMode &s) { s.swipe(-120); }, 2},
        {"drag to the left on the last page", [](SafeMode &s) { s.swipe(-120); }, 2},
        {"short drag", [](SafeMode &s) { s.swipe(20); }, 2},
        {"drag to the right", [](SafeMode &s) { s.swipe(120); }, 1},
        {"tap on the first tab", [](SafeMode &s) { QTest::mouseClick(s.page->tab(0), Qt::LeftButton); }, 0},
        {"the channel changed elsewhere", [](SafeMode &s) { s.stations().setCurrentChannelIndex(1); }, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act(safe);
        // Tab, picture, bold mark and manager must agree whichever side started the change; in the
        // last step it is the manager.
        EXPECT_EQ(safe.page->tabIndex(), step.channel);
        EXPECT_EQ(safe.page->currentPage()->objectName(), QStringLiteral("safeModePage%1").arg(step.channel));
        EXPECT_TRUE(safe.page->tab(step.channel)->font().bold());
        EXPECT_EQ(safe.stations().currentChannelIndex(), step.channel);
    }
    EXPECT_TRUE(safe.plays(1));

    // A lost connection stops the radio through the player's stop check.
    safe.services.env.network.setKind(platform::ConnectivityKind::none);
    // Each try moves time on by one player tick, so the stop check gets as many ticks as it needs
    // within the wait.
    EXPECT_TRUE(waitUntil([&] {
        safe.services.settle(PlayerProvider::kTickMs);
        return !safe.player().isPlaying();
    }));
}

TEST(RouteSafeModeMainPage, ReportsTheScreenOncePerOpening)
{
    SafeMode safe(2);
    // A change of channel after the opening, which must not send a second report.
    QTest::mouseClick(safe.page->tab(1), Qt::LeftButton);
    const QString path = APIManager::appActionScreenAccess().path();
    ASSERT_TRUE(waitUntil([&] { return !safe.services.env.server.requestsTo(path).isEmpty(); }));
    // Waiting on after the first report gives a second one time to arrive; without it the count of
    // 1 could pass too early.
    safe.services.settle(1000);
    const QList<fakes::RecordedRequest> reports = safe.services.env.server.requestsTo(path);
    ASSERT_EQ(reports.size(), 1);
    const fakes::RecordedRequest &report = reports.constFirst();
    EXPECT_EQ(report.queryValue(QStringLiteral("screen")), QStringLiteral("20"));
    EXPECT_EQ(report.queryValue(QStringLiteral("from")), QStringLiteral("0"));
    EXPECT_EQ(report.queryValue(QStringLiteral("ch")), QStringLiteral("2")); // the channel current at the opening
    // The program is channel 2's as well, though channel 1 was tapped since, so the whole report
    // describes the opening.
    const int pid = safe.services.root.onairProgramProvider().onairProgramTimeInfos().at(2)->program.pid;
    EXPECT_EQ(report.queryValue(QStringLiteral("pid")), QString::number(pid));
    EXPECT_EQ(report.queryValue(QStringLiteral("userNo")), QString::number(AuthManager::userNo()));
}

TEST(RouteSafeModeMainPage, TheRestartPanelRestartsTheApplication)
{
    SafeMode safe;
    fakes::FakeAppControl control;
    // The click lands near the lower left corner of the 432 by 100 panel, so the panel has to
    // react there too and not just at its middle.
    QTest::mouseClick(safe.page->restartPanel(), Qt::LeftButton, {}, QPoint(20, 80));
    EXPECT_EQ(control.restarts, 1);
    EXPECT_EQ(control.quits, 0);
    // No question comes first: the page is still the sole route.
    EXPECT_EQ(safe.navigator->routes().size(), 1);
}

TEST(RouteSafeModeMainPage, TheBackActionAsksWhetherToQuitAndOnlyQuittingPausesAndQuits)
{
    enum class Answer {
        quit,
        cancel,
        tapOutside
    };
    struct Case
    {
        const char *what;
        Answer answer;
        bool quits;
    };
    const Case cases[] = {
        {"앱 종료", Answer::quit, true},
        {"취소", Answer::cancel, false},
        {"a tap outside", Answer::tapOutside, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new page and player for each case, since the quitting case leaves the player paused.
        SafeMode safe;
        ASSERT_TRUE(safe.plays(2));
        QuitRecorder control(safe.player());

        // The page cannot be popped: its back action asks instead, and only once at a time.
        EXPECT_FALSE(safe.navigator->currentRoute()->willPop());
        QTest::keyClick(safe.page, Qt::Key_Escape);
        TwobuttonDialog *dialog = safe.question();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(safe.navigator->routes().size(), 2);
        EXPECT_EQ(dialog->firstButton()->text(), QStringLiteral("앱 종료"));
        EXPECT_EQ(dialog->secondButton()->text(), QStringLiteral("취소"));
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [](const QLabel *label) { return label->text() == QStringLiteral("dod 앱을 종료하시겠습니까?"); }));
        const QList<RoziziImageView *> icons = dialog->findChildren<RoziziImageView *>();
        ASSERT_FALSE(icons.isEmpty());
        EXPECT_EQ(icons.constFirst()->options().path, dialogIconUriString(DialogIcon::question));
        // The key goes to the page beneath the dialog on purpose; the same dialog and still two
        // routes show that no second question was stacked on the first.
        QTest::keyClick(safe.page, Qt::Key_Escape);
        EXPECT_EQ(safe.question(), dialog);
        EXPECT_EQ(safe.navigator->routes().size(), 2);

        switch (c.answer) {
        case Answer::quit:
            QTest::mouseClick(dialog->firstButton(), Qt::LeftButton);
            break;
        case Answer::cancel:
            QTest::mouseClick(dialog->secondButton(), Qt::LeftButton);
            break;
        case Answer::tapOutside:
            // Without a position QTest would click the barrier's centre; (5, 5) keeps the tap in
            // the corner.
            QTest::mouseClick(qobject_cast<toolkit::ModalRoute *>(safe.navigator->currentRoute())->barrier(), Qt::LeftButton, {},
                              QPoint(5, 5));
            break;
        }
        safe.services.settle();
        if (c.quits) {
            // The quit request may come some time after the dialog closes, so it is waited for
            // before the routes and the record are checked.
            EXPECT_TRUE(waitUntil([&] { return !control.playingAtQuit.isEmpty(); }));
        }
        EXPECT_EQ(safe.navigator->routes().size(), 1); // the question is gone
        if (c.quits) {
            // Paused first, then asked to quit.
            EXPECT_EQ(control.playingAtQuit, QList<bool>{false});
        } else {
            EXPECT_TRUE(control.playingAtQuit.isEmpty());
            EXPECT_TRUE(safe.player().isPlaying());
        }
    }
}

} // namespace
