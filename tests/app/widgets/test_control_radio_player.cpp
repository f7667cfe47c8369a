#include "app/controllers/controller_radio_player.h"
#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/controls/control_radio_player_marquee.h"
#include "app/widgets/controls/control_radio_player_parts_p.h"
#include "app/widgets/controls/control_radio_player_track.h"
#include "app/widgets/controls/control_radio_player_track_p.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/player_dialogs.h"
#include "testkit/fake_time.h"
#include "tests/app/controllers/radio_player_fixture.h"
#include "tests/support/double_click.h"
#include "tests/support/machine_zone.h"
#include "tests/support/paint_counter.h"
#include "toolkit/modal_route.h"
#include "toolkit/page_route.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using radio_player_testing::koreaMs;
using radio_player_testing::PlayingServices;
using testing_support::waitUntil;

namespace {

using radio_player_testing::kHourMs;

// The bar at the bottom of a page of the application's window.
struct ShownBar
{
    ShownBar(PlayingServices &s, bool isRadioBar)
        : services(s)
    {
        s.services.show([this, isRadioBar] {
            return new toolkit::PageRoute([this, isRadioBar] {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addStretch(1);
                bar = new ControlRadioPlayer(services.services.context, isRadioBar, page);
                if (!isRadioBar)
                    bar->setFixedHeight(120);
                layout->addWidget(bar);
                return page;
            });
        });
        tick();
    }

    void tick() { services.services.settle(PlayerProvider::kTickMs); }
    RadioPlayerController &controller() { return bar->controller(); }
    // The x of a step of the played part, in the track.
    int xOf(int division) const
    {
        const RadioProgressTrack *track = bar->track();
        return qRound(radio_track::positionForFraction(double(division) / radio_track::kDivisions, track->trackLeft(), track->trackRight()));
    }
    QPoint at(int division) const { return QPoint(xOf(division), bar->track()->height() / 2); }
    void move(int division, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(at(division)), bar->track()->mapToGlobal(QPointF(at(division))), Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(bar->track(), &event);
    }

    PlayingServices &services;
    ControlRadioPlayer *bar = nullptr;
};

// The message of the one-button dialog on top of the window, if one is shown.
QString shownNotice(toolkit::Navigator *window)
{
    auto *route = qobject_cast<toolkit::ModalRoute *>(window->currentRoute());
    auto *dialog = route ? qobject_cast<OnebuttonDialog *>(route->content()) : nullptr;
    if (!dialog)
        return {};
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            return label->text();
    }
    return {};
}

// Presses the shown notice's button.
void closeNotice(PlayingServices &s)
{
    auto *route = qobject_cast<toolkit::ModalRoute *>(s.services.window->currentRoute());
    auto *dialog = route ? qobject_cast<OnebuttonDialog *>(route->content()) : nullptr;
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        s.services.settle(50);
        return shownNotice(s.services.window.get()).isEmpty();
    }));
}

TEST(RadioTrackGeometry, ValuesAndPositionsMeetOnTheSameSteps)
{
    // A track from 10 to 130: one step of 120 is one pixel.
    const struct
    {
        qreal x;
        int division;
    } positions[] = {{10, 0}, {9, 0}, {-50, 0}, {70, 60}, {70.4, 60}, {70.6, 61}, {130, 120}, {400, 120}};
    for (const auto &p : positions)
        EXPECT_EQ(radio_track::divisionForPosition(p.x, 10, 130), p.division) << p.x;
    EXPECT_EQ(radio_track::divisionForPosition(50, 10, 10), 0); // no track yet
    EXPECT_DOUBLE_EQ(radio_track::positionForFraction(0.5, 10, 130), 70);
    EXPECT_DOUBLE_EQ(radio_track::positionForFraction(1.5, 10, 130), 130);

    // An hour from 10:00: a step is 30 s; a value shows at its nearest step.
    const qint64 start = koreaMs(10, 0);
    const qint64 end = koreaMs(11, 0);
    const struct
    {
        qint64 value;
        int division;
    } values[] = {{start, 0}, {start - 1, 0}, {start + 14999, 0}, {start + 15000, 1}, {koreaMs(10, 30), 60}, {end, 120}, {end + 1, 120}};
    for (const auto &v : values)
        EXPECT_EQ(radio_track::divisionForValue(v.value, start, end), v.division) << v.value - start;
    EXPECT_EQ(radio_track::valueForDivision(61, start, end), start + 61 * 30000);
    EXPECT_EQ(radio_track::valueForDivision(121, start, end), end);
    EXPECT_EQ(radio_track::valueForDivision(1, 0, 1000), 8); // the fraction dropped
    EXPECT_EQ(radio_track::divisionForValue(5, 7, 7), 0);
}

