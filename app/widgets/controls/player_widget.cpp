/*
 * Stacks a video, a message and a veil with controls in one widget and keeps their progress,
 * visibility and places in step. A position signal from the engine runs refreshProgress(), which
 * takes its numbers from progressFor() and hands them to the slider and both labels. The hide
 * timer and a tap both end in setControlsHidden(), which flips m_controlsHidden at once and lets
 * the fade follow, so that flag, not the layer's visibility, decides what the next tap does. No
 * layout holds the layers: placeLayers() sets them again on each resize.
 */
#include "app/widgets/controls/player_widget.h"

#include "app/desktop/desktop_video_player.h"
#include "app/managers/manager_app.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "platform/media_engine/media_engine.h"
#include "platform/platform_services.h"
#include "toolkit/bounded_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBarHeight = 48;
constexpr int kBottomHeight = 56;
const auto kWhiteLabel = RoziziTheme::sheet(u"QLabel { color: white; @caption; }");

// The controls' layer: a black veil at 50 % under the controls. Taps on the veil itself go
// on to the player widget.
class ControlsLayer final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), RoziziTheme::color(ThemeColor::barrier)); }
};

} // namespace

// A start equal to end, as when neither is set, selects the engine's position. With a window of
// 10:00 to 11:00 and the clock at 10:15, value lies 900000 ms above minimum; before 10:00 it stays
// at minimum, after 11:00 at maximum.
PlayerWidget::Progress PlayerWidget::progressFor(const QDateTime &start, const QDateTime &end, const QDateTime &koreaNow,
                                                 qint64 positionMs, qint64 durationMs)
{
    Progress progress;
    if (start != end) {
        progress.minimum = start.toMSecsSinceEpoch();
        // An end before the start collapses the range to one point; std::clamp below needs a
        // maximum that is not under the minimum.
        progress.maximum = std::max(progress.minimum, end.toMSecsSinceEpoch());
        progress.value = std::clamp(koreaNow.toMSecsSinceEpoch(), progress.minimum, progress.maximum);
        progress.startLabel = start.toString(u"HH:mm:ss"_s);
        progress.endLabel = end.toString(u"HH:mm:ss"_s);
        return progress;
    }
    // A duration of 0, as without a player, gives the range 0 to 0 and the value 0.
    progress.maximum = std::max<qint64>(0, durationMs);
    progress.value = std::clamp<qint64>(positionMs, 0, progress.maximum);
    progress.startLabel = durationText(positionMs);
    progress.endLabel = durationText(durationMs);
    return progress;
}

// Hours are neither padded nor limited, and a negative time counts as 0. 3723004 ms gives
// "1:02:03.004000"; the last three digits stay 0 because the input is in whole milliseconds.
QString PlayerWidget::durationText(qint64 ms)
{
    const qint64 micros = std::max<qint64>(0, ms) * 1000;
    const qint64 seconds = micros / 1000000;
    return u"%1:%2:%3.%4"_s.arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(micros % 1000000, 6, 10, QLatin1Char('0'));
}

const QString PlayerWidget::kUnavailableText = u"영상을 재생할 수 없습니다."_s;

// m_player is read from the member m_settings, since the argument has been moved from by then;
// m_settings must therefore stay declared before m_player.
PlayerWidget::PlayerWidget(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_player(m_settings.player)
{
    setObjectName(m_settings.isFullScreen ? u"visibleRadioPlayerFullScreen"_s : u"visibleRadioPlayer"_s);
    // A QWidget subclass paints its style sheet's background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"PlayerWidget { background: black; }"_s);
    m_video = new DesktopVideoPlayer(m_player.data(), this);
    // The mouse passes through the video, and through the message below, so that a tap reaches
    // this widget and toggles the controls.
    m_video->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_unavailable = new QLabel(kUnavailableText, this);
    m_unavailable->setObjectName(u"visibleRadioUnavailable"_s);
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; @body; }"));
    m_unavailable->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_unavailable->hide();

    m_controls = new ControlsLayer(this);
    m_controls->setObjectName(u"visibleRadioControls"_s);
    m_topBar = new QWidget(m_controls);
    auto *top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(8, 0, 8, 0);
    m_back = new PlayerIconButton(u"assets/images/ic_appBar/ic_action_bar_back.png"_s, 24, Qt::white, m_topBar);
    m_back->setObjectName(u"visibleRadioBack"_s);
    m_back->setFixedSize(40, 40);
    top->addWidget(m_back);
    m_title = new toolkit::BoundedLabel(m_settings.title, 1, m_topBar);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; @subtitleBold; }"));
    top->addWidget(m_title, 1);
    connect(m_back, &QAbstractButton::clicked, this, [this] { RoziziNavigator::pop(this); });

    m_bottomBar = new QWidget(m_controls);
    auto *bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(12, 0, 8, 4);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    m_slider = new QSlider(Qt::Horizontal, m_bottomBar);
    m_slider->setObjectName(u"visibleRadioProgress"_s);
    // It shows progress only: dragging it changes nothing.
    m_slider->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_slider->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_slider);
    auto *labels = new QHBoxLayout;
    m_startLabel = new QLabel(m_bottomBar);
    m_startLabel->setObjectName(u"visibleRadioStartLabel"_s);
    m_endLabel = new QLabel(m_bottomBar);
    m_endLabel->setObjectName(u"visibleRadioEndLabel"_s);
    for (QLabel *label : {m_startLabel, m_endLabel})
        label->setStyleSheet(kWhiteLabel);
    labels->addWidget(m_startLabel);
    labels->addStretch(1);
    labels->addWidget(m_endLabel);
    column->addLayout(labels);
    bottom->addLayout(column, 1);
    m_fullScreen = new PlayerIconButton(m_settings.isFullScreen ? u"assets/images/ic_live/ic_fullscreen_exit.png"_s
                                                                : u"assets/images/ic_live/ic_fullscreen.png"_s,
                                        24, Qt::white, m_bottomBar);
    m_fullScreen->setObjectName(u"visibleRadioFullScreen"_s);
    m_fullScreen->setFixedSize(40, 40);
    bottom->addWidget(m_fullScreen);
    connect(m_fullScreen, &QAbstractButton::clicked, this, [this] {
        if (m_settings.fullScreenAction)
            m_settings.fullScreenAction(this);
    });

    ControlDesktopVolumeSlider::Settings volume;
    volume.player = m_player.data();
    volume.usePlayer = true;
    volume.activeColor = Qt::white;
    volume.inactiveColor = RoziziTheme::color(ThemeColor::white35);
    volume.backgroundColor = Qt::transparent;
    volume.thumbColor = Qt::white;
    volume.isAlwaysShowVolume = true;
    volume.isVertical = true;
    m_volume = new ControlDesktopVolumeSlider(volume, m_controls);
    m_volume->setObjectName(u"visibleRadioVolume"_s);

    m_controlsOpacity = new QGraphicsOpacityEffect(m_controls);
    m_controlsOpacity->setOpacity(1.0);
    m_controls->setGraphicsEffect(m_controlsOpacity);
    // The fade starts out at the same value as the effect's opacity.
    m_fade.set(1.0, {});

    // This signal is what drives later refreshes, also with a time window: the clock is read anew
    // when the engine reports a position.
    if (m_player)
        connect(m_player, &platform::IMediaPlayer::positionChanged, this, [this] { refreshProgress(); });
    refreshProgress();
    restartHideTimer();
}

