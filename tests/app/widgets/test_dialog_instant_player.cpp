// The sheets the player bar and the recordings open, on the main screen's services with the
// radio playing.
#include "app/controllers/controller_radio_player.h"
#include "app/desktop/desktop_file_manager.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/dialogs/dialog_instant_player.h"
#include "app/widgets/dialogs/dialog_music_scheldule.h"
#include "tests/app/controllers/radio_player_fixture.h"
#include "tests/app/widgets/after_the_end.h"
#include "toolkit/modal_route.h"
#include "toolkit/page_route.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

using radio_player_testing::koreaMs;
using radio_player_testing::PlayingServices;
using testing_support::runTask;

namespace {

// The radio playing under a page with the player bar in its full layout.
struct Screen
{
    // The page and the bar are made inside the route's builder, so page and bar are set when the
    // navigator builds the route, not by a statement of this constructor. The bar is created on
    // the same services whose player the tests drive.
    Screen()
        : s(koreaMs(10, 30), 0, radio_player_testing::wholeDay(QStringLiteral("굿모닝 라디오"), 1))
    {
        window = s.services.show([this] {
            return new toolkit::PageRoute([this] {
                page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addStretch(1);
                bar = new ControlRadioPlayer(s.services.context, true);
                layout->addWidget(bar);
                return page;
            });
        });
    }

    // Settles before it looks, so a sheet that was just opened or told to close has had its turn.
    // Null means either that the top route is no modal or that its content is another type; the
    // tests read null as "the sheet is closed".
    template<typename Sheet>
    Sheet *sheet()
    {
        s.services.settle();
        auto *route = qobject_cast<toolkit::ModalRoute *>(window->currentRoute());
        return route ? qobject_cast<Sheet *>(route->content()) : nullptr;
    }
    // Returns nothing because ASSERT_NE needs a void function; a failure there ends this helper
    // only, and the calling test goes on. The point (5, 5) is the barrier's upper left corner,
    // well clear of a sheet at the bottom.
    void tapOutside()
    {
        auto *route = qobject_cast<toolkit::ModalRoute *>(window->currentRoute());
        ASSERT_NE(route, nullptr);
        QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
        s.services.settle();
    }
    QString recording() const { return QDir(s.services.env.files.savedRecordPath()).filePath(QStringLiteral("아침_20261214090000.mp3")); }
    // Creates the file empty, which is enough because the engine is a fake. The returned task
    // belongs to the caller, who keeps it while the sheet is open and runs it to its end once the
    // sheet has closed.
    QCoro::Task<void> openRecording()
    {
        QFile file(recording());
        file.open(QIODevice::WriteOnly);
        return showInstantRecordPlayer(page, s.services.context,
                                       PlayingContentInfo{QStringLiteral("녹음한 방송 듣기"), QStringLiteral("아침_20261214090000.mp3"), {}},
                                       recording());
    }
    // Until the player has finished setting the source (the clock standing still).
    bool opened(const QString &url)
    {
        // The engine's last opened address and the player's own idea of its source must agree. The
        // predicate settles on every turn, since the steps between the two need the event loop.
        return testing_support::waitUntil([&] {
            s.settle();
            return s.openedUrl() == url && s.player().isPlayingUrl(url);
        });
    }

    // Declared first, so the services are there before the constructor's body shows the window and
    // are destroyed after the other members. The three pointers below only observe; Screen deletes
    // none of them.
    PlayingServices s;
    toolkit::Navigator *window = nullptr;
    QWidget *page = nullptr;
    ControlRadioPlayer *bar = nullptr;
};

TEST(MusicScheduleButton, OpensTheSheetOfTheProgrammeOnAir)
{
    Screen screen;
    ASSERT_TRUE(screen.s.ready);
    screen.s.services.settle(1000);
    ASSERT_TRUE(screen.bar->scheduleButton()->isVisible());
    QTest::mouseClick(screen.bar->scheduleButton(), Qt::LeftButton);
    auto *sheet = screen.sheet<MusicSchelduleDialog>();
    ASSERT_NE(sheet, nullptr);
    // The expected title is the programme given to Screen's constructor, whose schedule covers
    // 10:30, the time the services start at.
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("굿모닝 라디오"));
}