TEST(RadioPlayerParts, TheMarqueeGapAndPaceAndTheRecordDotsBlink)
{
    const struct
    {
        qsizetype length;
        int gap;
    } gaps[] = {{0, 250}, {10, 200}, {39, 55}, {40, 50}, {120, 50}};
    for (const auto &g : gaps)
        EXPECT_EQ(RadioSubtitleMarquee::gapFor(g.length), g.gap) << g.length;
    EXPECT_EQ(RadioSubtitleMarquee::scrollPixels(1000, 400, 1), 50);
    EXPECT_EQ(RadioSubtitleMarquee::scrollPixels(9000, 400, 1), 50);  // 450 px: one round and 50
    EXPECT_EQ(RadioSubtitleMarquee::scrollPixels(1000, 800, 2), 100); // device pixels at ratio 2
    EXPECT_EQ(RadioSubtitleMarquee::scrollPixels(0, 400, 1), 0);

    const struct
    {
        qint64 elapsed;
        qreal opacity;
    } blinks[] = {{0, 0}, {500, 0.5}, {1000, 1}, {1500, 0.5}, {2000, 0}, {2250, 0.25}};
    for (const auto &b : blinks)
        EXPECT_DOUBLE_EQ(RadioRecordButton::blinkOpacity(b.elapsed), b.opacity) << b.elapsed;
}

// A page that paints itself white, as the player bar does.
void paintWhite(QWidget &page)
{
    page.setAutoFillBackground(true);
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
}

// On the bar's white ground the line paints that ground itself; it looks as it does when it
// lets the white beneath show through: the same text at the same place, its ends fading out.
TEST(RadioPlayerParts, TheMarqueeOnItsGroundLooksAsItDoesSeenThrough)
{
    fakes::VirtualTime time;
    QWidget page;
    paintWhite(page);
    page.resize(220, 60);
    RadioSubtitleMarquee seenThrough(&page);
    RadioSubtitleMarquee onGround(&page);
    onGround.setGround(Qt::white);
    for (const auto &[marquee, top] : {std::pair{&seenThrough, 0}, std::pair{&onGround, 30}}) {
        marquee->setGeometry(10, top, 200, 30);
        marquee->setText(QStringLiteral("여러분께서는 지금 음악캠프를 듣고 계십니다."));
    }
    page.show();
    time.advance(1000);
    ASSERT_TRUE(onGround.isScrolling());

    const QImage shown = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = shown.copy(10, 0, 200, 30);
    const QImage actual = shown.copy(10, 30, 200, 30);
    int largest = 0;
    int inked = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)), std::abs(qBlue(a) - qBlue(e))});
            inked += a != qRgb(255, 255, 255);
        }
    }
    EXPECT_LE(largest, 2);
    // The text is there, and all but gone at the very ends.
    EXPECT_GT(inked, 200);
    for (int y = 0; y < actual.height(); ++y)
        EXPECT_TRUE(qRed(actual.pixel(0, y)) >= 245 && qRed(actual.pixel(199, y)) >= 245) << y;
}

// The line moves, and costs frames, only while it has a text and is shown; a short text
// scrolls as a long one does.
TEST(RadioPlayerParts, TheMarqueeMovesOnlyWhileItIsShownWithAText)
{
    fakes::VirtualTime time;
    QWidget page;
    page.resize(420, 40);
    RadioSubtitleMarquee marquee(&page);
    marquee.setGround(Qt::white);
    marquee.setGeometry(0, 0, 400, 30);
    page.show();
    testing_support::PaintCounter frames;
    marquee.installEventFilter(&frames);
    const QString shortText = QStringLiteral("음악캠프");
    const QString longText = QStringLiteral("여러분께서는 지금 음악캠프를 듣고 계십니다. 신청곡과 사연을 보내 주세요.");
    struct Step
    {
        const char *what;
        std::function<void()> act;
        bool moves;
    };
    const Step steps[] = {
        {"a text that fits", [&] { marquee.setText(shortText); }, true},
        {"a text wider than the line", [&] { marquee.setText(longText); }, true},
        {"the line hidden", [&] { marquee.hide(); }, false},
        {"the line shown again", [&] { marquee.show(); }, true},
        {"the window minimised", [&] { page.showMinimized(); }, false},
        {"the window restored", [&] { page.showNormal(); }, true},
        {"no text", [&] { marquee.setText(QString()); }, false},
        {"a text again", [&] { marquee.setText(shortText); }, true},
    };
    for (const Step &step : steps) {
        step.act();
        time.advance(RadioSubtitleMarquee::kFrameMs * 2); // what the change itself draws
        frames.paints = 0;
        time.advance(1000);
        EXPECT_EQ(marquee.isScrolling(), step.moves) << step.what;
        EXPECT_EQ(frames.paints > 0, step.moves) << step.what << ": " << frames.paints << " paints";
    }
}

