/*
 * Tests the small "simple mode" player from the inside out: the controller that ties tabs to the
 * current channel, the switch of window size on entering and leaving, and then the panel itself,
 * shown on a navigator with a playing fixture. WindowRig serves the size tests and
 * SimpleModeScreen the panel tests. The panel tests drive it by clicks, touches, buffering levels
 * and server replies, then settle the services before reading widgets, because much of what they
 * check arrives after the call that caused it.
 */
#include "app/controllers/controller_panel_simple.h"
#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_station.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_pager.h"
#include "app/widgets/controls/radio_busy_indicator.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/panels/panel_simple_mode.h"
#include "platform/network_image_cache.h"
#include "platform/platform_services.h"
#include "testkit/fake_time.h"
#include "testkit/wait.h"
#include "tests/app/controllers/radio_player_fixture.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"
#include "toolkit/modal_route.h"
#include "toolkit/page_route.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using radio_player_testing::koreaMs;
using testing_support::runTask;

// The two objects listen to each other, so both signals are counted: an echo would show as an
// extra change even where the final index is right.
TEST(PanelSimpleController, TabsAndTheChannelFollowEachOtherWithoutALoop)
{
    fakes::VirtualTime time;
    StationManager stations;
    PagerController tabs(3, 0);
    PanelSimpleController controller(stations, tabs);
    QSignalSpy stationChanges(&stations, &StationManager::changed);
    QSignalSpy tabChanges(&tabs, &PagerController::indexChanged);

    tabs.animateTo(1); // a tap or a swipe
    EXPECT_EQ(stations.currentChannelIndex(), 1);
    EXPECT_EQ(stationChanges.count(), 1);
    EXPECT_EQ(tabChanges.count(), 1);

    stations.setCurrentChannelIndex(2); // changed elsewhere
    // The index moves at once, while the position slides there; 20 ms beyond the animation's
    // length it must rest exactly on 2.
    EXPECT_EQ(tabs.index(), 2);
    EXPECT_EQ(tabChanges.count(), 2);
    EXPECT_EQ(stationChanges.count(), 2);
    time.advance(PagerController::kAnimationMs + 20);
    EXPECT_DOUBLE_EQ(tabs.position(), 2.0);

    tabs.animateTo(2); // the tab already shown
    // Three tabs give the indexes 0 to 2, so 3 must be ignored and not wrapped or clamped into a
    // change.
    tabs.animateTo(3); // outside the tabs
    EXPECT_EQ(tabChanges.count(), 2);
    EXPECT_EQ(stationChanges.count(), 2);
}

namespace {

// Holds what entering and leaving simple mode touch: a fake window on a screen 1920 wide, the
// preferences and the process-wide size and mode flag. Since those last two are static, they are
// reset both before and after, or one case would start with the mode of the one before.
struct WindowRig
{
    explicit WindowRig(int screenHeight)
        : window(platform::ScreenInfo{QRect(0, 0, 1920, screenHeight), 1.0})
    {
        DesktopWindowSize::resetForTesting();
        AppManager::isSimpleMode = false;
        platform::installPreferences(&prefs);
        // As the start fixes them.
        const QSize start = DesktopWindowSize::updateForCurrentScreen(window, false);
        // Minimum and maximum both equal the start size, so the window is fixed. Going from 432 by
        // 768 down to 300 by 450 therefore requires the limits to move as well as the size.
        window.setSize(start);
        window.setMinimumSize(start);
        window.setMaximumSize(start);
    }
    ~WindowRig()
    {
        // The installed pointer refers to a member, so it is withdrawn here, before the members
        // are destroyed.
        platform::installPreferences(nullptr);
        DesktopWindowSize::resetForTesting();
        AppManager::isSimpleMode = false;
    }

    fakes::VirtualTime time;
    fakes::FakeWindowManager window;
    QTemporaryDir dir;
    // Must stay declared after dir, whose path its initializer reads; the reverse order of
    // destruction also keeps the folder until the preferences are gone.
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    AppSettingManager settings;
};

} // namespace

