/*
 * Tests the volume control against a real audio handler on a fake engine, with fades on virtual
 * time. The fixture sets a volume and builds one control on the handler; tests then click the
 * icon, press the track or send hover events. Results are read in three places that may differ:
 * the engine's volume, the stored preference, and what the control shows. Some tests add a second
 * control, on the same handler to check that both stay in step, or on a separate player to check
 * that the two stay apart.
 */
#include "app/desktop/desktop_audio_handler.h"
#include "app/managers/setting_register.h"
#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "app/widgets/controls/control_desktop_volume_slider_p.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "tests/app/managers/player_test_environment.h"
#include "tests/support/double_click.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using player_testing::PlayerEnvironment;
using Icon = ControlDesktopVolumeSlider::VolumeIcon;

namespace {

// The audio handler on the fake engine with its stored volume read, and a volume control on
// it (by default as the player bar has it: hidden behind a text until hovered).
struct VolumeFixture
{
    explicit VolumeFixture(ControlDesktopVolumeSlider::Settings settings = {})
    {
        // Set before the control is built, so that the control starts from 0.8 and the preference
        // holds 0.8 as well.
        handler.setVolume(0.8);
        settings.audioHandler = &handler;
        // A text to hide behind is needed only by the hovering form; a control that is always
        // shown or has its own player gets none.
        if (!settings.isAlwaysShowVolume && !settings.usePlayer)
            settings.hiddenChild = new QLabel(QStringLiteral("프로그램"));
        settings.thumbColor = Qt::blue;
        volume = std::make_unique<ControlDesktopVolumeSlider>(settings);
        volume->resize(300, 60);
        volume->show();
        // Lets work due at once run, so a test starts from a settled control.
        env.time.advance(0);
    }

    // The handler's player is the first one made on the engine, so this still means that player
    // after a test creates another.
    fakes::FakeMediaPlayer &engine() { return *env.engine.players.first(); }
    // Reads the preference itself and not the handler, so a test can tell the stored volume from
    // the one the engine plays at.
    std::optional<double> stored() const { return env.prefs.getDouble(SettingRegister::volume.key()); }
    void enter(QWidget *widget)
    {
        // The event goes straight to the widget, so hovering does not depend on where the real
        // pointer is.
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(widget, &event);
    }
    void leave(QWidget *widget)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
    // Presses the slider's track at a fraction of its length, once the slider is shown.
    void pressTrackAt(double fraction)
    {
        // A hidden slider takes no input, so it is first brought up by hovering over the icon and
        // waiting out the fade.
        VolumeTrackSlider *slider = volume->slider();
        if (!slider->isVisible()) {
            enter(volume->iconButton());
            env.time.advance(ControlDesktopVolumeSlider::kFadeMs);
        }
        // Interpolates from the minimum end to the maximum end, which serves either orientation.
        // Rounding to whole pixels shifts the resulting volume slightly, hence the tolerance of
        // 0.01 in tests that press between the ends.
        const QPointF point = slider->trackStart() + (slider->trackEnd() - slider->trackStart()) * fraction;
        QTest::mouseClick(slider, Qt::LeftButton, {}, point.toPoint());
    }