// The line is laid out once and then only copied: after a change of its text, font, ground or
// size it looks as a line made that way from the start looks.
TEST(RadioPlayerParts, TheMarqueeLaysItsLineOutAgainAfterAChange)
{
    fakes::VirtualTime time;
    const QString first = QStringLiteral("여러분께서는 지금 음악캠프를 듣고 계십니다.");
    const struct
    {
        const char *what;
        std::function<void(RadioSubtitleMarquee &)> change;
        bool restarts; // the line starts from its beginning
    } changes[] = {
        {"a new text", [](RadioSubtitleMarquee &m) { m.setText(QStringLiteral("신청곡과 사연을 보내 주세요")); }, true},
        {"a larger font",
         [](RadioSubtitleMarquee &m) {
             QFont larger = m.font();
             larger.setPixelSize(19);
             m.setFont(larger);
         },
         false},
        {"another ground", [](RadioSubtitleMarquee &m) { m.setGround(QColor(0xfff0e0)); }, false},
        {"no ground of its own", [](RadioSubtitleMarquee &m) { m.setGround(QColor()); }, false},
        {"a new size", [](RadioSubtitleMarquee &m) { m.resize(260, 36); }, false},
    };
    for (const auto &c : changes) {
        QWidget page;
        paintWhite(page);
        page.resize(300, 90);
        RadioSubtitleMarquee changed(&page);
        RadioSubtitleMarquee made(&page);
        for (const auto &[marquee, top] : {std::pair{&changed, 0}, std::pair{&made, 45}}) {
            marquee->setGround(Qt::white);
            marquee->setGeometry(10, top, 200, 30);
        }
        changed.setText(first);
        if (!c.restarts) {
            made.setText(first);
            c.change(made);
        }
        page.show();
        time.advance(1000);
        ASSERT_TRUE(changed.isScrolling()) << c.what;
        c.change(changed);
        if (c.restarts)
            c.change(made);
        time.advance(700);

        const QImage shown = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.copy(changed.geometry()), shown.copy(made.geometry())) << c.what;
    }
}

// The line moves on by whole pixels, 2 and 3 by turns at 50 px a second, the same all along
// it, also where one round of the text and its gap ends and the next begins.
TEST(RadioPlayerParts, TheMarqueeMovesByWholePixelsAcrossTheEndOfARound)
{
    fakes::VirtualTime time;
    QWidget page;
    page.resize(220, 40);
    RadioSubtitleMarquee marquee(&page);
    marquee.setGround(Qt::white);
    marquee.setGeometry(10, 5, 200, 30);
    marquee.setText(QStringLiteral("여러분께서는 지금 음악캠프를 듣고 계십니다."));
    page.show();
    time.advance(RadioSubtitleMarquee::kFrameMs * 2);
    ASSERT_TRUE(marquee.isScrolling());
    // Off the faded ends.
    const QRect middle(15, 0, 170, 30);
    const auto frame = [&] { return marquee.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(middle); };
    const qreal round = marquee.fontMetrics().horizontalAdvance(marquee.text()) + RadioSubtitleMarquee::gapFor(marquee.text().size());
    const int frames = int(round * 1.5 * 1000 / RadioSubtitleMarquee::kPixelsPerSecond) / RadioSubtitleMarquee::kFrameMs;
    QImage before = frame();
    int previous = 0;
    for (int i = 0; i < frames; ++i) {
        time.advance(RadioSubtitleMarquee::kFrameMs);
        const QImage now = frame();
        const int width = middle.width() - 3;
        const auto movedBy = [&](int d) { return now.copy(0, 0, width, now.height()) == before.copy(d, 0, width, before.height()); };
        int moved = -1;
        for (int d = 0; d <= 5 && moved < 0; ++d)
            moved = movedBy(d) ? d : -1;
        EXPECT_TRUE(moved == 2 || moved == 3) << "frame " << i << " moved by " << moved;
        if (i > 0) {
            EXPECT_EQ(moved + previous, 5) << "frames " << i - 1 << " and " << i;
        }
        previous = moved;
        before = now;
    }
}