TEST(PanelSimpleMode, EnteringAndLeavingThreeTimesEndsAtTheRightSize)
{
    struct Case
    {
        int screenHeight;
        QSize small, normal;
    };
    // The screen height selects both sizes: 1080 gives 300 by 450 and 432 by 768, and 768 gives
    // 200 by 300 and 360 by 640. Three rounds on the same window would reveal a size that drifts
    // or a limit left over from the other mode.
    for (const Case c : {Case{1080, QSize(300, 450), QSize(432, 768)}, Case{768, QSize(200, 300), QSize(360, 640)}}) {
        SCOPED_TRACE(c.screenHeight);
        WindowRig rig(c.screenHeight);
        ASSERT_EQ(rig.window.size(), c.normal);
        for (int i = 0; i < 3; ++i) {
            runTask(PanelSimpleMode::enter(rig.settings, rig.window));
            EXPECT_TRUE(AppManager::isSimpleMode);
            EXPECT_EQ(*rig.prefs.getBool(QStringLiteral("SimpleMode")), true);
            EXPECT_EQ(rig.window.size(), c.small);
            EXPECT_EQ(DesktopWindowSize::kDesktopWindowSize(), c.small);
            // The window-state listener's repair keeps it there.
            rig.window.setSize(DesktopWindowSize::kDesktopWindowSize());
            EXPECT_EQ(rig.window.size(), c.small);

            runTask(PanelSimpleMode::leave(rig.settings, rig.window));
            EXPECT_FALSE(AppManager::isSimpleMode);
            EXPECT_EQ(rig.window.size(), c.normal);
            // The size already matches, so this tests the limits: 500 by 500 can only come back as
            // the normal size if leaving restored both the minimum and the maximum.
            rig.window.setSize(QSize(500, 500)); // a stray resize is clamped back
            EXPECT_EQ(rig.window.size(), c.normal);
        }
    }
}

namespace {

// Shows the panel as a page over the playing services. The channel and the optional day function
// choose what is on air, and panel stays null until the route builds its page, which is why the
// first panel test asserts it.
struct SimpleModeScreen
{
    explicit SimpleModeScreen(int channel = 0, radio_player_testing::DayOf day = {})
        : s(koreaMs(10, 40), channel, std::move(day))
    {
        navigator = s.services.show([this] {
            return new toolkit::PageRoute([this] {
                panel = new PanelSimpleMode(s.services.context);
                return panel;
            });
        },
                                    QSize(300, 450));
        s.services.settle(400);
    }

    radio_player_testing::PlayingServices s;
    toolkit::Navigator *navigator = nullptr;
    PanelSimpleMode *panel = nullptr;
};

} // namespace

TEST(PanelSimpleMode, StartsByReportingScreen19AndFollowsTheChannel)
{
    SimpleModeScreen screen(1);
    ASSERT_TRUE(screen.s.ready);
    ASSERT_NE(screen.panel, nullptr);
    const auto reports = screen.s.services.env.server.requestsTo(QStringLiteral("/50/99/Data_AppAct_ScreenAccess.asp"));
    // Exactly one report may go out, and its channel must be the one the player started with, here
    // 1 and not the default 0.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().queryValue(QStringLiteral("screen")), QStringLiteral("19"));
    EXPECT_EQ(reports.first().queryValue(QStringLiteral("from")), QStringLiteral("0"));
    EXPECT_EQ(reports.first().queryValue(QStringLiteral("ch")), QStringLiteral("1"));
    EXPECT_EQ(screen.panel->tabs().index(), 1);
    EXPECT_EQ(screen.panel->tabButtons().size(), 3);

    // The tab click has to travel through the controller to the station manager, the path the
    // first test checks without widgets.
    QTest::mouseClick(screen.panel->tabButtons().at(2), Qt::LeftButton);
    screen.s.services.settle(400);
    EXPECT_EQ(screen.s.stations().currentChannelIndex(), 2);
    EXPECT_EQ(screen.panel->exitButton()->text(), QStringLiteral("간편모드 종료"));
}

