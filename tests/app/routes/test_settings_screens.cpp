/*
 * Drives the settings pages (regions, blocked users, preferences and tips) as a user would, with
 * real widgets, a fake HTTP server and a preferences file in a temporary directory. The fixture
 * sets up the services, open() pushes a page on the main navigator, and tap() clicks and lets the
 * shell settle. Tests then compare the page with the managers, the stored preferences and the
 * requests the server recorded. Two clocks are in play: settle() moves the application's own time,
 * while waitUntil and qWait let real time pass for network replies. Routes for the server have to
 * be set before the action that requests them.
 */
#include "app/apis/api_base.h"
#include "app/controllers/controller_route_preferences.h"
#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_station.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_all_menu_blocked_user.h"
#include "app/routes/route_preferences.h"
#include "app/routes/route_regions.h"
#include "app/routes/route_tips_list.h"
#include "app/routes/route_tips_list_p.h"
#include "app/widgets/controls/control_region_pin.h"
#include "app/widgets/controls/control_switches.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_stopper_time.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "tests/support/wheel.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/others_text.h"
#include "toolkit/page_route.h"

#include <QAbstractSlider>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using testing_support::UiShell;
using testing_support::waitUntil;

namespace {

// The paths are kept as plain character constants and turned into a QString with fromLatin1 where
// they are used.
constexpr auto kHiddenUsers = "/50/08/GetInfo_HideUser.asp";
constexpr auto kUnhide = "/50/08/DelInfo_HideUser.asp";
constexpr auto kTips = "/mobile/cs/GetInfo_CS_Tips.asp";
constexpr auto kTipViews = "/50/99/Data_ViewCount_Tips.asp";

using testing_support::showsText;

// The settings screens on the main screen's navigator, with the run's services against a
// fake server on 127.0.0.1.
class SettingsScreens : public ::testing::Test
{
protected:
    // The order matters: preferences are in place before the managers run, the server listens
    // before its origin is read, and the configuration points at that origin before the station
    // manager initialises.
    void SetUp() override
    {
        platform::installPreferences(&prefs);
        AuthManager::initializeDevice();
        ASSERT_TRUE(server.listen());
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
        testing_support::runTask(shell.manager.providers().stationManager().initialize());
    }
    // Undoes SetUp in reverse. The installed preferences point at a member of this fixture, so
    // they are taken out before that member is destroyed.
    void TearDown() override
    {
        config.reset();
        platform::installPreferences(nullptr);
    }

    // The screen pushed, even when it has already pushed a page of its own over itself.
    template<typename Screen>
    Screen *open()
    {
        const toolkit::AppContext context = shell.manager.appContext();
        // Shared between this function and the builder, so the builder holds no reference to a
        // local that is gone when open() returns. The inner QPointer makes the result null if the
        // screen was deleted while settling, hence the null checks in the tests.
        auto made = std::make_shared<QPointer<Screen>>();
        toolkit::fireAndForget(shell.main->navigator()->push(new toolkit::PageRoute([context, made] {
            auto *screen = new Screen(context);
            *made = screen;
            return screen;
        })),
                               QStringLiteral("test"));
        shell.settle();
        return made->data();
    }
    // Gives null when the current route is not a PageRoute, so a comparison with a screen then
    // fails instead of crashing.
    QWidget *topPage() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(shell.main->navigator()->currentRoute());
        return route ? route->page() : nullptr;
    }
    // Settles after the click, so a dialog or page the click opens can be looked up on the next
    // line.
    void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        shell.settle();
    }
    // A later call replaces the earlier reply, which lets a test load the page first and change
    // the server's answer afterwards.
    void hiddenUsers(const QByteArray &json) { server.route(QString::fromLatin1(kHiddenUsers), fakes::FakeReply::json(json)); }

    // Members are destroyed in reverse order of declaration. This one goes last, and the shell
    // with its widgets goes before the server, the preferences and the directory they rely on.
    testing_support::FreshProcessState processState;
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeHttpServer server;
    // Optional because the configuration needs the server's origin, which is read in SetUp, after
    // the fixture has been constructed.
    std::optional<testing_support::ScopedConfig> config;
    UiShell shell;
    fakes::FakeUrlLauncher launcher;
};