TEST(ControlRadioPlayer, TheFullLayoutFollowsThePlayerLiveTimeShiftedLoadingAndOnAPodcast)
{
    PlayingServices s(koreaMs(10, 30), 1, radio_player_testing::wholeDay(QStringLiteral("음악캠프"), 1));
    ASSERT_TRUE(s.ready);
    ShownBar shown(s, true);
    ControlRadioPlayer &bar = *shown.bar;
    EXPECT_EQ(bar.height(), ControlRadioPlayer::kRadioBarHeight);

    // Live on channel 1.
    EXPECT_EQ(bar.track()->color(), QColor::fromRgb(0x007FE1));
    EXPECT_TRUE(bar.track()->isVisible());
    EXPECT_FALSE(bar.progressLine()->isVisible());
    EXPECT_TRUE(bar.track()->isEnabled());
    EXPECT_EQ(bar.track()->value(), 52); // 10:29:48 of a slot of the whole day
    EXPECT_EQ(bar.startLabel()->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(bar.endLabel()->text(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(bar.recordButton()->isVisible());
    EXPECT_TRUE(bar.recordButton()->isEnabled());
    EXPECT_TRUE(bar.playButton()->showsPlaying());
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("음악캠프"));
    EXPECT_EQ(bar.subtitle()->text(), QStringLiteral("여러분께서는 지금 음악캠프를 듣고 계십니다."));
    EXPECT_TRUE(bar.subtitle()->isScrolling());
    EXPECT_TRUE(bar.scheduleButton()->isVisible()); // a programme with its songs
    EXPECT_FALSE(bar.thumbnail()->isVisible());

    // Time-shifted: no record button.
    s.behindLive(120000);
    shown.tick();
    EXPECT_FALSE(bar.recordButton()->isVisible());

    // Loading: a moving line instead of the tracks and a spinner instead of the play button.
    s.engine().setBuffering(40);
    shown.tick();
    EXPECT_FALSE(bar.track()->isVisible());
    EXPECT_TRUE(bar.progressLine()->isVisible() && bar.progressLine()->isRunning());
    EXPECT_TRUE(bar.playSpinner()->isVisible() && bar.playSpinner()->isRunning());
    s.engine().setBuffering(100);
    shown.tick();
    EXPECT_FALSE(bar.progressLine()->isRunning());
    EXPECT_FALSE(bar.playSpinner()->isRunning());

    // Paused (which returns to live): the record button is shown but disabled.
    testing_support::runTask(s.player().pause());
    shown.tick();
    EXPECT_FALSE(bar.playButton()->showsPlaying());
    EXPECT_TRUE(bar.recordButton()->isVisible());
    EXPECT_FALSE(bar.recordButton()->isEnabled());

    // A podcast episode: red, elapsed times, its picture and title.
    testing_support::runTask(s.player().setSrc(player_testing::PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer,
                                               // clang-format off
                                               {}, PlayingContentInfo{QStringLiteral("팟캐스트"), QStringLiteral("회차"),
                                                                      QStringLiteral("http://127.0.0.1:1/thumb.png")}));
    // clang-format on
    s.engine().setDuration(600000);
    s.engine().setPosition(125000);
    shown.tick();
    EXPECT_EQ(bar.track()->color(), QColor::fromRgb(0xFF4C53));
    EXPECT_EQ(bar.startLabel()->text(), QStringLiteral("00:02:05"));
    EXPECT_EQ(bar.endLabel()->text(), QStringLiteral("00:10:00"));
    EXPECT_EQ(bar.track()->value(), 25);
    EXPECT_FALSE(bar.recordButton()->isVisible());
    EXPECT_FALSE(bar.scheduleButton()->isVisible());
    EXPECT_TRUE(bar.thumbnail()->isVisible());
    EXPECT_EQ(bar.thumbnail()->path(), QStringLiteral("http://127.0.0.1:1/thumb.png"));
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("팟캐스트"));
    EXPECT_EQ(bar.subtitle()->text(), QStringLiteral("회차"));

    // A tap on the texts toggles the flag the floating panel reads.
    QTest::mouseClick(bar.titleLabel(), Qt::LeftButton);
    EXPECT_TRUE(bar.controller().isRadioExpandControlShown());
}

TEST(ControlRadioPlayer, DraggingTheBarShowsTheTimeAndSeeksOnRelease)
{
    PlayingServices s(koreaMs(10, 30));
    ASSERT_TRUE(s.ready);
    ShownBar shown(s, true);
    RadioProgressTrack *track = shown.bar->track();
    const qint64 start = koreaMs(10, 0);
    ASSERT_EQ(shown.controller().progressValue().start, start);
    EXPECT_EQ(shown.bar->startLabel()->text(), QStringLiteral("10:00:00"));
    EXPECT_EQ(shown.bar->endLabel()->text(), QStringLiteral("11:00:00"));

    // Step 50 is 10:25:00; the bubble shows it while the tick stands still.
    QTest::mousePress(track, Qt::LeftButton, {}, shown.at(50));
    shown.move(40);
    shown.move(50);
    shown.tick();
    EXPECT_FALSE(shown.controller().canUpdateProgress());
    ASSERT_TRUE(shown.bar->valueLabel()->isVisible());
    EXPECT_EQ(shown.bar->valueLabel()->text(), QStringLiteral("10:25:00"));
    EXPECT_EQ(track->value(), 50);
    // Beyond what was broadcast the thumb stops at now.
    shown.move(110);
    EXPECT_EQ(track->value(), 60);
    EXPECT_EQ(shown.bar->valueLabel()->text(), QStringLiteral("10:30:00"));
    shown.move(50);
    QTest::mouseRelease(track, Qt::LeftButton, {}, shown.at(50));
    s.settle();
    EXPECT_FALSE(shown.bar->valueLabel()->isVisible());
    EXPECT_TRUE(shown.controller().canUpdateProgress());
    EXPECT_EQ(s.player().secTimedMachine(), s.now() - koreaMs(10, 25));
    EXPECT_EQ(s.openedUrl(), PlayingServices::liveUrl(0) + QStringLiteral("?DVR"));
    EXPECT_TRUE(waitUntil([&] { return s.services.env.timeMachineReports() == 1; }));

    // Released right of the live edge: live again, on the live address.
    shown.tick();
    QTest::mousePress(track, Qt::LeftButton, {}, shown.at(70));
    QTest::mouseRelease(track, Qt::LeftButton, {}, shown.at(70));
    s.settle();
    EXPECT_EQ(s.player().secTimedMachine(), PlayerProvider::kLiveOffsetMs);
    EXPECT_EQ(s.openedUrl(), PlayingServices::liveUrl(0));

    // A release that went elsewhere: the next move without a button commits where it was.
    shown.tick();
    QTest::mousePress(track, Qt::LeftButton, {}, shown.at(40));
    shown.move(40, Qt::NoButton);
    s.settle();
    EXPECT_FALSE(track->isDragging());
    EXPECT_EQ(s.player().secTimedMachine(), s.now() - koreaMs(10, 20));
    QTest::mouseRelease(track, Qt::LeftButton, {}, shown.at(40));

    // The bar stops taking input mid-drag (a station without time-shift): nothing is sought.
    shown.tick();
    QTest::mousePress(track, Qt::LeftButton, {}, shown.at(10));
    s.stations().setCurrentStationIndex(1);
    shown.move(12);
    EXPECT_FALSE(track->isEnabled());
    EXPECT_FALSE(track->isDragging());
    EXPECT_FALSE(shown.bar->valueLabel()->isVisible());
    EXPECT_TRUE(shown.controller().canUpdateProgress());
    const QString regional = STATION_INFOS().at(0).stationInfoDetails.at(1).streamingUrl;
    EXPECT_TRUE(s.services.playerStarted(regional));
    EXPECT_EQ(s.openedUrl(), regional);
    EXPECT_EQ(s.player().secTimedMachine(), PlayerProvider::kLiveOffsetMs);
    QTest::mouseRelease(track, Qt::LeftButton, {}, shown.at(10));
}

TEST(ControlRadioPlayer, TheTransportRowStepsThirtySecondsWithoutTheProgrammesLimit)
{
    PlayingServices s(koreaMs(10, 0, 20));
    ASSERT_TRUE(s.ready);
    ShownBar shown(s, false);
    ControlRadioPlayer &bar = *shown.bar;
    EXPECT_EQ(bar.recordButton(), nullptr);
    ASSERT_NE(bar.rewindButton(), nullptr);

    // Back past the programme's start (10:00): the transport row has no limit.
    QTest::mouseClick(bar.rewindButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.player().secTimedMachine(), 42000);
    EXPECT_EQ(s.openedUrl(), PlayingServices::liveUrl(0) + QStringLiteral("?DVR"));
    QTest::mouseClick(bar.forwardButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.player().secTimedMachine(), PlayerProvider::kLiveOffsetMs);
    EXPECT_EQ(s.openedUrl(), PlayingServices::liveUrl(0));
    QTest::mouseClick(bar.forwardButton(), Qt::LeftButton); // never ahead of live
    s.settle();
    EXPECT_EQ(s.player().secTimedMachine(), PlayerProvider::kLiveOffsetMs);
    // Steppers: three quick presses through the window are three steps back, a double click
    // two forward.
    const auto advance = [&](int ms) { s.services.settle(ms); };
    // Each step is taken from the moment heard as of the player's last tick (every 200 ms).
    testing_support::press(bar.rewindButton(), {{0, 1}, {150, 1}, {300, 1}}, advance);
    s.settle();
    EXPECT_NEAR(s.player().secTimedMachine(), PlayerProvider::kLiveOffsetMs + 90000, 3 * PlayerProvider::kTickMs);
    s.services.settle(1000);
    const qint64 back = s.player().secTimedMachine();
    testing_support::doubleClick(bar.forwardButton(), 60, advance);
    s.settle();
    EXPECT_NEAR(s.player().secTimedMachine(), back - 60000, 2 * PlayerProvider::kTickMs);

    QTest::mouseClick(bar.playButton(), Qt::LeftButton);
    s.settle();
    shown.tick();
    EXPECT_FALSE(s.player().isPlaying());
    EXPECT_FALSE(bar.playButton()->showsPlaying());
}

// While the stream a step asked for still opens (the radio's time-shift stream, held by the
// engine) or cannot be sought yet (a podcast), every further press moves the target on from
// the newest one: five presses 200 ms apart make 150 s, and the stream is opened and sought
// once, for the last target.
TEST(ControlRadioPlayer, EveryStepPressedWhileTheStreamOpensCounts)
{
    PlayingServices s(koreaMs(10, 0, 20));
    ASSERT_TRUE(s.ready);
    ShownBar shown(s, false);
    ControlRadioPlayer &bar = *shown.bar;
    const auto advance = [&](int ms) { s.services.settle(ms); };
    const QList<testing_support::Press> fiveQuick{{0, 1}, {200, 1}, {400, 1}, {600, 1}, {800, 1}};
    fakes::FakeMediaPlayer &engine = s.engine();
    const qint64 window = s.player().duration().count();
    ASSERT_GT(window, 600000);

    // The radio, live: the first step opens the time-shift stream, which the engine holds.
    engine.foldsOpening = true;
    engine.takeCalls();
    engine.seeks.clear();
    testing_support::press(bar.rewindButton(), fiveQuick, advance);
    s.settle();
    const qint64 offset = s.player().secTimedMachine();
    EXPECT_NEAR(offset, PlayerProvider::kLiveOffsetMs + 150000, 5 * PlayerProvider::kTickMs);
    EXPECT_TRUE(engine.seeks.isEmpty());
    engine.setState({true, true, false, false}); // open at last
    s.settle();
    const QStringList calls = engine.takeCalls();
    EXPECT_EQ(calls.filter(QStringLiteral("open ")), QStringList{QStringLiteral("open ") + PlayingServices::liveUrl(0) + QStringLiteral("?DVR")});
    ASSERT_EQ(engine.seeks.size(), 1);
    EXPECT_NEAR(engine.seeks.first(), window - offset, 3000); // the last target, not the first (window - 42 s)
    EXPECT_EQ(s.player().secTimedMachine(), offset);

    // A podcast at 100 s that cannot be sought for now: five steps forward land at 250 s.
    engine.foldsOpening = false;
    testing_support::runTask(s.player().setSrc(player_testing::PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer));
    engine.setDuration(600000);
    engine.setPosition(100000);
    shown.tick();
    engine.setSeekable(false);
    engine.seeks.clear();
    testing_support::press(bar.forwardButton(), fiveQuick, advance);
    s.settle();
    EXPECT_TRUE(engine.seeks.isEmpty());
    engine.setSeekable(true);
    s.settle();
    EXPECT_EQ(engine.seeks, QList<qint64>{250000});
    // Once there, a step goes on from where it plays.
    shown.tick();
    engine.setPosition(260000);
    shown.tick();
    QTest::mouseClick(bar.rewindButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(engine.seeks.last(), 230000);
}

TEST(ControlRadioPlayer, TheRecordButtonNamesTheRecordingReportsItAndSaysWhenItCannotStart)
{
    const qint64 local = QDateTime(QDate(2024, 3, 19), QTime(8, 15, 30), Qt::LocalTime).toMSecsSinceEpoch();
    PlayingServices s(local, 2, radio_player_testing::wholeDay(QStringLiteral("굿모닝")));
    ASSERT_TRUE(s.ready);
    ShownBar shown(s, true);
    // The player's own notices on the window, as the main screen shows them.
    s.player().setDialogPresenter(std::make_shared<RootNavigatorPlayerDialogs>(s.services.window.get()));
    RadioRecordButton *record = shown.bar->recordButton();
    ASSERT_TRUE(record->isVisible() && record->isEnabled());

    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        s.settle();
        return shown.controller().isRecording();
    }));
    ASSERT_FALSE(s.services.env.engine.recordings.isEmpty());
    EXPECT_EQ(QFileInfo(s.services.env.engine.recordings.last()->outputFile).fileName(), QStringLiteral("굿모닝_20240319081530.mp3"));
    EXPECT_TRUE(QFileInfo::exists(QDir(s.services.env.recordFolder()).filePath(QStringLiteral("굿모닝_20240319081530.mp3"))));
    ASSERT_TRUE(waitUntil([&] { return !s.services.env.server.requestsTo(QStringLiteral("/50/99/Data_AppAct_RecordStart.asp")).isEmpty(); }));
    const auto report = s.services.env.server.requestsTo(QStringLiteral("/50/99/Data_AppAct_RecordStart.asp")).first();
    EXPECT_EQ(report.queryValue(QStringLiteral("ch")), QStringLiteral("2"));
    EXPECT_EQ(report.queryValue(QStringLiteral("pid")), QStringLiteral("502"));
    shown.tick();
    EXPECT_TRUE(record->isRecording());
    EXPECT_TRUE(record->isBlinking());

    // Again, later than a double click's second click: the recording stops.
    s.services.settle(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        s.settle();
        return !shown.controller().isRecording();
    }));
    shown.tick();
    EXPECT_FALSE(record->isBlinking());
    EXPECT_EQ(record->dotOpacity(), 1.0);
    // It received no audio: no file is kept, and the listener is told why.
    EXPECT_TRUE(waitUntil([&] {
        s.services.settle(50);
        return shownNotice(s.services.window.get()) == PlayerProvider::kRecordingTooShortText;
    }));
    EXPECT_FALSE(QFileInfo::exists(QDir(s.services.env.recordFolder()).filePath(QStringLiteral("굿모닝_20240319081530.mp3"))));
    closeNotice(s);

    // A recorder that does not start: the dialog, and the dot stays still.
    s.services.env.engine.recordersStart = false;
    QTest::mouseClick(record, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        s.services.settle(50);
        return shownNotice(s.services.window.get()) == RadioPlayerController::kRecordStartFailedText;
    }));
    shown.tick();
    EXPECT_FALSE(shown.controller().isRecording());
    EXPECT_FALSE(record->isRecording());
    EXPECT_FALSE(record->isBlinking());
    closeNotice(s);

    // A recorder that starts, then cannot create its file (a folder that cannot be written):
    // the dialog again, and no report, which goes out only once a recorder writes.
    const auto reports = [&] { return s.services.env.server.requestsTo(QStringLiteral("/50/99/Data_AppAct_RecordStart.asp")).size(); };
    const qsizetype reported = reports();
    s.services.env.engine.recordersStart = true;
    s.services.env.engine.recordersConfirmStart = false;
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        s.settle();
        return shown.controller().isRecording();
    }));
    s.services.settle(50);
    EXPECT_EQ(reports(), reported);
    s.services.env.engine.recordings.last()->recorder->failWriting(QStringLiteral("cannot create: Read-only file system"));
    EXPECT_TRUE(waitUntil([&] {
        s.services.settle(50);
        return shownNotice(s.services.window.get()) == RadioPlayerController::kRecordStartFailedText;
    }));
    EXPECT_FALSE(shown.controller().isRecording());
    EXPECT_EQ(reports(), reported);
}