// Two back actions in a row must leave a single dialog on the navigator. The same cast of the
// current route proves both ends: it finds a modal route while the question stands and gives null
// once it is cancelled.
TEST(PanelSimpleMode, EscapeAsksBeforeQuittingAndCancelKeepsSimpleMode)
{
    SimpleModeScreen screen;
    screen.panel->onBackAction();
    screen.panel->onBackAction(); // one question at a time
    screen.s.services.settle(400);
    auto *route = qobject_cast<toolkit::ModalRoute *>(screen.navigator->currentRoute());
    ASSERT_NE(route, nullptr);
    auto *dialog = qobject_cast<TwobuttonDialog *>(route->content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(screen.navigator->findChildren<TwobuttonDialog *>().size(), 1);
    QTest::mouseClick(dialog->secondButton(), Qt::LeftButton); // "취소"
    screen.s.services.settle(400);
    EXPECT_EQ(qobject_cast<toolkit::ModalRoute *>(screen.navigator->currentRoute()), nullptr);
    EXPECT_TRUE(screen.s.player().isPlaying());
}

TEST(PanelSimpleMode, ATouchSwipeOnThePicturesChangesTheChannelTheMouseDoesNot)
{
    // Each channel's programme has a title picture of its own.
    SimpleModeScreen screen(0, [](int ch) {
        // The times 0 and 2359 span the day, so the programme is on air at the fixture's 10:40.
        QJsonObject program = program_data_testing::program(ch, 500 + ch, QStringLiteral("종일"), 0, 2359);
        program.insert(QStringLiteral("Img_Title"), QStringLiteral("title_ch%1.png").arg(ch));
        return QJsonObject{{"ProgramList", QJsonArray{program}}};
    });
    ASSERT_TRUE(screen.s.ready);
    PanelSimpleMode *panel = screen.panel;
    // The view is looked up by object name on each call, so the answer stays right if a channel
    // change replaces it; with no view the path is empty.
    auto titlePath = [panel] {
        auto *view = panel->findChild<RoziziImageView *>(QStringLiteral("simpleTitlePicture"));
        return view ? view->options().path : QString();
    };
    EXPECT_TRUE(titlePath().endsWith(QStringLiteral("title_ch0.png"))) << titlePath().toStdString();
    QWidget *window = panel->window();
    // Touch events go to the window, so the panel's points are mapped into its coordinates. From x
    // 250 to x 50 the finger covers 200 pixels of a panel shown 300 wide.
    const QPoint right = panel->mapTo(window, QPoint(250, 100));
    const QPoint left = panel->mapTo(window, QPoint(50, 100));

    // Neither a mouse drag on the pictures nor one on the progress bar changes anything.
    QWidget *picture = panel->pager()->page(0);
    // The mouse takes the same 200 pixel path as the finger later does, so only the kind of device
    // differs.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(250, 100));
    QTest::mouseMove(picture, QPoint(50, 100));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(50, 100));
    QWidget *progress = panel->progressBar();
    QTest::mousePress(progress, Qt::LeftButton, {}, QPoint(progress->width() - 2, 5));
    QTest::mouseMove(progress, QPoint(2, 5));
    QTest::mouseRelease(progress, Qt::LeftButton, {}, QPoint(2, 5));
    screen.s.services.settle(400);
    EXPECT_EQ(screen.s.stations().currentChannelIndex(), 0);
    // The position is checked beside the channel because a drag could leave the pages partly moved
    // without changing the index.
    EXPECT_DOUBLE_EQ(panel->tabs().position(), 0.0);

    // A finger moving to the left brings channel 1: its stream plays and its title shows.
    QPointingDevice *touch = QTest::createTouchDevice();
    // Each temporary sequence sends its event when it is destroyed at the end of the statement, so
    // these four lines are four separate events. The first move covers 50 pixels, which makes the
    // swipe a path and not one jump.
    QTest::touchEvent(window, touch).press(0, right);
    QTest::touchEvent(window, touch).move(0, right - QPoint(50, 0));
    QTest::touchEvent(window, touch).move(0, left);
    QTest::touchEvent(window, touch).release(0, left);
    EXPECT_TRUE(screen.s.services.playerStarted(radio_player_testing::PlayingServices::liveUrl(1)));
    // The title may follow the stream's start by some turns of the event loop, so the services are
    // settled again on each try.
    EXPECT_TRUE(testing_support::waitUntil([&] {
        screen.s.services.settle(100);
        return titlePath().endsWith(QStringLiteral("title_ch1.png"));
    })) << titlePath().toStdString();
    // Only after the slide has run its full time can the position be exactly 1 and the old page be
    // hidden.
    screen.s.services.settle(PagerController::kAnimationMs + 100);
    EXPECT_EQ(screen.s.stations().currentChannelIndex(), 1);
    EXPECT_EQ(panel->tabs().index(), 1);
    EXPECT_DOUBLE_EQ(panel->tabs().position(), 1.0);
    EXPECT_TRUE(panel->pager()->page(1)->isVisible());
    EXPECT_FALSE(panel->pager()->page(0)->isVisible());
}