TEST(RegionMap, APinsOwnPointLiesOnTheSamePointOfTheMap)
{
    struct Case
    {
        QRect box;
        QSize pin;
        // On each axis -1 places the pin at the left or top edge of the box, 0 in the middle and 1
        // at the right or bottom edge, with the pin wholly inside.
        QPointF alignment;
        QPoint topLeft;
    };
    // An offset is half the free room times (1 + alignment), rounded. For a 360x460 box, a 40x34
    // pin and (0.56, 0.07) that gives 160 * 1.56 = 249.6, so 250, and 213 * 1.07 = 227.91, so 228.
    // The last case adds the box's own corner: 10 + 70 * 0.43 = 40.1, so 40.
    const Case cases[] = {
        {{0, 0, 360, 460}, {40, 34}, {-1, -1}, {0, 0}},
        {{0, 0, 360, 460}, {40, 34}, {1, 1}, {320, 426}},
        {{0, 0, 360, 460}, {40, 34}, {0, 0}, {160, 213}},
        {{0, 0, 360, 460}, {40, 34}, {0.56, 0.07}, {250, 228}}, // 부산
        {{0, 0, 180, 230}, {40, 34}, {0.56, 0.07}, {109, 105}},
        {{10, 20, 180, 230}, {40, 34}, {-0.57, 0.58}, {40, 175}}, // 제주, the box moved
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alignment.x());
        EXPECT_EQ(RouteRegions::aligned(c.box, c.pin, c.alignment), QRect(c.topLeft, c.pin));
    }
}

TEST(RegionMap, TheMapIsDrawnSmallerWhereThePageIsLowerNeverLarger)
{
    struct Case
    {
        QSize room;
        QSize fitted;
    };
    // The smaller ratio of the two sides decides, capped at 1. A height of 368 is 0.8 of 460, so
    // the width becomes 360 * 0.8 = 288; a width of 300 gives 460 * 300 / 360 = 383.3, so 383.
    // Empty room yields the full size rather than a map of no size.
    const Case cases[] = {
        {{432, 600}, {360, 460}}, // room to spare: its own size
        {{360, 460}, {360, 460}}, // just its size
        {{360, 368}, {288, 368}}, // lower: its shape kept
        {{300, 600}, {300, 383}}, // narrower
        {{0, 0}, {360, 460}},     // not laid out yet
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room.height());
        EXPECT_EQ(RouteRegions::fittedMapSize(QSize(360, 460), c.room), c.fitted);
    }
}

// Where the page leaves the map less room than its height (the smaller window, between the
// player bar and the bottom tabs), the map is drawn smaller, whole, every pin on it.
TEST_F(SettingsScreens, TheRegionMapLiesWholeOnALowerPage)
{
    for (const QSize window : {QSize(432, 768), QSize(360, 420)}) {
        SCOPED_TRACE(window.height());
        shell.manager.resize(window);
        auto *screen = open<RouteRegions>();
        ASSERT_NE(screen, nullptr);
        shell.settle();
        QWidget *map = screen->map();
        // The map's corner is translated into the page's coordinates, because its geometry is
        // relative to its parent. The next check covers that parent too, which would otherwise
        // clip the map.
        const QRect onPage(map->mapTo(screen, QPoint(0, 0)), map->size());
        EXPECT_TRUE(screen->rect().contains(onPage)) << onPage.bottom() << " on a page of " << screen->height();
        EXPECT_TRUE(map->parentWidget()->rect().contains(map->geometry()));
        // The map keeps its width of 360 in the 768 high window and has to be narrower in the 420
        // high one; both sides of the comparison flip together.
        EXPECT_EQ(map->width() < 360, window.height() < 768);
        for (int index = 0; index < RouteRegions::kRegionCount; ++index)
            EXPECT_TRUE(map->rect().contains(screen->pin(index)->geometry())) << index;
        EXPECT_EQ(screen->guide()->y(), RouteRegions::kGuideTop);
        // Closes the page so that the next window size starts again from the tab page.
        shell.main->navigator()->maybePop();
        shell.settle();
    }
}