// Presses on record as a listener makes them, through the window: a double click is one
// press, whether it starts or stops; two deliberate presses, the first held, start and stop,
// also while the recorder has not written yet.
TEST(ControlRadioPlayer, RecordTakesEachDeliberatePressAndADoubleClickOnce)
{
    using testing_support::Press;
    const struct
    {
        const char *what;
        bool recordingBefore;
        bool recorderWritesAtOnce;
        QList<Press> presses;
        bool recordingAfter;
    } cases[] = {
        {"a double click 60 ms apart starts once", false, true, {{0, 1}, {60, 1}}, true},
        {"a double click 150 ms apart starts once", false, true, {{0, 1}, {150, 1}}, true},
        {"a double click 60 ms apart, the recorder not writing yet, starts once", false, false, {{0, 1}, {60, 1}}, true},
        {"a double click 60 ms apart stops once", true, true, {{0, 1}, {60, 1}}, false},
        {"a double click 150 ms apart stops once", true, true, {{0, 1}, {150, 1}}, false},
        {"held 0.25 s, again 0.45 s after the first: start and stop", false, true, {{0, 250}, {450, 120}}, false},
        {"held 0.35 s, again 0.55 s after the first: start and stop", false, true, {{0, 350}, {550, 120}}, false},
        {"held 0.25 s, again 0.45 s after, the recorder not writing yet", false, false, {{0, 250}, {450, 120}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 local = QDateTime(QDate(2024, 3, 19), QTime(8, 15, 30), Qt::LocalTime).toMSecsSinceEpoch();
        PlayingServices s(local, 2, radio_player_testing::wholeDay(QStringLiteral("굿모닝")));
        ASSERT_TRUE(s.ready);
        ShownBar shown(s, true);
        RadioRecordButton *record = shown.bar->recordButton();
        ASSERT_TRUE(record->isVisible() && record->isEnabled());
        auto &recordings = s.services.env.engine.recordings;
        if (c.recordingBefore) {
            testing_support::press(record, {{0, 80}}, [&](int ms) { s.services.settle(ms); });
            ASSERT_TRUE(waitUntil([&] {
                s.settle();
                return shown.controller().isRecording();
            }));
            s.services.settle(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        }
        s.services.env.engine.recordersConfirmStart = c.recorderWritesAtOnce;
        const qsizetype before = recordings.size();

        testing_support::press(record, c.presses, [&](int ms) { s.services.settle(ms); });
        s.services.settle(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        s.settle();
        EXPECT_EQ(shown.controller().isRecording(), c.recordingAfter);
        // A stop starts nothing new; a start, one recorder.
        EXPECT_EQ(recordings.size(), before + (c.recordingBefore ? 0 : 1));
        EXPECT_EQ(recordings.last()->running, c.recordingAfter);
        shown.tick();
        EXPECT_EQ(record->isRecording(), c.recordingAfter);
    }
}

// Two recordings whose start reads the same local second, as pressed on the bar: the second
// gets a name of its own and the first keeps what it recorded.
TEST(ControlRadioPlayer, ASecondRecordingNamedLikeTheFirstNeverWritesOverIt)
{
    const struct
    {
        const char *what;
        const char *zone;
        QDate date;
        QTime time;                                                             // of the first start
        std::function<void(fakes::FakeClock &, qint64 firstMs)> untilTheSecond; // once the first has stopped
    } cases[] = {
        {"the clock set back a minute", "KST-9", {2024, 3, 19}, {8, 15, 30}, [](fakes::FakeClock &clock, qint64 firstMs) { clock.set(firstMs + 400); }},
        {"the hour repeated when daylight saving ends", "Europe/Berlin", {2026, 10, 25}, {2, 15, 30}, [](fakes::FakeClock &clock, qint64 firstMs) { clock.add(firstMs + kHourMs - clock.nowMsecsSinceEpoch()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::MachineZone zone(c.zone);
        const qint64 firstMs = QDateTime(c.date, c.time, Qt::LocalTime).toMSecsSinceEpoch();
        PlayingServices s(firstMs, 2, radio_player_testing::wholeDay(QStringLiteral("굿모닝")));
        ASSERT_TRUE(s.ready);
        ShownBar shown(s, true);
        RadioRecordButton *record = shown.bar->recordButton();
        const QDir folder(s.services.env.recordFolder());
        // Pressed, five seconds later pressed again; less audio than that, so that nothing is cut.
        const auto record5s = [&](const QByteArray &audio) {
            QTest::mouseClick(record, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] {
                s.settle();
                return shown.controller().isRecording();
            }));
            s.services.env.engine.recordings.last()->recorder->write(audio);
            s.services.settle(5000);
            QTest::mouseClick(record, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] {
                s.settle();
                return !shown.controller().isRecording();
            }));
        };
        const QByteArray firstAudio = testing_support::mp3Frames(4000);
        record5s(firstAudio);
        const QString stamp = QDateTime(c.date, c.time).toString(QStringLiteral("yyyyMMddHHmmss"));
        ASSERT_EQ(folder.entryList(QDir::Files), QStringList{QStringLiteral("굿모닝_%1.mp3").arg(stamp)});

        c.untilTheSecond(s.services.env.time.clock, firstMs);
        ASSERT_EQ(s.services.env.time.clock.nowLocal().toString(QStringLiteral("yyyyMMddHHmmss")), stamp);
        record5s(testing_support::mp3Frames(3000));
        EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
                  QStringList({QStringLiteral("굿모닝_%1 (2).mp3").arg(stamp), QStringLiteral("굿모닝_%1.mp3").arg(stamp)}));
        QFile first(folder.filePath(QStringLiteral("굿모닝_%1.mp3").arg(stamp)));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly));
        EXPECT_TRUE(first.readAll() == firstAudio) << "the first recording was written over";
    }
}

