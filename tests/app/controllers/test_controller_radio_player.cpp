/*
 * Drives a radio player's progress controller on a simulated clock and checks its values, labels
 * and seeks. LiveBar starts the player live, builds the controller on the same services and lets
 * one tick pass; the tests then move the clock, the playing position or the drag, let pending work
 * settle and compare the result with times computed from now(). In radio the bar runs from the
 * programme's start to its end with the moment heard as its current value, in a podcast from 0 to
 * the episode's duration. A drag is a press, a start, moves and an end, in that order, because an
 * end without the press seeks nothing.
 */
#include "app/controllers/controller_radio_player.h"
#include "tests/app/controllers/radio_player_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using radio_player_testing::koreaMs;
using radio_player_testing::PlayingServices;
using testing_support::runTask;

namespace {

using radio_player_testing::kHourMs;

// A controller on the services of a player started live; its first tick passed.
struct LiveBar
{
    explicit LiveBar(qint64 clockMs = koreaMs(10, 30), radio_player_testing::DayOf day = {})
        : s(clockMs, 0, std::move(day))
        , controller(s.player(), s.programs(), s.stations(), s.onair(), s.root().mediaStore())
    {
        // Without this tick the tests would read the controller before its first periodic update.
        tick();
    }
    // Settling moves the simulated clock too, so now() is one tick later after each call;
    // expectations are therefore computed from now() and not from the clock a test began with.
    void tick() { s.services.settle(PlayerProvider::kTickMs); }