TEST_F(SettingsScreens, ARegionPinChangesTheStationAtOnceAndThePageStays)
{
    StationManager &stations = shell.manager.providers().stationManager();
    auto *screen = open<RouteRegions>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->guide()->text(), QStringLiteral("청취하고자 하는 지역 방송국을 선택하세요"));
    EXPECT_EQ(screen->guide()->y(), RouteRegions::kGuideTop);
    for (int index = 0; index < RouteRegions::kRegionCount; ++index)
        EXPECT_TRUE(screen->map()->rect().contains(screen->pin(index)->geometry())) << index;

    tap(screen->pin(0)); // the current one
    EXPECT_EQ(stations.currentStationIndex(), 0);
    // Tapping the pin that is already current writes nothing, so the key stays absent instead of
    // being stored as 0.
    EXPECT_FALSE(prefs.getInt(QStringLiteral("userStationIndex")).has_value());

    tap(screen->pin(2));
    EXPECT_EQ(stations.currentStationIndex(), 2);
    EXPECT_EQ(prefs.getInt(QStringLiteral("userStationIndex")), 2);
    EXPECT_TRUE(screen->pin(2)->isCurrent());
    EXPECT_EQ(topPage(), screen);
    // The expected place is worked out from the pin's size hint after the tap, so a pin that
    // changes size on becoming current has to be aligned anew.
    EXPECT_EQ(screen->pin(2)->geometry(),
              RouteRegions::aligned(screen->map()->rect(), screen->pin(2)->sizeHint(), RouteRegions::alignments().at(2)));
}

TEST_F(SettingsScreens, UnblockingAsksThenTheRowGoesOnlyWhenTheServerAgreed)
{
    hiddenUsers(R"({"HideUser": [{"hideUserNo": 7, "hideProtoVer": 2, "hideDispName": "광고봇"},
                                 {"hideUserNo": 8, "hideProtoVer": 2, "hideDispName": "도배"}]})");
    auto *screen = open<RouteAllMenuBlockedUser>();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::ready; }));
    EXPECT_EQ(screen->shownUsers(), (QList<int>{7, 8}));

    // A refusal says so with the server's reason; a request without a reply reads the hidden
    // users back, which still hold the listener (twice, two seconds apart): the failure.
    struct Step
    {
        const char *name;
        std::optional<fakes::FakeReply> reply; // nothing: the question is declined
        bool consent;
        QList<int> after;
        QString told; // "" for nothing
    };
    const QString failed = QString::fromUtf8(kUnblockFailedText);
    // The accepted case has to come last: the earlier ones leave user 7 in the list, and each step
    // looks for that user's row again.
    const Step steps[] = {
        {"취소", std::nullopt, false, {7, 8}, QString()},
        {"refused", fakes::FakeReply::json(R"({"Result": "ERR"})"), true, {7, 8}, failed + QStringLiteral("\n사유: ERR")},
        {"no reply, not made", fakes::FakeReply::closeWithoutAnswer(), true, {7, 8}, failed},
        {"accepted", fakes::FakeReply::json(R"({"Result": "SUC"})"), true, {8}, QString()},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // Forgets earlier requests, so the wait for an unblock request below cannot be satisfied
        // by the previous step.
        server.clearRequests();
        if (step.reply)
            server.route(QString::fromLatin1(kUnhide), *step.reply);
        tap(screen->findChild<QWidget *>(QStringLiteral("blockedUser7"))->findChild<QPushButton *>(QStringLiteral("unblockButton")));
        auto *dialog = shell.shownModal<TwobuttonDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(showsText(dialog, toolkit::others_text::isolated(QStringLiteral("광고봇")) + QStringLiteral("님을 차단 해제하시겠습니까?")));
        // The first button agrees and the second declines. A declined question sends no request,
        // so that step skips the waits for the server.
        tap(step.consent ? dialog->firstButton() : dialog->secondButton());
        if (step.reply) {
            ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(QString::fromLatin1(kUnhide)).isEmpty(); }));
            ASSERT_TRUE(testing_support::waitForAnswers());
            // Moves the application's clock far enough for the second read of the hidden users to
            // start. Without it the step with no reply would be checked before the failure is
            // known.
            shell.settle(int(kReadBackSecondLookMs) + 500); // past a read-back's second look
            // The second look, if there was one, sends its own request, whose answer has to be in
            // before the page is checked.
            ASSERT_TRUE(testing_support::waitForAnswers());
        }
        // Lets real time pass for pending events before the shell settles; the declined step has
        // had no other wait.
        QTest::qWait(50);
        shell.settle();
        if (!step.told.isEmpty()) {
            auto *told = shell.shownModal<OnebuttonDialog>();
            ASSERT_NE(told, nullptr);
            EXPECT_TRUE(showsText(told, step.told));
            tap(told->findChild<QPushButton *>());
            shell.settle();
        }
        EXPECT_EQ(screen->shownUsers(), step.after);
        EXPECT_EQ(topPage(), screen); // usable after each
    }

    // The last one leaves the empty text.
    tap(screen->findChild<QWidget *>(QStringLiteral("blockedUser8"))->findChild<QPushButton *>(QStringLiteral("unblockButton")));
    // The accepting reply of the last step is still routed, because clearRequests empties the
    // record of requests and not the routes.
    auto *dialog = shell.shownModal<TwobuttonDialog>();
    ASSERT_NE(dialog, nullptr);
    tap(dialog->firstButton());
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::empty; }));
}

