#pragma once

#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/controls/control_radio_player_parts_p.h"
#include "app/widgets/controls/control_radio_player_track.h"
#include "tests/app/controllers/radio_player_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace after_the_end {

inline constexpr qint64 kLengthMs = 600000;

// Each control of a player bar in its transport layout, pressed with the mouse once its file or
// episode has played to its end: the engine's stream of it is over and takes no seek, so each
// one opens the source again and plays it from where the control sends it. playAgain sets the
// source going again from its start and answers the bar that shows it.
inline void everyControlPlaysAgain(radio_player_testing::PlayingServices &s, const std::function<ControlRadioPlayer *()> &playAgain)
{
    const auto click = [](QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); };
    const auto middleOfTheBar = [](ControlRadioPlayer &bar) {
        RadioProgressTrack *track = bar.track();
        const int x = qRound(radio_track::positionForFraction(0.5, track->trackLeft(), track->trackRight()));
        QTest::mousePress(track, Qt::LeftButton, {}, QPoint(x, track->height() / 2));
        QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(x, track->height() / 2));
    };
    const struct
    {
        const char *what;
        std::function<void(ControlRadioPlayer &)> press;
        QList<qint64> seeks; // made after the source was opened again
    } cases[] = {
        {"30초 뒤로", [&](ControlRadioPlayer &bar) { click(bar.rewindButton()); }, {kLengthMs - 30000}},
        {"30초 앞으로, at the end already", [&](ControlRadioPlayer &bar) { click(bar.forwardButton()); }, {kLengthMs - PlayerProvider::kPodcastEndMarginMs}},
        {"the position bar", middleOfTheBar, {radio_track::valueForDivision(radio_track::kDivisions / 2, 0, kLengthMs)}},
        {"play", [&](ControlRadioPlayer &bar) { click(bar.playButton()); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ControlRadioPlayer *bar = playAgain();
        ASSERT_NE(bar, nullptr);
        fakes::FakeMediaPlayer &engine = s.engine();
        const platform::MediaSource source = engine.opened.last();
        engine.setDuration(kLengthMs);
        engine.setPosition(kLengthMs - 1500);
        s.services.settle(PlayerProvider::kTickMs);
        engine.complete();
        s.services.settle(PlayerProvider::kTickMs * 2);
        ASSERT_EQ(s.player().processingState(), PlayerProcessingState::completed);
        ASSERT_FALSE(bar->playButton()->showsPlaying());
        const qsizetype opened = engine.opened.size();
        engine.seeks.clear();

        c.press(*bar);
        s.services.settle(PlayerProvider::kTickMs * 2);
        ASSERT_EQ(engine.opened.size(), opened + 1);
        EXPECT_EQ(engine.opened.last().address, source.address);
        EXPECT_EQ(engine.seeks, c.seeks);
        EXPECT_TRUE(engine.playbackState().playing);
        EXPECT_TRUE(bar->playButton()->showsPlaying());
    }
}

} // namespace after_the_end