    // Declared before the controller, which is built from the player, programmes and stations held
    // here. Members are destroyed in reverse order, so the controller goes first and the services
    // outlive it.
    PlayingServices s;
    RadioPlayerController controller;
};

TEST(RadioPlayerController, TheProgressIsTheSlotOfTheMomentHeardOnTheKoreaDay)
{
    // Midnight of the Korea day is the base for the expected slots, so a negative offset from it
    // is a time on the day before.
    const qint64 day = koreaMs(0, 0);
    struct Case
    {
        const char *what;
        qint64 clock;
        // Milliseconds between the clock and the moment heard.
        qint64 behind;
        RadioProgessValue expected; // current 0: the moment heard
        // Also the value expected of progressBarControlAllowed, which returns true when the bar
        // refuses input and false when it can be dragged.
        bool invalid;
    };
    // The slot is chosen by the moment heard, not by the clock: 9000000 ms is two and a half
    // hours, so at 10:30 the listener hears 08:00, which lies in the slot from midnight to 10:00.
    // In the last case 01:00 less two hours is 23:00 of the day before, in the slot from 11:00 to
    // midnight, hence day - 13 hours.
    const Case cases[] = {
        {"live", koreaMs(10, 30), 12000, {day + 10 * kHourMs, day + 11 * kHourMs, 0}, false},
        {"40 s behind", koreaMs(10, 30), 40000, {day + 10 * kHourMs, day + 11 * kHourMs, 0}, false},
        {"the time-shift window's start", koreaMs(10, 30), 9000000, {day, day + 10 * kHourMs, 0}, false},
        // Heard yesterday at 23:00: the evening slot of that day, which ended at midnight.
        {"heard before midnight", koreaMs(1, 0), 2 * kHourMs, {day - 13 * kHourMs, day, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LiveBar bar(c.clock);
        ASSERT_TRUE(bar.s.ready);
        PlayingServices &s = bar.s;
        // Attached after the first tick, so what it records comes from the change of position
        // below and not from the start.
        QSignalSpy notified(&bar.controller, &toolkit::ChangeNotifier::changed);
        s.behindLive(c.behind);
        EXPECT_FALSE(notified.isEmpty());
        const qint64 heard = s.now() - c.behind;
        EXPECT_EQ(s.player().positionTime(), heard);
        // The moment heard is known only after the seek has run, so a current of 0 in the table is
        // filled in here.
        const RadioProgessValue expected = c.expected.current ? c.expected : c.expected.copyWith(heard);
        EXPECT_EQ(bar.controller.progressValue(), expected) << qPrintable(bar.controller.progressValue().toString());
        EXPECT_EQ(bar.controller.isTimeInfoInvalid(), c.invalid);
        // An invalid slot takes no input; this station allows time-shift otherwise.
        EXPECT_EQ(bar.controller.progressBarControlAllowed(), c.invalid);
        EXPECT_EQ(s.services.env.log.contains(QStringLiteral("time info invalid.")), c.invalid);
    }
}

// A moment the slot does not hold (the schedule changed under it) still gives the full bar.
TEST(RadioPlayerController, AMomentOutsideItsSlotIsAFullBarFromZero)
{
    ModelProgram program;
    program.pid = 7;
    program.pName = QStringLiteral("오전");
    // Start and end are hours and minutes written as one number: 1000 and 1100 become 10:00 and
    // 11:00 of the Korea day.
    program.start = 1000;
    program.end = 1100;
    const ProgramTimeInfoRef slot = ProgramTimeInfo::fromModelProgram(program);
    const qint64 heard = koreaMs(11, 30);
    // The calculation is static and takes the slot and the moment directly, so a mismatch can be
    // tested without a player that would have to get into that state.
    const RadioPlayerController::RadioProgress progress = RadioPlayerController::radioProgress(*slot, heard);
    EXPECT_TRUE(progress.invalid);
    // Start 0 with current equal to end draws a full bar, and the end still gives a sensible
    // label.
    EXPECT_EQ(progress.value, (RadioProgessValue{0, koreaMs(11, 0), koreaMs(11, 0)}));
    // The measured value keeps the real slot and the moment heard, 11:30, which lies past the end
    // at 11:00 and is what made the slot invalid.
    EXPECT_EQ(progress.measured, (RadioProgessValue{koreaMs(10, 0), koreaMs(11, 0), heard}));
}

// Around midnight the programme heard keeps its own start and end: one that ended at 24:00 on
// the day before, and one that runs from 23:00 to 01:00 across the two days (listed as its
// evening part and its morning part).
TEST(RadioPlayerController, AProgrammeAcrossMidnightKeepsItsRealStartAndEnd)
{
    const qint64 midnight = koreaMs(0, 0, 0, QDate(2026, 12, 15));
    const qint64 live = PlayerProvider::kLiveOffsetMs;
    struct Step
    {
        qint64 clock;
        qint64 start;
        qint64 end;
        const char *startLabel;
        const char *endLabel;
    };
    struct Case
    {
        const char *what;
        radio_player_testing::DayOf day;
        std::vector<Step> steps;
    };
    // The steps go forward in time on one player. Five seconds after midnight the live delay still
    // leaves the moment heard on the day before, so the 22:00 programme must stay; a minute after
    // midnight the delay has been passed and the 00:00 programme takes over. The programme that
    // runs to 01:00 keeps the same start and end through the three steps.
    const Case cases[] = {
        {"22:00-24:00",
         program_data_testing::dayEndingAtMidnight,
         {{midnight - 30000, midnight - 2 * kHourMs, midnight, "22:00:00", "00:00:00"},
          {midnight + 5000, midnight - 2 * kHourMs, midnight, "22:00:00", "00:00:00"},
          {midnight + 60000, midnight, midnight + 9 * kHourMs, "00:00:00", "09:00:00"}}},
        {"23:00-01:00",
         program_data_testing::dayAcrossMidnight,
         {{midnight - 30000, midnight - kHourMs, midnight + kHourMs, "23:00:00", "01:00:00"},
          {midnight + 5000, midnight - kHourMs, midnight + kHourMs, "23:00:00", "01:00:00"},
          {midnight + 60000, midnight - kHourMs, midnight + kHourMs, "23:00:00", "01:00:00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LiveBar bar(c.steps.front().clock, c.day);
        ASSERT_TRUE(bar.s.ready);
        PlayingServices &s = bar.s;
        RadioPlayerController &controller = bar.controller;
        for (const Step &step : c.steps) {
            s.services.settle(step.clock - s.now());
            bar.tick();
            // The tick has carried the clock beyond the step's own time, so the moment heard has
            // to be taken from now().
            const qint64 heard = s.now() - live;
            ASSERT_EQ(s.player().positionTime(), heard);
            const RadioProgessValue &value = controller.progressValue();
            EXPECT_EQ(value, (RadioProgessValue{step.start, step.end, heard})) << qPrintable(value.toString());
            EXPECT_EQ(controller.getStartTimeLabelText(value), QString::fromLatin1(step.startLabel));
            EXPECT_EQ(controller.getEndTimeLabelText(value), QString::fromLatin1(step.endLabel));
            EXPECT_FALSE(controller.isTimeInfoInvalid());
            EXPECT_FALSE(controller.progressBarControlAllowed()); // the bar takes a drag
        }
        EXPECT_FALSE(s.services.env.log.contains(QStringLiteral("time info invalid.")));

        // After midnight a drag goes back to before it, and the programme stays whole there.
        const qint64 target = midnight - 10 * 60000;
        // A copy, because the drag changes the controller's value while the start from before it
        // remains the lower limit.
        const RadioProgessValue before = controller.progressValue();
        controller.onTapDown();
        controller.onProgressBarDragStart(before.current);
        controller.onProgressBarDrag(target);
        EXPECT_EQ(controller.progressValue().current, std::max(target, before.start));
        controller.onProgressBarDragEnd(target);
        s.settle();
        // secTimedMachine counts milliseconds behind the clock, despite its name: 60000 is one
        // minute.
        EXPECT_EQ(s.player().secTimedMachine(), s.now() - std::max(target, before.start));
        // The slot is worked out again after the seek and must hold the new moment, with the end
        // itself excluded.
        bar.tick();
        EXPECT_FALSE(controller.isTimeInfoInvalid());
        EXPECT_LE(controller.progressValue().start, controller.progressValue().current);
        EXPECT_LT(controller.progressValue().current, controller.progressValue().end);
    }
}

TEST(RadioPlayerController, LabelsReadKoreaTimeOfDayInRadioAndElapsedTimeInPodcasts)
{
    LiveBar bar;
    ASSERT_TRUE(bar.s.ready);
    PlayingServices &s = bar.s;
    const RadioProgessValue &radio = bar.controller.progressValue();
    // Whatever the machine's time zone.
    EXPECT_EQ(bar.controller.getStartTimeLabelText(radio), QStringLiteral("10:00:00"));
    EXPECT_EQ(bar.controller.getEndTimeLabelText(radio), QStringLiteral("11:00:00"));
    // The slider shows the moment heard, which is behind the 10:30 on the clock by the live delay.
    EXPECT_EQ(bar.controller.getSliderLabelText(radio), QStringLiteral("10:29:48"));
    // A negative time wraps into the day before: one second before 00:00:00 reads 23:59:59.
    EXPECT_EQ(RadioPlayerController::radioProgessValueToDurationWithOffset(-1000, 0), QStringLiteral("23:59:59"));

    // The same controller goes on after the player changes to podcast mode, so the labels must
    // follow the mode and not what was set up at construction.
    runTask(s.player().setSrc(player_testing::PlayerEnvironment::podcastUrl(), std::nullopt, PlayerMode::podcastPlayer, {},
                              PlayingContentInfo{QStringLiteral("팟캐스트"), std::nullopt, std::nullopt}));
    s.engine().setDuration(4000000);
    // 3725000 ms is 3725 s, or 1 h 2 min 5 s; the duration of 4000000 ms is 4000 s, or 1 h 6 min
    // 40 s. No time zone enters into these.
    s.engine().setPosition(3725000);
    s.services.settle(PlayerProvider::kTickMs);
    const RadioProgessValue &podcast = bar.controller.progressValue();
    EXPECT_EQ(podcast, (RadioProgessValue{0, 4000000, 3725000}));
    EXPECT_EQ(bar.controller.getCurrentPositionLabelText(podcast), QStringLiteral("01:02:05"));
    EXPECT_EQ(bar.controller.getSliderLabelText(podcast), QStringLiteral("01:02:05"));
    EXPECT_EQ(bar.controller.getEndTimeLabelText(podcast), QStringLiteral("01:06:40"));
    EXPECT_FALSE(bar.controller.progressBarControlAllowed()); // an episode can always be dragged
    EXPECT_FALSE(bar.controller.showRecordBtn());
    EXPECT_EQ(bar.controller.barColor(), QColor::fromRgb(0xFF4C53));
    // The argument is a radio programme's name; while a podcast plays, the title comes from the
    // content info given to setSrc instead.
    EXPECT_EQ(bar.controller.getTitle(QStringLiteral("오전")), QStringLiteral("팟캐스트"));
    EXPECT_EQ(bar.controller.getSubTitle(QStringLiteral("오전")), QStringLiteral("팟캐스트 / 다시듣기 청취 중"));

    s.engine().setPosition(4100000); // past the end
    s.services.settle(PlayerProvider::kTickMs);
    // A position beyond the duration is held at the duration, so current does not exceed end.
    EXPECT_EQ(bar.controller.progressValue().current, 4000000);
}

TEST(RadioPlayerController, ThePostpositionFollowsTheNamesLastSound)
{
    // The last Korean syllable left after trimming decides: 침 in the fourth name ends in a
    // consonant and takes 을, 쇼 in the third has none and takes 를. A name ending in Latin letters
    // takes 를 here, while one ending in a digit, or with nothing left once its parentheses are
    // gone, gets both forms.
    const struct
    {
        const char *name;
        const char *postposition;
    } cases[] = {
        {"굿모닝", "을"},         // a final consonant
        {"음악캠프", "를"},       // none
        {"뉴스쇼(재)", "를"},     // the parenthesised part goes first
        {"오늘(월) 아침 ", "을"}, // and the blanks around
        {"Radio Star", "를"},
        {"FM4U 2", "을(를)"},
        {"(재)", "을(를)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RadioPlayerController::getPostposition(QString::fromUtf8(c.name)), QString::fromUtf8(c.postposition)) << c.name;
}

TEST(RadioPlayerController, TheSongOnAirIsTheSubtitleUnlessTheProgrammeIsRegional)
{
    for (const bool regional : {false, true}) {
        SCOPED_TRACE(regional);
        // The flag is captured by value, so the schedule callback stays valid however long the
        // services keep it.
        LiveBar bar(koreaMs(10, 30), [regional](int ch) { return program_data_testing::daySchedule(ch, 0, regional); });
        ASSERT_TRUE(bar.s.ready);
        PlayingServices &s = bar.s;
        // 오전 ends in a consonant, so the sentence carries 을.
        const QString sentence = QStringLiteral("여러분께서는 지금 오전을 듣고 계십니다.");
        EXPECT_EQ(bar.controller.getTitle(QStringLiteral("오전")), QStringLiteral("오전"));
        EXPECT_EQ(bar.controller.getSubTitle(QStringLiteral("오전")), sentence);

        // An artist alone is not enough to replace the sentence.
        s.programs().onReceiveOnairSongData(QJsonObject{{"Artist", QStringLiteral("가수")}, {"Title", QString()}}, 0, 0);
        s.settle();
        EXPECT_EQ(bar.controller.getSubTitle(QStringLiteral("오전")), sentence); // an empty title

        s.programs().onReceiveOnairSongData(QJsonObject{{"Artist", QStringLiteral("가수")}, {"Title", QStringLiteral("노래")}}, 0, 0);
        s.settle();
        EXPECT_EQ(bar.controller.getSubTitle(QStringLiteral("오전")), regional ? sentence : QStringLiteral("노래"));
    }
}

TEST(RadioPlayerController, ADragSeeksOnReleaseWithinTheProgrammeAndNeverBeyondWhatWasBroadcast)
{
    LiveBar bar;
    ASSERT_TRUE(bar.s.ready);
    PlayingServices &s = bar.s;
    RadioPlayerController &c = bar.controller;
    // Copied before the first drag; its start and end, 10:00 and 11:00, are the limits for the
    // drags below.
    const RadioProgessValue slot = c.progressValue();

    // While dragging the tick leaves the value alone; beyond now it stops at now.
    c.onTapDown();
    c.onProgressBarDragStart(slot.current);
    EXPECT_FALSE(c.canUpdateProgress());
    c.onProgressBarDrag(slot.end);
    // The upper limit during a drag is the clock itself, about 10:30, and not the live position,
    // which lies a little earlier.
    EXPECT_EQ(c.progressValue().current, s.now());
    c.onProgressBarDrag(slot.start - 5000);
    EXPECT_EQ(c.progressValue().current, slot.start);
    c.onProgressBarDrag(s.now() - 40000);
    s.services.settle(PlayerProvider::kTickMs);
    // The tick moved now() on, so that amount is taken off again to get the moment dragged to; a
    // bar that followed the tick would show the position playing instead.
    EXPECT_EQ(c.progressValue().current, s.now() - PlayerProvider::kTickMs - 40000);

    // The release seeks: 40 s behind live plays the time-shift stream.
    c.onProgressBarDragEnd(s.now() - 40000);
    s.settle();
    EXPECT_TRUE(c.canUpdateProgress());
    EXPECT_EQ(s.player().secTimedMachine(), 40000);
    EXPECT_EQ(s.openedUrl(), PlayingServices::liveUrl(0) + QStringLiteral("?DVR"));
    EXPECT_FALSE(c.isLive());
    EXPECT_FALSE(c.showRecordBtn());

    // A release past now but before the end is live again, on the live address.
    c.onTapDown();
    c.onProgressBarDragStart(slot.current);
    c.onProgressBarDragEnd(s.now() + 60000);
    s.settle();
    // The overshoot of a minute is not kept as a negative delay: the player returns to its normal
    // live delay.
    EXPECT_EQ(s.player().secTimedMachine(), PlayerProvider::kLiveOffsetMs);
    EXPECT_EQ(s.openedUrl(), PlayingServices::liveUrl(0));
    EXPECT_TRUE(c.showRecordBtn());

    // A release never before the programme's start.
    c.onTapDown();
    c.onProgressBarDragStart(slot.current);
    c.onProgressBarDragEnd(slot.start - 600000);
    s.settle();
    // The release asked for ten minutes before 10:00 and is held at 10:00, roughly half an hour
    // behind the clock.
    EXPECT_EQ(s.player().secTimedMachine(), s.now() - slot.start);

    // At the end: back to live through toLive, which keeps the time-shift address.
    c.onTapDown();
    c.onProgressBarDragStart(slot.current);
    // The clock is still well before 11:00, so the release exactly at the end is recognised by the
    // slot's end and not by the time reached.
    c.onProgressBarDragEnd(slot.end);
    s.settle();
    EXPECT_EQ(s.player().secTimedMachine(), PlayerProvider::kLiveOffsetMs);
    EXPECT_EQ(s.openedUrl(), PlayingServices::liveUrl(0) + QStringLiteral("?DVR"));
}

TEST(RadioPlayerController, ADragEndWithoutAPressIsIgnoredOnceAndAnAbandonedDragSeeksNothing)
{
    LiveBar bar;
    ASSERT_TRUE(bar.s.ready);
    PlayingServices &s = bar.s;
    RadioPlayerController &c = bar.controller;
    // The number of streams opened so far; a seek that opened a stream would raise it.
    const int opened = s.engine().opened.size();

    // No onTapDown comes first, which is what makes the end below be ignored.
    c.onProgressBarDragStart(0);
    c.onProgressBarDragEnd(s.now() - 60000);
    s.settle();
    EXPECT_TRUE(c.canUpdateProgress());
    // The mark is used up by the end it suppressed, so it does not carry over to a later drag.
    EXPECT_FALSE(c.ignoreNextDragEnd());
    EXPECT_EQ(s.engine().opened.size(), opened);

    // The bar stops taking input mid-drag: the tick resumes, nothing is sought, and the next
    // release counts only after a press again.
    c.onProgressBarDragStart(0);
    c.onProgressBarDrag(s.now() - 60000);
    c.onProgressBarDragAbandoned();
    EXPECT_TRUE(c.canUpdateProgress());
    s.services.settle(PlayerProvider::kTickMs);
    EXPECT_EQ(c.progressValue().current, s.player().positionTime());
    EXPECT_EQ(s.engine().opened.size(), opened);
    EXPECT_EQ(s.player().secTimedMachine(), PlayerProvider::kLiveOffsetMs);

    // The bar's own gesture lost to the slider: that drag's end still counts.
    c.onHorizontalDragCancel();
    c.onProgressBarDragStart(0);
    c.onProgressBarDragEnd(s.now() - 60000);
    s.settle();
    EXPECT_EQ(s.player().secTimedMachine(), 60000);
    // The cancel mark is cleared by the drag's end and does not affect the next one.
    EXPECT_FALSE(c.dragCancelled());
}

TEST(RadioPlayerController, AStationWithoutTimeShiftShowsProgressButTakesNoInput)
{
    LiveBar bar;
    ASSERT_TRUE(bar.s.ready);
    bar.s.stations().setCurrentStationIndex(1); // channel 0 in that region has no time-shift
    // The tick lets the controller work out its value under the new region before it is read.
    bar.tick();
    // True means that input is refused. The time info checked next is valid, so the refusal comes
    // from the station and not from a bad slot.
    EXPECT_TRUE(bar.controller.progressBarControlAllowed());
    EXPECT_FALSE(bar.controller.isTimeInfoInvalid());
    EXPECT_GT(bar.controller.progressValue().end, bar.controller.progressValue().start);
}

} // namespace