// A listener unblocked while the hidden users are read again slowly (the read-back of another
// unblock whose answer was lost, read by the server before this one was made) stays unblocked
// when that answer arrives.
TEST_F(SettingsScreens, AnUnblockDuringASlowReadOfTheHiddenUsersIsKept)
{
    MyDataManager &myData = shell.manager.providers().myDataManager();
    hiddenUsers(R"({"HideUser": [{"hideUserNo": 7, "hideProtoVer": 2, "hideDispName": "광고봇"},
                                 {"hideUserNo": 8, "hideProtoVer": 2, "hideDispName": "도배"}]})");
    auto *screen = open<RouteAllMenuBlockedUser>();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::ready; }));
    // Drops the request of the first load, so that the count at the end covers the read-back
    // alone.
    server.clearRequests();
    // The first unblock is made without an answer, the second is answered.
    server.route(QString::fromLatin1(kUnhide), [](const fakes::RecordedRequest &request) {
        // User 7 gets a closed connection and any other user gets an agreement, so the two
        // unblocks take different paths through one route.
        return request.queryValue(QStringLiteral("hideUserNo")) == QLatin1String("7") ? fakes::FakeReply::closeWithoutAnswer()
                                                                                      : fakes::FakeReply::json(R"({"Result": "SUC"})");
    });
    // Real time: the application's clock (and its wait for an answer) stands still meanwhile.
    server.route(QString::fromLatin1(kHiddenUsers),
                 fakes::FakeReply::json(R"({"HideUser": [{"hideUserNo": 8, "hideProtoVer": 2, "hideDispName": "도배"}]})").delayed(3000));
    // The assertion inside returns from the lambda and not from the test, so a missing dialog is
    // reported here while the test goes on to its next wait.
    const auto unblock = [&](const char *row) {
        tap(screen->findChild<QWidget *>(QString::fromLatin1(row))->findChild<QPushButton *>(QStringLiteral("unblockButton")));
        auto *dialog = shell.shownModal<TwobuttonDialog>();
        ASSERT_NE(dialog, nullptr);
        tap(dialog->firstButton());
    };

    unblock("blockedUser7");
    // The read-back has to reach the server before the second unblock is made; that is what makes
    // its answer, which still lists user 8, out of date.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(QString::fromLatin1(kHiddenUsers)).isEmpty(); }));
    unblock("blockedUser8");
    // User 8 leaves at once on the server's agreement, while user 7 stays until the read-back has
    // settled what happened.
    ASSERT_TRUE(waitUntil([&] { return screen->shownUsers() == QList<int>{7}; }));
    ASSERT_TRUE(myData.blockedUsers().isLoading()) << "the read-back must still be on its way";

    ASSERT_TRUE(waitUntil([&] { return !myData.blockedUsers().isLoading(); }));
    QTest::qWait(50);
    shell.settle();
    // The late answer lists user 8, but the unblock made in the meantime wins over it. User 7 is
    // missing from that answer, which confirms the unblock that got no reply.
    EXPECT_FALSE(myData.checkBlockedUser(8));
    EXPECT_FALSE(myData.checkBlockedUser(7));
    EXPECT_EQ(screen->content()->state(), LoadState::empty);
    EXPECT_EQ(shell.shownModal<OnebuttonDialog>(), nullptr); // both made: nothing to tell
    // One read is enough: user 7 is already absent at the first look, so no second follows, and
    // the agreed unblock of user 8 asks for none.
    EXPECT_EQ(server.requestsTo(QString::fromLatin1(kHiddenUsers)).size(), 1);
}