TEST(ControlRadioPlayer, IdleTicksRepaintNothingThatDidNotMove)
{
    PlayingServices s(koreaMs(10, 30));
    ASSERT_TRUE(s.ready);
    ShownBar shown(s, true);
    // Lets the window draw what is pending.
    const auto drawn = [&] {
        shown.tick();
        waitUntil([] { return false; }, 30);
    };
    // A window narrow enough that the subtitle does not fit and scrolls.
    s.services.window->resize(300, 768);
    drawn();
    ASSERT_TRUE(shown.bar->subtitle()->isScrolling());

    testing_support::PaintCounter still;
    for (QWidget *widget : std::initializer_list<QWidget *>{shown.bar->track(), shown.bar->startLabel(), shown.bar->endLabel(),
                                                            shown.bar->playButton(), shown.bar->recordButton(), shown.bar->titleLabel(),
                                                            shown.bar->volume()->iconButton()})
        widget->installEventFilter(&still);
    // Nor does anything the subtitle lies on: its frames draw the subtitle alone.
    for (QWidget *under = shown.bar->subtitle()->parentWidget(); under; under = under->parentWidget())
        under->installEventFilter(&still);
    testing_support::PaintCounter moving;
    shown.bar->subtitle()->installEventFilter(&moving);
    // Five ticks of live playback within a one-hour programme: no step and no pixel moves,
    // while the subtitle scrolls on.
    for (int i = 0; i < 5; ++i)
        drawn();
    EXPECT_EQ(still.paints, 0);
    EXPECT_GT(moving.paints, 0);

    shown.bar->hide();
    EXPECT_FALSE(shown.bar->subtitle()->isScrolling());
}