TEST(InstantRecordPlayer, GivesTheRadioBackLiveAfterTheSheetCloses)
{
    Screen screen;
    ASSERT_TRUE(screen.s.ready);
    const QString live = PlayingServices::liveUrl(0);
    // Starting from a delayed stream makes the return visible: the address now carries the
    // time-shift suffix, so finding the bare live address later proves that the old source was not
    // simply restored.
    screen.s.behindLive(40000);
    ASSERT_TRUE(screen.s.openedUrl().endsWith(PlayerProvider::kTimeShiftSuffix));

    auto shown = screen.openRecording();
    auto *sheet = screen.sheet<ControlInstantPlayer>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(screen.opened(screen.recording()));
    EXPECT_EQ(screen.s.player().mode(), PlayerMode::podcastPlayer);
    // Four tenths of the 768 px window in integer arithmetic: 3072 / 10 gives 307.
    EXPECT_EQ(sheet->height(), 768 * 4 / 10);
    EXPECT_EQ(sheet->title()->text(), QStringLiteral("녹음한 방송 듣기"));
    EXPECT_EQ(sheet->playerBar()->objectName(), QStringLiteral("PodcastPlayer-ControlRadioPlayer"));
    EXPECT_EQ(sheet->playerBar()->height(), ControlInstantPlayer::kBarHeight);

    screen.tapOutside();
    ASSERT_TRUE(screen.opened(live)); // live again, without "?DVR"
    runTask(std::move(shown));
    EXPECT_EQ(screen.s.player().mode(), PlayerMode::radioStreaming);
    // The delay set up by behindLive(40000) must not survive the sheet, so the offset has to end
    // below the value where time shift begins.
    EXPECT_LT(screen.s.player().secTimedMachine(), PlayerProvider::kTimeShiftFromMs);
}