TEST_F(SettingsScreens, AFailedFetchShowsTheErrorAndKeepsTheAppsBlockList)
{
    MyDataManager &myData = shell.manager.providers().myDataManager();
    hiddenUsers(R"({"HideUser": [{"hideUserNo": 7, "hideProtoVer": 2, "hideDispName": "광고봇"}]})");
    // Fills the app's block list with user 7 before the server starts failing, so there is
    // something the failed fetch could lose.
    ASSERT_TRUE(testing_support::runTask(myData.blockedUsers().load()).has_value());
    server.route(QString::fromLatin1(kHiddenUsers), fakes::FakeReply::closeWithoutAnswer());

    auto *screen = open<RouteAllMenuBlockedUser>();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::error; }));
    EXPECT_TRUE(myData.checkBlockedUser(7));
    // A failed fetch must not look like an empty list, which would tell the listener that nobody
    // is blocked.
    EXPECT_FALSE(screen->findChild<QLabel *>(QStringLiteral("asyncEmpty"))->isVisible());

    hiddenUsers(R"({"HideUser": []})");
    tap(screen->content()->retryButton());
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::empty; }));
}

TEST_F(SettingsScreens, TheHideNicknameSwitchIsOffUntilSetAndStoresHideUser)
{
    hiddenUsers(R"({"HideUser": []})");
    auto *screen = open<RouteAllMenuBlockedUser>();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::empty; }));
    // The switch lies in an expandable row, so the header is tapped first to bring it into view.
    tap(screen->hideRow()->header());
    ASSERT_TRUE(screen->hideSwitch()->isVisible());
    EXPECT_FALSE(screen->hideSwitch()->value());
    tap(screen->hideSwitch());
    // The stored value is an optional, so the comparison is false while the key is missing, and
    // the wait ends when true has been written.
    ASSERT_TRUE(waitUntil([&] { return prefs.getBool(QStringLiteral("HideUser")) == true; }));
}

TEST_F(SettingsScreens, PreferencesShowTheVersionAndCopyTheHelpDeskAddress)
{
    auto *screen = open<RoutePreferences>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->versionText()->text(), AuthManager::appVer());
    tap(screen->emailRow());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), platform::config().helpDeskEmail);
    auto *notice = shell.shownModal<NobuttonDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(showsText(notice, QStringLiteral("클립보드에 복사되었습니다.")));
}