// The bar recomputes its progress when the player recomputes the moment heard, not on a
// timer of its own between the player's ticks: the two cost one wake-up, not two.
TEST(ControlRadioPlayer, TheBarTicksWithThePlayer)
{
    PlayingServices s(koreaMs(10, 30));
    ASSERT_TRUE(s.ready);
    // The bar comes between two ticks of the player.
    s.services.settle(PlayerProvider::kTickMs / 2);
    ShownBar shown(s, true);
    QList<qint64> playerTicks;
    QList<qint64> barTicks;
    QObject::connect(&s.player(), &toolkit::ChangeNotifier::changed, shown.bar, [&] { playerTicks.append(s.now()); });
    QObject::connect(&shown.controller(), &toolkit::ChangeNotifier::changed, shown.bar, [&] { barTicks.append(s.now()); });
    const qint64 heardBefore = shown.controller().progressValue().current;
    s.services.settle(1000);
    EXPECT_GE(barTicks.size(), 1000 / RadioPlayerController::kTickMs);
    for (const qint64 at : barTicks)
        EXPECT_TRUE(playerTicks.contains(at)) << "the bar ticked at " << at << " alone";
    // The progress follows the moment heard.
    EXPECT_EQ(shown.controller().progressValue().current, s.player().positionTime());
    EXPECT_GE(shown.controller().progressValue().current - heardBefore, 1000 - PlayerProvider::kTickMs);
}

TEST(ControlRadioPlayer, ItsArtworkIsBundledAtBothRatios)
{
    const QStringList icons{ControlRadioPlayer::kScheduleIcon, ControlRadioPlayer::kBackIcon, ControlRadioPlayer::kForwardIcon,
                            ControlRadioPlayer::kSkipPreviousIcon, ControlRadioPlayer::kSkipNextIcon, RadioPlayButton::kPlayIcon,
                            RadioPlayButton::kPauseIcon, RadioRecordButton::kRingIcon, RadioRecordButton::kDotIcon};
    for (const QString &path : icons) {
        const QImage one(QStringLiteral(":/") + path);
        EXPECT_FALSE(one.isNull()) << qPrintable(path);
        QString twice = path;
        twice.insert(twice.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        const QImage two(QStringLiteral(":/") + twice);
        EXPECT_EQ(two.size(), one.size() * 2) << qPrintable(path);
    }
}

} // namespace