// The timer's and the fade's callbacks use this widget and its controls, so both are stopped
// before the members go.
PlayerWidget::~PlayerWidget()
{
    m_hideTimer.cancel();
    m_fade.stop();
}

void PlayerWidget::refreshProgress()
{
    const qint64 position = m_player ? m_player->position() : 0;
    const qint64 duration = m_player ? m_player->duration() : 0;
    m_progress = progressFor(m_settings.start, m_settings.end, AppManager::currentDate(), position, duration);
    // The slider counts in ints: its range is kept relative to the minimum.
    m_slider->setRange(0, static_cast<int>(std::min<qint64>(m_progress.maximum - m_progress.minimum, INT_MAX)));
    m_slider->setValue(static_cast<int>(std::min<qint64>(m_progress.value - m_progress.minimum, INT_MAX)));
    m_startLabel->setText(m_progress.startLabel);
    m_endLabel->setText(m_progress.endLabel);
}

void PlayerWidget::showUnavailable()
{
    m_unavailable->show();
    // Nothing to watch: the controls (the way back above all) stay in view.
    m_hideTimer.cancel();
    if (m_controlsHidden)
        setControlsHidden(false);
}

void PlayerWidget::restartHideTimer()
{
    m_hideTimer = platform::scheduler().singleShot(
        kHideMs, [this] { setControlsHidden(true); }, this);
}

// The flag already says hidden while the controls are still fading out, so a tap during the fade
// brings them back. Hiding by tap cancels the timer, which has nothing left to do.
void PlayerWidget::toggleControls()
{
    if (m_controlsHidden) {
        setControlsHidden(false);
        restartHideTimer();
    } else {
        m_hideTimer.cancel();
        setControlsHidden(true);
    }
}

void PlayerWidget::setControlsHidden(bool hidden)
{
    m_controlsHidden = hidden;
    // A hidden layer paints nothing, so it has to be shown before the fade in, not after it.
    if (!hidden)
        m_controls->show();
    const auto apply = [this](double value) {
        if (m_controlsOpacity)
            m_controlsOpacity->setOpacity(value);
    };
    // The callback is given for both directions, so it asks for the flag's present value: the end
    // of a fade in must leave the layer shown.
    m_fade.run(hidden ? 0.0 : 1.0, kFadeMs, apply, [this] {
        // Faded out, the controls take no input: taps reach the video.
        if (m_controlsHidden)
            m_controls->hide();
    });
}

void PlayerWidget::mousePressEvent(QMouseEvent *event)
{
    // QWidget's own handler would ignore the press and pass it on to the parent.
    event->accept();
}

void PlayerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The tap counts on release, with the left button and still inside the widget; dragging out
    // before letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        toggleControls();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PlayerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLayers();
}

// The bars and the volume slider are children of the controls' layer, which covers this widget
// exactly, so the same coordinates serve for both.
void PlayerWidget::placeLayers()
{
    const QRect area = rect();
    m_video->setGeometry(area);
    m_unavailable->setGeometry(area);
    m_controls->setGeometry(area);
    m_topBar->setGeometry(0, 0, area.width(), kBarHeight);
    m_bottomBar->setGeometry(0, area.height() - kBottomHeight, area.width(), kBottomHeight);
    const int screenHeight = window() ? window()->height() : area.height();
    const int width = std::max(kVolumeWidth, m_volume->sizeHint().width());
    // The slider takes a fifth of the window's height, if the video has that much above the bottom
    // margin: a window 800 high and a video 300 high give min(160, 250) = 160, from y = 90. A
    // video lower than the margin gives 0.
    const int height = std::max(0, std::min(screenHeight / 5, area.height() - kVolumeBottom));
    m_volume->setGeometry(area.width() - kVolumeRight - width, area.height() - kVolumeBottom - height, width, height);
    // The slider ends 50 px above the bottom and the bottom bar is 56 high, so they overlap by 6
    // px; raised, the slider lies on top there.
    m_volume->raise();
}