TEST_F(SettingsScreens, PreferencesArePlainAndTappableRowsOnOneWhiteList)
{
    auto *screen = open<RoutePreferences>();
    ASSERT_NE(screen, nullptr);
    const QImage shown = screen->grab().toImage();
    // Inside each row's left margin, where nothing of the row is drawn.
    for (QWidget *row : {screen->versionText()->parentWidget(), screen->emailRow(), screen->startChannel()->parentWidget(),
                         screen->stopTimeRow()}) {
        // The point is 5 pixels in and halfway down the row, translated into the screen's
        // coordinates, which are those of the grabbed picture.
        const QPoint margin = row->mapTo(screen, QPoint(5, row->height() / 2));
        EXPECT_EQ(shown.pixelColor(margin), QColor(Qt::white)) << row->objectName().toStdString();
    }
}

TEST_F(SettingsScreens, TheStartChannelIsKeptForTheNextStartOnly)
{
    StationManager &stations = shell.manager.providers().stationManager();
    auto *screen = open<RoutePreferences>();
    // Noted before the click, to show that the choice is stored for later while the channel now
    // playing stays the same.
    const int playing = stations.currentChannelIndex();
    // The last label sits at the right end.
    QTest::mouseClick(screen->startChannel(), Qt::LeftButton, {}, QPoint(screen->startChannel()->width() - 10, screen->startChannel()->height() / 2));
    shell.settle();
    EXPECT_EQ(screen->startChannel()->selectedIndex(), 2);
    EXPECT_EQ(prefs.getInt(QStringLiteral("userChannelIndex")), 2);
    EXPECT_EQ(stations.currentChannelIndex(), playing);
}

TEST_F(SettingsScreens, TheOpacityStopsAt015AndIsStored)
{
    auto *screen = open<RoutePreferences>();
    struct Case
    {
        int slider;
        double stored;
    };
    // The slider's 50 is stored as 0.5 and 100 as 1.0, while 0 ends at the floor of 0.15 and not
    // at an invisible window. Each later case differs from the one before it, as a slider reports
    // no change when set to the value it has.
    for (const Case c : {Case{50, 0.5}, Case{0, 0.15}, Case{100, 1.0}}) {
        screen->opacitySlider()->setValue(c.slider);
        ASSERT_TRUE(waitUntil([&] { return prefs.getDouble(QStringLiteral("WindowOpacity")) == c.stored; })) << c.slider;
        EXPECT_DOUBLE_EQ(AppSettingManager::windowOpacity, c.stored);
    }
}

// An opacity changed elsewhere (the title bar's arrows) moves the slider.
TEST_F(SettingsScreens, TheOpacitySliderFollowsAChangeMadeElsewhere)
{
    auto *screen = open<RoutePreferences>();
    ASSERT_NE(screen, nullptr);
    // The opacity travels as a fraction and has to come back as the same whole percent: 49 goes
    // out as 0.49 and must not show as 48 or 50.
    for (const int percent : {49, 100}) {
        testing_support::runTask(shell.manager.providers().appSettingManager().setWindowOpacityWithBuild(percent / 100.0));
        shell.settle();
        EXPECT_EQ(screen->opacitySlider()->value(), percent);
    }
}