    // The handler is built from parts of env and the control uses the handler, so the order
    // matters: destruction runs backwards and removes the control first.
    PlayerEnvironment env;
    DesktopAudioHandler handler{[] {}, env.engine, env.connectivity, env.files};
    std::unique_ptr<ControlDesktopVolumeSlider> volume;
};

TEST(ControlDesktopVolumeSlider, TheIconShowsTheLevel)
{
    // The boundaries are what count: exactly 0.5 is still quiet, 0.51 is loud, and only 0 is
    // muted.
    const struct
    {
        double volume;
        Icon icon;
    } cases[] = {{1.0, Icon::loud}, {0.51, Icon::loud}, {0.5, Icon::quiet}, {0.01, Icon::quiet}, {0.0, Icon::muted}};
    for (const auto &c : cases)
        EXPECT_EQ(ControlDesktopVolumeSlider::iconFor(c.volume), c.icon) << c.volume;

    VolumeFixture f;
    EXPECT_EQ(f.volume->iconButton()->iconPath(), ControlDesktopVolumeSlider::iconPath(Icon::loud));
    // Loads each icon from the compiled-in resources, so a wrong path or a missing picture shows
    // up here.
    for (const Icon icon : {Icon::loud, Icon::quiet, Icon::muted})
        EXPECT_FALSE(QImage(QStringLiteral(":/") + ControlDesktopVolumeSlider::iconPath(icon)).isNull());
}

TEST(ControlDesktopVolumeSlider, MutingActsOnTheEngineAloneAndUnmutingRestoresTheVolumeBeforeIt)
{
    VolumeFixture f;
    ASSERT_EQ(f.engine().volume(), 0.8);
    ASSERT_EQ(f.stored(), 0.8);

    // Muting at 0.8 restores 0.8; neither is stored, so a restart has the slider's last value.
    QTest::mouseClick(f.volume->iconButton(), Qt::LeftButton);
    // Muting changes the engine's volume but leaves the preference at 0.8.
    EXPECT_EQ(f.engine().volume(), 0.0);
    EXPECT_EQ(f.volume->getIcon(), Icon::muted);
    EXPECT_EQ(f.volume->slider()->value(), 0);
    EXPECT_EQ(f.stored(), 0.8);
    QTest::mouseClick(f.volume->iconButton(), Qt::LeftButton);
    EXPECT_EQ(f.engine().volume(), 0.8);
    // The slider counts in thousandths, so 0.8 stands at 800.
    EXPECT_EQ(f.volume->slider()->value(), 800);
    EXPECT_EQ(f.stored(), 0.8);
}

TEST(ControlDesktopVolumeSlider, UnmutingWithoutAMuteBeforeRestoresHalfVolume)
{
    // Dragged to 0 without a mute before.
    VolumeFixture fresh;
    // Unlike muting, pressing the track at its start is a choice of volume, so the 0 is stored
    // too.
    fresh.pressTrackAt(0.0);
    EXPECT_EQ(fresh.engine().volume(), 0.0);
    EXPECT_EQ(fresh.stored(), 0.0);
    QTest::mouseClick(fresh.volume->iconButton(), Qt::LeftButton);
    // No mute has recorded an earlier volume, so the default is used; the quiet icon fits because
    // half volume is not above 0.5.
    EXPECT_EQ(fresh.engine().volume(), ControlDesktopVolumeSlider::kDefaultVolumeBeforeMute);
    EXPECT_EQ(fresh.volume->getIcon(), Icon::quiet);
}

// The player bar's control and the preferences' on the one player, clicked through their
// windows: whichever mutes, the other unmutes to the volume before the mute, the one the
// preferences hold.
TEST(ControlDesktopVolumeSlider, AMuteInOneControlIsUndoneInAnotherToTheVolumeBeforeIt)
{
    VolumeFixture f; // the player bar's
    // A value other than the fixture's 0.8 and the default of one half, so a return to 1.0 can
    // only be the volume before the mute.
    f.handler.setVolume(1.0);
    ControlDesktopVolumeSlider::Settings settings;
    settings.audioHandler = &f.handler;
    settings.isAlwaysShowVolume = true;
    ControlDesktopVolumeSlider preferences(settings);
    preferences.resize(300, 60);
    preferences.show();
    ASSERT_EQ(f.volume->slider()->value(), 1000);
    ASSERT_EQ(preferences.slider()->value(), 1000);
    const auto click = [&f](ControlDesktopVolumeSlider &control) {
        testing_support::press(control.iconButton(), {{0, 80}}, [&f](int ms) { f.env.time.advance(ms); });
    };

    // Goes both ways round. The second pass starts from the 1.0 that the first one restored.
    for (const auto &[muting, unmuting] : {std::pair{f.volume.get(), &preferences}, std::pair{&preferences, f.volume.get()}}) {
        click(*muting);
        EXPECT_EQ(f.engine().volume(), 0.0);
        EXPECT_EQ(unmuting->slider()->value(), 0);
        EXPECT_EQ(unmuting->getIcon(), Icon::muted);
        click(*unmuting);
        EXPECT_EQ(f.engine().volume(), 1.0);
        EXPECT_EQ(unmuting->slider()->value(), 1000);
        EXPECT_EQ(unmuting->getIcon(), Icon::loud);
        // Neither the mute nor the unmute has altered the preference.
        EXPECT_EQ(f.stored(), 1.0);
    }
}

// The player bar's control (behind its text, never hovered) and the preferences' (always shown)
// show every change of the player's volume and mute as it happens, wherever it was made.
TEST(ControlDesktopVolumeSlider, EveryControlShowsEachChangeOfTheVolumeAsItHappens)
{
    VolumeFixture f;
    ControlDesktopVolumeSlider::Settings settings;
    settings.audioHandler = &f.handler;
    settings.isAlwaysShowVolume = true;
    ControlDesktopVolumeSlider preferences(settings);
    preferences.resize(300, 60);
    preferences.show();
    f.env.time.advance(0);
    const auto click = [&f](ControlDesktopVolumeSlider &control) {
        testing_support::press(control.iconButton(), {{0, 80}}, [&f](int ms) { f.env.time.advance(ms); });
    };
    // Clicks the track at the fraction; the slider must already be visible, as it is in the
    // control that is always shown.
    const auto dragTo = [&f](ControlDesktopVolumeSlider &control, double fraction) {
        VolumeTrackSlider *slider = control.slider();
        const QPointF point = slider->trackStart() + (slider->trackEnd() - slider->trackStart()) * fraction;
        QTest::mouseClick(slider, Qt::LeftButton, {}, point.toPoint());
        f.env.time.advance(0);
    };
    // The cases build on one another and cannot be reordered. The volume runs 0.3, 0, 0.3, about
    // 0.9, 0, about 0.9, so each unmute returns to the level left by the latest change before the
    // mute.
    const struct
    {
        const char *change;
        std::function<void()> make;
        Icon icon;
    } cases[] = {
        {"set by the player (a shortcut's fade)", [&] { f.handler.setVolume(0.3); }, Icon::quiet},
        {"muted on the player bar", [&] { click(*f.volume); }, Icon::muted},
        {"unmuted in the preferences", [&] { click(preferences); }, Icon::quiet},
        {"dragged in the preferences", [&] { dragTo(preferences, 0.9); }, Icon::loud},
        {"muted in the preferences", [&] { click(preferences); }, Icon::muted},
        {"unmuted by the player", [&] { f.handler.muteUnmute(); }, Icon::loud},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        // The expected position comes from the engine, not from a control: 0.3 gives 300. Rounding
        // avoids losing a step when the product falls just below a whole number.
        const int shown = static_cast<int>(std::lround(f.engine().volume() * VolumeTrackSlider::kSteps));
        for (ControlDesktopVolumeSlider *control : {f.volume.get(), &preferences}) {
            EXPECT_EQ(control->slider()->value(), shown);
            EXPECT_EQ(control->iconButton()->iconPath(), ControlDesktopVolumeSlider::iconPath(c.icon));
        }
    }
    // The last unmute brings back the dragged volume, not the earlier 0.3.
    EXPECT_NEAR(f.engine().volume(), 0.9, 0.01);
}

TEST(ControlDesktopVolumeSlider, TheSliderStoresThroughTheAudioHandlerButNotOnAnotherPlayer)
{
    VolumeFixture f;
    f.enter(f.volume->iconButton());
    f.env.time.advance(ControlDesktopVolumeSlider::kFadeMs);
    f.pressTrackAt(0.25);
    const double chosen = f.engine().volume();
    EXPECT_NEAR(chosen, 0.25, 0.01);
    // An exact comparison: the value stored is the very one the engine received, whatever the
    // pixel rounding made of 0.25.
    EXPECT_EQ(f.stored(), chosen);
    EXPECT_EQ(f.volume->getIcon(), Icon::quiet);

    // The visible-radio screen's configuration: its own player, vertical, always shown.
    std::unique_ptr<platform::IMediaPlayer> video = f.env.engine.createPlayer(1, {});
    ControlDesktopVolumeSlider::Settings settings;
    // Only the player is given, with no audio handler, so this control has no way to the stored
    // volume.
    settings.player = video.get();
    settings.usePlayer = true;
    settings.isAlwaysShowVolume = true;
    settings.isVertical = true;
    ControlDesktopVolumeSlider vertical(settings);
    vertical.show();
    f.env.time.advance(0);
    VolumeTrackSlider *slider = vertical.slider();
    EXPECT_EQ(slider->orientation(), Qt::Vertical);
    EXPECT_GT(slider->trackStart().y(), slider->trackEnd().y());                       // the minimum at the bottom
    EXPECT_GT(vertical.iconButton()->y(), slider->mapTo(&vertical, QPoint(0, 0)).y()); // the slider above the icon
    // The track starts at the bottom, so 0.75 is three quarters of the way up.
    QTest::mouseClick(slider, Qt::LeftButton, {}, (slider->trackStart() + (slider->trackEnd() - slider->trackStart()) * 0.75).toPoint());
    EXPECT_NEAR(video->volume(), 0.75, 0.01);
    // The handler's volume and the preference keep the value near 0.25 chosen earlier, though the
    // other player now stands near 0.75.
    EXPECT_EQ(f.stored(), chosen);
    EXPECT_EQ(f.engine().volume(), chosen);
}

TEST(ControlDesktopVolumeSlider, HoveringFadesTheSliderInOverTheTextAndOutAgain)
{
    VolumeFixture f;
    QWidget *text = f.volume->hiddenChild();
    VolumeTrackSlider *slider = f.volume->slider();
    EXPECT_FALSE(slider->isVisible()); // hidden: it takes no input
    EXPECT_TRUE(text->isVisible());

    f.enter(f.volume->iconButton());
    EXPECT_TRUE(f.volume->isHovering());
    // Half of the fade. The further 250 ms make 450 in all, which is past its end.
    f.env.time.advance(200);
    EXPECT_NEAR(f.volume->sliderOpacity(), 0.5, 0.05); // a cross-fade, half way
    EXPECT_TRUE(slider->isVisible() && text->isVisible());
    f.env.time.advance(250);
    EXPECT_EQ(f.volume->sliderOpacity(), 1.0);
    // Once the fade is complete the text is hidden outright and not merely transparent.
    EXPECT_FALSE(text->isVisible());

    // From the icon onto the slider: it stays.
    f.leave(f.volume->iconButton());
    // No time passes between leaving the icon and entering the slider, so the control never starts
    // to fade out on the way.
    f.enter(slider);
    f.env.time.advance(ControlDesktopVolumeSlider::kFadeMs);
    EXPECT_EQ(f.volume->sliderOpacity(), 1.0);
    f.leave(slider);
    // The extra 50 ms allow for a last animation frame that falls after the nominal end.
    f.env.time.advance(ControlDesktopVolumeSlider::kFadeMs + 50);
    EXPECT_EQ(f.volume->sliderOpacity(), 0.0);
    EXPECT_FALSE(slider->isVisible());
    EXPECT_TRUE(text->isVisible());
}

TEST(ControlDesktopVolumeSlider, AlwaysShownItIgnoresHovering)
{
    ControlDesktopVolumeSlider::Settings settings;
    settings.isAlwaysShowVolume = true;
    // With this setting the fixture creates no text, and the slider is visible from the start.
    VolumeFixture always(settings);
    EXPECT_TRUE(always.volume->slider()->isVisible());
    always.leave(always.volume->iconButton());
    always.env.time.advance(ControlDesktopVolumeSlider::kFadeMs);
    EXPECT_TRUE(always.volume->slider()->isVisible());
    // The slider is already visible, so the press needs no hovering first; 1.0 is the far end of
    // the track.
    always.pressTrackAt(1.0);
    EXPECT_EQ(always.engine().volume(), 1.0);
}

} // namespace