TEST(PanelSimpleMode, WhileTheStreamBuffersTheBarGivesWayToTheMovingLine)
{
    SimpleModeScreen screen;
    ASSERT_TRUE(screen.s.ready);
    auto *line = screen.panel->findChild<RadioBusyIndicator *>(QStringLiteral("simpleBusyLine"));
    ASSERT_NE(line, nullptr);
    struct Step
    {
        int buffered; // per cent
        bool moving;
    };
    // Falling to 40 per cent must show the line and returning to 100 must hide it again. Running
    // is checked apart from visible, as a hidden line should not keep animating. One player tick
    // is allowed for each change to reach the panel.
    for (const Step step : {Step{100, false}, Step{40, true}, Step{100, false}}) {
        SCOPED_TRACE(step.buffered);
        screen.s.engine().setBuffering(step.buffered);
        screen.s.services.settle(PlayerProvider::kTickMs);
        EXPECT_EQ(line->isVisible(), step.moving);
        EXPECT_EQ(line->isRunning(), step.moving);
    }
}
// Finds the symbol by its pixels: the bounding box grows by each pixel more than half opaque,
// which leaves out faint edges and a transparent background. The format conversion gives those
// pixels a readable alpha.
TEST(PanelSimpleMode, ThePlaySymbolFillsItsButtonCentred)
{
    SimpleModeScreen screen;
    ASSERT_TRUE(screen.s.ready);
    QToolButton *button = screen.panel->playButton();
    for (int round = 0; round < 2; ++round) { // pause while it plays, then play
        SCOPED_TRACE(round);
        const QImage drawn = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QRect glyph;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (qAlpha(drawn.pixel(x, y)) > 128)
                    glyph |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(glyph.isEmpty());
        // The distance adds both axes: a centre 2 pixels off each way gives 4 and passes, 3 and 2
        // give 5 and fail.
        EXPECT_LE((glyph.center() - drawn.rect().center()).manhattanLength(), 4) << glyph.x() << "," << glyph.y();
        EXPECT_GT(glyph.height(), drawn.height() / 2);
        // The click switches between pausing and playing, so the second round measures the other
        // symbol.
        QTest::mouseClick(button, Qt::LeftButton);
        screen.s.services.settle(PlayerProvider::kTickMs);
    }
}