// The engine's last position comes a moment before the end it reports: a recording or an
// episode played to its end shows its whole length, not the second or two before it.
TEST(InstantRecordPlayer, ARecordingOrAnEpisodePlayedToItsEndShowsItsEnd)
{
    // The last position is 2 s short of the duration in both rows. A bar that kept it would show
    // 00:00:22 instead of 00:00:24, or 00:01:13 instead of 00:01:15.
    const struct
    {
        const char *what;
        bool recording;
        qint64 durationMs;
        qint64 lastPositionMs;
        QString end;
    } cases[] = {
        {"a recording in its sheet", true, 24000, 22000, QStringLiteral("00:00:24")},
        {"an episode on the player bar", false, 75000, 73000, QStringLiteral("00:01:15")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new screen for each row, so the second starts from the radio and not from what the
        // first left in the player.
        Screen screen;
        ASSERT_TRUE(screen.s.ready);
        const QString episode = player_testing::PlayerEnvironment::podcastUrl();
        ControlRadioPlayer *bar = screen.bar;
        // Only the recording has a sheet and thus a task to finish; for the episode this stays
        // empty, and the clean-up at the end of the loop is skipped.
        std::optional<QCoro::Task<void>> shown;
        if (c.recording) {
            shown = screen.openRecording();
            auto *sheet = screen.sheet<ControlInstantPlayer>();
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(screen.opened(screen.recording()));
            // The labels are read from the sheet's own bar for a recording, and from the page's
            // bar for an episode.
            bar = sheet->playerBar();
        } else {
            runTask(screen.s.player().setSrc(episode, std::nullopt, PlayerMode::podcastPlayer, {},
                                             PlayingContentInfo{QStringLiteral("팟캐스트"), QStringLiteral("1회"), {}}));
            ASSERT_TRUE(screen.opened(episode));
        }
        fakes::FakeMediaPlayer &engine = screen.s.engine();
        engine.setDuration(c.durationMs);
        engine.setPosition(c.lastPositionMs);
        // The state comes after the duration and the short position, the order in which a real end
        // arrives. No later position follows, so the full length on the labels can only come from
        // the duration.
        engine.setState({false, true, true, false});
        screen.s.services.settle(PlayerProvider::kTickMs * 2);
        EXPECT_EQ(bar->startLabel()->text(), c.end);
        EXPECT_EQ(bar->endLabel()->text(), c.end);
        if (shown) {
            screen.tapOutside();
            runTask(std::move(*shown));
        }
    }
}

TEST(InstantRecordPlayer, EveryControlPlaysARecordingAgainAfterItsEnd)
{
    Screen screen;
    ASSERT_TRUE(screen.s.ready);
    std::optional<QCoro::Task<void>> shown;
    // The helper asks for the bar through this function. The first call opens the recording and
    // later calls find the sheet that is already open; "shown" doubles as the mark for that. A
    // null answer says that the sheet or its source did not come up.
    after_the_end::everyControlPlaysAgain(screen.s, [&]() -> ControlRadioPlayer * {
        if (!shown) {
            shown = screen.openRecording();
            if (!screen.sheet<ControlInstantPlayer>() || !screen.opened(screen.recording()))
                return nullptr;
        }
        ControlInstantPlayer *sheet = screen.sheet<ControlInstantPlayer>();
        return sheet ? sheet->playerBar() : nullptr;
    });
    screen.tapOutside();
    runTask(std::move(*shown));
}

// An episode playing at 125 s when a recording is opened.
struct EpisodeUnderRecording
{
    // GoogleTest's ASSERT macros cannot be used in a constructor, so the outcome goes into
    // "opened", which each test asserts first. If the services are not ready it stays false and
    // nothing is started.
    EpisodeUnderRecording()
    {
        if (!screen.s.ready)
            return;
        runTask(screen.s.player().setSrc(
            episode, std::nullopt, PlayerMode::podcastPlayer, [this] { ++ended; },
            PlayingContentInfo{QStringLiteral("팟캐스트"), QStringLiteral("1회"), {}}));
        screen.s.engine().setDuration(600000);
        screen.s.engine().setPosition(125400);
        shown = screen.openRecording();
        opened = screen.sheet<ControlInstantPlayer>() != nullptr && screen.opened(screen.recording());
    }

    // The order matters at the end: "shown" is destroyed before the screen it works on. The
    // episode's callback holds "this", so the fixture must stay where it was built.
    Screen screen;
    const QString episode = player_testing::PlayerEnvironment::podcastUrl();
    int ended = 0;
    QCoro::Task<void> shown;
    bool opened = false;
};

TEST(InstantRecordPlayer, GivesTheEpisodeBackWhereItWasWithItsEndCallback)
{
    EpisodeUnderRecording f;
    ASSERT_TRUE(f.opened);
    EXPECT_EQ(f.ended, 1); // the episode's end callback ran when the recording replaced it
    f.screen.s.services.settle(PlayerProvider::kTickMs * 2);
    ASSERT_NE(f.screen.sheet<ControlInstantPlayer>(), nullptr); // its own source keeps it open

    f.screen.tapOutside();
    ASSERT_TRUE(f.screen.opened(f.episode));
    runTask(std::move(f.shown));
    EXPECT_EQ(f.screen.s.player().mode(), PlayerMode::podcastPlayer);
    // Playback comes back at the whole second: the position was 125400 ms, and the seek goes to
    // 125000.
    EXPECT_EQ(f.screen.s.engine().seeks.last(), 125000);
    EXPECT_EQ(f.screen.s.player().currentTitle(), QStringLiteral("팟캐스트"));
    // Checked before the call because an empty callback cannot be run. The next line fetches the
    // callback with the first pair of parentheses and runs it with the second, which takes the
    // count from 1 to 2.
    ASSERT_TRUE(f.screen.s.player().onEnd());
    f.screen.s.player().onEnd()();
    EXPECT_EQ(f.ended, 2); // the episode's own callback again
}

TEST(InstantRecordPlayer, ClosesWhenAnotherSourceTakesOverAndLeavesThatSourcePlaying)
{
    EpisodeUnderRecording f;
    ASSERT_TRUE(f.opened);
    f.screen.s.services.settle(PlayerProvider::kTickMs * 2);

    // A channel change takes the player over: the sheet closes and the channel keeps playing,
    // the episode does not come back over it.
    runTask(f.screen.s.player().onStationChange());
    f.screen.s.services.settle(PlayerProvider::kTickMs);
    EXPECT_EQ(f.screen.sheet<ControlInstantPlayer>(), nullptr);
    runTask(std::move(f.shown));
    // The extra ticks come after the sheet's task has ended, so a late attempt to bring the
    // episode back would show in the checks below.
    f.screen.s.services.settle(PlayerProvider::kTickMs * 2);
    const QString live = PlayingServices::liveUrl(0);
    EXPECT_EQ(f.screen.s.openedUrl(), live);
    EXPECT_TRUE(f.screen.s.player().isPlayingUrl(live));
    EXPECT_EQ(f.screen.s.player().mode(), PlayerMode::radioStreaming);
    // Still the one call from when the recording replaced the episode; a second would mean the
    // episode had been started and replaced again.
    EXPECT_EQ(f.ended, 1);
}

} // namespace