// The wheel turned on the way down the page scrolls it, also where the pointer passes over a
// slider: the volume and the opacity stay. The opacity, once focused, takes the wheel.
TEST_F(SettingsScreens, AWheelOverASliderScrollsThePreferencesAndChangesNothing)
{
    // A low window makes the page longer than its view; the check on the scroll bar's maximum
    // below makes sure there is something to scroll.
    shell.manager.window()->resize(432, 420);
    auto *screen = open<RoutePreferences>();
    ASSERT_NE(screen, nullptr);
    auto *area = screen->findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    QScrollBar *bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QAbstractSlider *volume = screen->findChild<QWidget *>(QStringLiteral("preferencesVolume"))->findChild<QAbstractSlider *>();
    ASSERT_NE(volume, nullptr);
    for (QAbstractSlider *slider : {volume, static_cast<QAbstractSlider *>(screen->opacitySlider())}) {
        SCOPED_TRACE(slider->metaObject()->className());
        // Scrolling the slider into view moves the bar itself, so the bar's position is read after
        // this and not before.
        area->ensureWidgetVisible(slider);
        shell.settle();
        const int value = slider->value();
        // Towards the end while there is room, else back towards the start.
        const int angle = bar->value() < bar->maximum() ? -120 : 120;
        const int scrolled = bar->value();
        testing_support::wheelThroughWindow(slider, angle);
        shell.settle();
        EXPECT_NE(bar->value(), scrolled);
        EXPECT_EQ(slider->value(), value);
        // A wheel turn must not give the slider focus, or the next turn would change its value
        // instead of scrolling the page.
        EXPECT_FALSE(slider->hasFocus());
    }
    QSlider *opacity = screen->opacitySlider();
    area->ensureWidgetVisible(opacity);
    opacity->setFocus(Qt::TabFocusReason);
    const int value = opacity->value();
    const int scrolled = bar->value();
    // One notch down lowers the value. At the minimum there is nothing left to lower, so the notch
    // goes up, and the value can change in either case.
    testing_support::wheelThroughWindow(opacity, value > opacity->minimum() ? -120 : 120);
    shell.settle();
    EXPECT_NE(opacity->value(), value);
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(SettingsScreens, AStopTimeSetWhileTheStopperIsOffWarnsAndStaysShown)
{
    auto *screen = open<RoutePreferences>();
    EXPECT_EQ(screen->stopTimeText()->text(), QStringLiteral("시각 설정"));
    tap(screen->stopTimeRow());
    auto *timeDialog = shell.shownModal<StopperTimeDialog>();
    ASSERT_NE(timeDialog, nullptr);
    // Applied without touching the time, so the time the dialog opened with is what gets stored.
    tap(timeDialog->applyButton());
    auto *warning = shell.shownModal<OnebuttonDialog>();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(showsText(warning, QStringLiteral("\"자동 정지 사용\"을\n허용하여야 작동합니다.")));
    tap(warning->button());
    // The warning does not undo the choice: the time is stored and shown, and the stop itself
    // stays unarmed until the switch is turned on.
    ASSERT_TRUE(AlarmManager::stopper().stopTime.has_value());
    EXPECT_EQ(screen->stopTimeText()->text(), RoutePreferencesController::stopTimeLabel(AlarmManager::stopper().stopTime));
    EXPECT_FALSE(AlarmManager::isStopperArmed());

    // The switch arms the stop, and cancels it.
    tap(screen->stopperSwitch());
    ASSERT_TRUE(waitUntil([] { return AlarmManager::isStopperArmed(); }));
    tap(screen->stopperSwitch());
    ASSERT_TRUE(waitUntil([] { return !AlarmManager::isStopperArmed(); }));
}

TEST_F(SettingsScreens, TheStartupRowExplainsThenOpensTheSystemsPageWhereThereIsOne)
{
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        // The launcher is shared by both rounds, so its record is emptied before each.
        launcher.openedSystemPages.clear();
        launcher.startupAppsSettings = available;
        auto *screen = open<RoutePreferences>();
        tap(screen->startupRow());
        auto *dialog = shell.shownModal<OnebuttonDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(launcher.openedSystemPages.isEmpty()); // not before it is closed
        tap(dialog->button());
        // Closing the explanation is what opens the system's page. Where the system has none, the
        // explanation still appears and nothing is opened.
        EXPECT_EQ(launcher.openedSystemPages, available ? QStringList{QStringLiteral("ms-settings:startupapps")} : QStringList{});
        ASSERT_TRUE(shell.manager.pop());
        shell.settle();
    }
}

// Adds a server with two tips, items 11 and 12, and an accepting reply for the view count.
class TipsList : public SettingsScreens
{
protected:
    // The base goes first because it starts the server and the services; the routes are in place
    // before a test opens the list.
    void SetUp() override
    {
        SettingsScreens::SetUp();
        server.route(QString::fromLatin1(kTips), fakes::FakeReply::json(R"({"VAV_Tips": [
            {"itemID": 11, "title": "녹음하기", "modDate": "2026-09-15", "img": ""},
            {"itemID": 12, "title": "다시 듣기", "modDate": "2026-09-16", "img": ""}]})"));
        server.route(QString::fromLatin1(kTipViews), fakes::FakeReply::json(R"({"Result": "SUC"})"));
    }
    // Collects the itemID of the recorded view requests, in the server's order. A test that
    // compares the whole list thereby also notices a view counted twice.
    QStringList viewedItems() const
    {
        QStringList items;
        for (const fakes::RecordedRequest &request : server.requestsTo(QString::fromLatin1(kTipViews)))
            for (const auto &[key, value] : request.query)
                if (key == QLatin1String("itemID"))
                    items.append(value);
        return items;
    }
    GotoManager &links() { return shell.manager.providers().gotoManager(); }
};