// The channel's photograph is decoded aside at the size it is drawn: it comes a moment after
// the panel, and a resized window keeps drawing the picture it holds until the new one comes.
TEST(PanelSimpleMode, TheChannelPictureComesDecodedAsideAndStaysThroughAResize)
{
    SimpleModeScreen screen(0);
    ASSERT_TRUE(screen.s.ready);
    PanelSimpleMode *panel = screen.panel;
    QWidget *picture = panel->pager()->page(0);
    const QColor dark = RoziziTheme::color(ThemeColor::windowDark);
    // The size is read at each call, so the point stays in the middle after the resize; the
    // window's dark colour there would mean that no picture was drawn.
    const auto middle = [picture] { return picture->grab().toImage().pixelColor(picture->width() / 2, picture->height() / 2); };
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->showsPicture(0); }));
    EXPECT_NE(middle(), dark);

    panel->window()->resize(panel->window()->size() + QSize(200, 200));
    // Settling for no time, with no wait for a new decode, is deliberate: the picture must be
    // there straight after the resize.
    screen.s.services.settle(0);
    ASSERT_TRUE(panel->showsPicture(0));
    EXPECT_NE(middle(), dark);
}

// The programme's name stands in the title picture's place, white over the channel's picture,
// while the picture is held (the server never answers) and after it failed; a picture that
// comes takes the place and the name goes.
TEST(PanelSimpleMode, TheNameStandsInForTheTitlePictureUntilItIsDrawn)
{
    enum class Served {
        held,
        failed,
        drawn
    };
    for (const Served served : {Served::held, Served::failed, Served::drawn}) {
        SCOPED_TRACE(int(served));
        QTemporaryDir cacheDir;
        // Each case gets an empty cache in a folder of its own, so a picture stored by another
        // case cannot answer in place of the server.
        RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
            platform::ImageCacheConfig{QStringLiteral("simpleTitleTest"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
        SimpleModeScreen screen(0, [](int ch) {
            QJsonObject program = program_data_testing::program(ch, 500 + ch, QStringLiteral("종일 음악"), 0, 2359);
            program.insert(QStringLiteral("Img_Title"), QStringLiteral("simple_title_ch%1.png").arg(ch));
            return QJsonObject{{"ProgramList", QJsonArray{program}}};
        });
        ASSERT_TRUE(screen.s.ready);
        fakes::FakeHttpServer &server = screen.s.services.env.server;
        const auto picture = [&screen] { return screen.panel->findChild<RoziziImageView *>(QStringLiteral("simpleTitlePicture")); };
        const QString path = QStringLiteral("/upload/img_new/simple_title_ch1.png");
        // The reply is set before the tab is clicked, because the click is what leads to the
        // request for channel 1's picture.
        switch (served) {
        case Served::held: server.route(path, fakes::FakeReply::never()); break;
        case Served::failed: server.route(path, fakes::FakeReply::text("not found", 404)); break;
        case Served::drawn: server.route(path, fakes::FakeReply::bytes(testing_support::pngBytes(Qt::darkBlue, QSize(300, 80)), "image/png")); break;
        }
        // Channel 1's programme, whose title picture the server answers as the case says.
        QTest::mouseClick(screen.panel->tabButtons().at(1), Qt::LeftButton);
        screen.s.services.settle(400);
        ASSERT_TRUE(picture()->options().path.endsWith(path));
        // A held picture stays loading for good, so waiting for it would only run into the time
        // limit; the other two must first leave that state, whether drawn or failed.
        if (served != Served::held) {
            ASSERT_TRUE(testing_support::waitUntil([&] {
                screen.s.services.settle(0);
                return picture() && picture()->state() != RoziziImageView::State::loading;
            }));
        }
        screen.s.services.settle(400);
        auto *name = screen.panel->findChild<QLabel *>(QStringLiteral("simpleTitleName"));
        ASSERT_NE(name, nullptr);
        // Visible for held and failed, hidden for drawn. The text is expected in all three cases,
        // so hiding the label must not clear it.
        EXPECT_EQ(name->isVisible(), served != Served::drawn);
        EXPECT_EQ(name->text(), QStringLiteral("종일 음악"));
        EXPECT_TRUE(name->geometry().intersects(picture()->geometry()));
        // The shared cache is dropped while its folder still exists; cacheDir removes the folder
        // when this turn of the loop ends.
        RoziziImageView::setCacheForTesting(nullptr);
    }
}