TEST_F(TipsList, ATapCountsTheViewAndOpensTheTip)
{
    auto *screen = open<RouteTipsList>();
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 2; }));
    // The second row is item 12, so opening the wrong tip or counting the wrong view would show up
    // as 11.
    tap(screen->rows().at(1));
    auto *tip = qobject_cast<RouteOneTip *>(topPage());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->tip().itemID, 12);
    EXPECT_EQ(tip->findChild<QLabel *>(QStringLiteral("tipDate"))->text(), QStringLiteral("2026-09-16"));
    ASSERT_TRUE(waitUntil([&] { return viewedItems() == QStringList{QStringLiteral("12")}; }));
}

TEST_F(TipsList, APendingLinkOpensItsTipAndIsClearedOnlyAfterTheTipCloses)
{
    struct Case
    {
        const char *link;
        std::optional<int> opens;
    };
    // Item 12 is in the list and opens. Item 99 is not, and the last link names no item; both
    // leave the list on top and are cleared all the same, so they do not come back on the next
    // visit.
    const Case cases[] = {
        {"goto:?screen=cstips&id=12", 12},
        {"goto:?screen=cstips&id=99", std::nullopt},
        {"goto:?screen=cstips", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(links().gotoParse(QString::fromLatin1(c.link)));
        // For the first link the tip is already on top when this returns, so the result is the
        // list beneath it and not the top page.
        auto *screen = open<RouteTipsList>();
        ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 2; }));
        shell.settle();
        if (c.opens) {
            auto *tip = qobject_cast<RouteOneTip *>(topPage());
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->tip().itemID, *c.opens);
            EXPECT_FALSE(links().link().isEmpty()); // until the tip is closed
            ASSERT_TRUE(shell.manager.pop());
            shell.settle();
        }
        EXPECT_EQ(topPage(), screen);
        EXPECT_TRUE(links().link().isEmpty());
        // Closes the list too, so the next link is met by a newly opened one.
        ASSERT_TRUE(shell.manager.pop());
        shell.settle();
    }
}

TEST_F(TipsList, AListClosedUnderItsLinkedTipRunsNoFurther)
{
    ASSERT_TRUE(links().gotoParse(QStringLiteral("goto:?screen=cstips&id=11")));
    // Held in a QPointer because the list is deleted during the test, and the pointer turning null
    // is the proof.
    QPointer<RouteTipsList> screen = open<RouteTipsList>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(qobject_cast<RouteOneTip *>(topPage()), nullptr);
    // Back to the tab page in one go: the tip and the list close together.
    shell.main->navigator()->popUntil([](const toolkit::Route &route) { return route.settings().name == QLatin1String("/"); });
    shell.settle();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(topPage(), shell.tabPage());
}

TEST_F(TipsList, AFailedRequestShowsTheErrorUntilARetrySucceeds)
{
    server.route(QString::fromLatin1(kTips), fakes::FakeReply::closeWithoutAnswer());
    auto *screen = open<RouteTipsList>();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::error; }));
    // The tip in this reply has neither a date nor an image, and it still has to appear as a row.
    server.route(QString::fromLatin1(kTips), fakes::FakeReply::json(R"({"VAV_Tips": [{"itemID": 11, "title": "녹음하기"}]})"));
    tap(screen->content()->retryButton());
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
    ASSERT_TRUE(shell.manager.pop()); // the way back always works
}

} // namespace
