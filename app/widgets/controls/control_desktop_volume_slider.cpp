/*
 * Draws a volume slider with a speaker icon and ties both to the volume of a player. A user's move
 * changes the slider position, which onSliderAction turns into a volume from 0 to 1 for the
 * target; the other way, refresh reads the target's volume and sets slider and icon from it. The
 * audio handler's changes call refresh through a signal, while another player's are picked up when
 * something else calls it, such as a hover. Hovering sets a fade target, and applyFade shares the
 * fade's value between the slider and the hidden child.
 */
#include "app/widgets/controls/control_desktop_volume_slider.h"

#include "app/desktop/desktop_audio_handler.h"
#include "app/utils/rozizi_rounded_rect_slider_track_shape.h"
#include "app/widgets/controls/control_desktop_volume_slider_p.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "platform/media_engine/media_engine.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>
#include <cmath>

VolumeTrackSlider::VolumeTrackSlider(Qt::Orientation orientation, QWidget *parent)
    : QAbstractSlider(parent)
{
    setOrientation(orientation);
    setRange(0, kSteps);
    // An arrow key moves by 50 of the 1000 steps, 5 % of the volume, and a page key by 100, 10 %.
    setSingleStep(kSteps / 20);
    setPageStep(kSteps / 10);
    setCursor(Qt::PointingHandCursor);
}

void VolumeTrackSlider::setColors(const QColor &active, const QColor &inactive, const QColor &background, const QColor &thumb)
{
    if (active == m_active && inactive == m_inactive && background == m_background && thumb == m_thumb)
        return;
    m_active = active;
    m_inactive = inactive;
    m_background = background;
    m_thumb = thumb;
    update();
}

QRectF VolumeTrackSlider::cardRect() const
{
    // The offset is a fraction: a widget 53 high puts the 52.5 card at 0.25, which keeps it
    // centred.
    if (orientation() == Qt::Horizontal)
        return QRectF(0, (height() - kCardThickness) / 2, width(), kCardThickness);
    return QRectF((width() - kCardThickness) / 2, 0, kCardThickness, height());
}

QPointF VolumeTrackSlider::trackStart() const
{
    const QRectF card = cardRect();
    if (orientation() == Qt::Horizontal)
        return QPointF(card.left() + kTrackInset, card.center().y());
    // Widget coordinates grow downwards, so a vertical track has its minimum at the larger y: in a
    // card 150 high it starts at y 130 and ends at y 20.
    return QPointF(card.center().x(), card.bottom() - kTrackInset);
}

QPointF VolumeTrackSlider::trackEnd() const
{
    const QRectF card = cardRect();
    if (orientation() == Qt::Horizontal)
        return QPointF(card.right() - kTrackInset, card.center().y());
    return QPointF(card.center().x(), card.top() + kTrackInset);
}

// Only the distance along the track counts, so a press anywhere across the card works. In a
// vertical widget 150 high, y 75 is 130 - 75 = 55 along a track of 110, which gives 500.
int VolumeTrackSlider::valueAt(QPointF point) const
{
    const QPointF start = trackStart();
    const QPointF end = trackEnd();
    const qreal length = orientation() == Qt::Horizontal ? end.x() - start.x() : start.y() - end.y();
    // A widget of 40 or less along the track has no room between the two insets; returning here
    // keeps a zero or negative length out of the division.
    if (length <= 0)
        return 0;
    const qreal along = orientation() == Qt::Horizontal ? point.x() - start.x() : start.y() - point.y();
    // Points past an end are held at 0 or kSteps, so a drag may leave the card.
    return static_cast<int>(std::lround(std::clamp<qreal>(along / length, 0, 1) * kSteps));
}

QSize VolumeTrackSlider::sizeHint() const
{
    // Rounded up to 53, as 52 pixels would cut the card.
    const int thickness = static_cast<int>(std::ceil(kCardThickness));
    return orientation() == Qt::Horizontal ? QSize(150, thickness) : QSize(thickness, ControlDesktopVolumeSlider::kVerticalLength);
}

void VolumeTrackSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    const QRectF card = cardRect();
    // At most half the shorter side: on a full card 52.5 / 2 = 26.25 wins over 35, and the ends
    // become half circles.
    const qreal radius = std::min<qreal>(kCardRadius, std::min(card.width(), card.height()) / 2);
    painter.drawRoundedRect(card, radius, radius);

    // The track is drawn left to right; a vertical slider is the same turned a quarter turn
    // anticlockwise, so its minimum is at the bottom.
    const QPointF start = trackStart();
    // Measured as in valueAt, so the thumb is drawn where the same value is read back: 250 on a
    // track of 110 puts it 27.5 from the start.
    const qreal length = orientation() == Qt::Horizontal ? trackEnd().x() - start.x() : start.y() - trackEnd().y();
    const qreal fraction = static_cast<qreal>(value()) / kSteps;
    // The origin goes to the minimum's end before the turn, as turning first would turn this
    // offset too. After the turn the x axis points up the widget.
    painter.translate(start);
    if (orientation() == Qt::Vertical)
        painter.rotate(-90);
    RoziziThemeData::SliderTheme theme;
    theme.trackHeight = kTrackHeight;
    theme.activeTrackColor = theme.disabledActiveTrackColor = m_active;
    theme.inactiveTrackColor = theme.disabledInactiveTrackColor = m_inactive;
    theme.thumbColor = m_thumb;
    // As high as the thumb and painted from one thumb radius above the axis, the box is centred on
    // the thumb's line.
    const QSizeF box(length, 2 * kThumbRadius);
    const QPointF thumb(fraction * length, 0);
    RoziziRoundedRectSliderTrackShape().paint(painter, QPointF(0, -kThumbRadius), 1, Qt::LeftToRight, thumb, box, theme);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_thumb);
    painter.drawEllipse(thumb, kThumbRadius, kThumbRadius);
}

void VolumeTrackSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Held before it is moved: the move changes the volume, and a refresh that comes back from the
    // audio handler must find the slider down and leave it alone.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position()));
    event->accept();
}

void VolumeTrackSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!isSliderDown())
        return;
    setSliderPosition(valueAt(event->position()));
    if (!(event->buttons() & Qt::LeftButton))
        setSliderDown(false); // the release went elsewhere
}

void VolumeTrackSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isSliderDown() || event->button() != Qt::LeftButton)
        return;
    // The last position is applied while the slider still counts as held, for the same reason as
    // on the press.
    setSliderPosition(valueAt(event->position()));
    setSliderDown(false);
}

ControlDesktopVolumeSlider::ControlDesktopVolumeSlider(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_audioHandler(m_settings.audioHandler)
    , m_player(m_settings.player)
{
    setObjectName(QStringLiteral("volumeSlider"));
    const bool vertical = m_settings.isVertical;
    // The stack, not the slider, sits in the outer layout, so hiding the slider does not give up
    // its place beside the icon.
    m_stack = new QWidget(this);
    auto *stacked = new QStackedLayout(m_stack);
    // Both widgets have to be visible at once during the fade; the default mode shows only the
    // current one.
    stacked->setStackingMode(QStackedLayout::StackAll);
    stacked->setContentsMargins(0, 0, 0, 0);
    if (m_settings.hiddenChild) {
        stacked->addWidget(m_settings.hiddenChild);
        // Never shown beside a slider that is always there.
        if (m_settings.isAlwaysShowVolume)
            m_settings.hiddenChild->hide();
    }
    m_slider = new VolumeTrackSlider(vertical ? Qt::Vertical : Qt::Horizontal, m_stack);
    m_slider->setObjectName(QStringLiteral("volumeTrack"));
    stacked->addWidget(m_slider);
    stacked->setCurrentWidget(m_slider); // on top

    m_icon = new PlayerIconButton(iconPath(VolumeIcon::loud), kIconSize, m_settings.thumbColor, this);
    m_icon->setObjectName(QStringLiteral("volumeIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);

    if (vertical) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        m_stack->setFixedWidth(static_cast<int>(std::ceil(VolumeTrackSlider::kCardThickness)));
        m_stack->setFixedHeight(kVerticalLength);
        column->addWidget(m_stack, 0, Qt::AlignHCenter);
        column->addWidget(m_icon, 0, Qt::AlignHCenter);
    } else {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_stack, 1);
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }

    m_slider->setColors(m_settings.activeColor, m_settings.inactiveColor, m_settings.backgroundColor, m_settings.thumbColor);
    m_icon->installEventFilter(this);
    // The slider's hover serves only the fade, so a slider that is always shown needs no filter.
    // The icon keeps its own, as entering it also refreshes.
    if (!m_settings.isAlwaysShowVolume)
        m_slider->installEventFilter(this);
    connect(m_icon, &QAbstractButton::clicked, this, &ControlDesktopVolumeSlider::muteUnmute);
    // This signal comes from user actions and not from setValue, so refresh does not write a
    // rounded volume back to the target.
    connect(m_slider, &QAbstractSlider::actionTriggered, this, &ControlDesktopVolumeSlider::onSliderAction);

    // The first state is set without a fade. m_fadeTarget has to agree with it, because updateFade
    // compares against it to decide whether to run.
    m_fadeTarget = m_settings.isAlwaysShowVolume ? 1 : 0;
    m_fade.set(m_fadeTarget, [this](double v) { applyFade(v); });
    followAudioHandler();
    refresh();
}

// A volume of 0.5 is still quiet and 0.51 is loud; 0 or less is muted.
ControlDesktopVolumeSlider::VolumeIcon ControlDesktopVolumeSlider::iconFor(double volume)
{
    if (volume > 0.5)
        return VolumeIcon::loud;
    if (volume > 0)
        return VolumeIcon::quiet;
    return VolumeIcon::muted;
}

QString ControlDesktopVolumeSlider::iconPath(VolumeIcon icon)
{
    switch (icon) {
    case VolumeIcon::loud: return QStringLiteral("assets/images/ic_player/ic_volume_up.png");
    case VolumeIcon::quiet: return QStringLiteral("assets/images/ic_player/ic_volume_down.png");
    case VolumeIcon::muted: return QStringLiteral("assets/images/ic_player/ic_volume_off.png");
    }
    return {};
}

// The QPointers turn null when their object is destroyed, so the control then has no target and
// shows volume 0.
platform::IMediaPlayer *ControlDesktopVolumeSlider::targetPlayer() const
{
    if (m_settings.usePlayer)
        return m_player.data();
    return m_audioHandler ? &m_audioHandler->player() : nullptr;
}

double ControlDesktopVolumeSlider::volume() const
{
    const platform::IMediaPlayer *player = targetPlayer();
    return player ? player->volume() : 0.0;
}

// Null is accepted: the former handler is let go and nothing new is followed.
void ControlDesktopVolumeSlider::setAudioHandler(DesktopAudioHandler *handler)
{
    if (handler == m_audioHandler)
        return;
    m_audioHandler = handler;
    followAudioHandler();
    refresh();
}

void ControlDesktopVolumeSlider::followAudioHandler()
{
    // Without this a replaced handler would go on refreshing the control. On the first call the
    // connection is still empty and disconnecting it does nothing.
    disconnect(m_volumeFollowed);
    // Another player's volume changes only through this control.
    if (!m_settings.usePlayer && m_audioHandler)
        m_volumeFollowed = connect(m_audioHandler, &DesktopAudioHandler::volumeChanged, this, &ControlDesktopVolumeSlider::refresh);
}

void ControlDesktopVolumeSlider::setColors(const QColor &active, const QColor &inactive, const QColor &background, const QColor &thumb)
{
    m_slider->setColors(active, inactive, background, thumb);
    m_icon->setColor(thumb);
}

void ControlDesktopVolumeSlider::refresh()
{
    const double current = volume();
    // During a drag setValue would pull the thumb from under the mouse, so only the icon follows.
    // Otherwise a volume of 0.35 becomes 350.
    if (!m_slider->isSliderDown())
        m_slider->setValue(static_cast<int>(std::lround(current * VolumeTrackSlider::kSteps)));
    m_icon->setIconPath(iconPath(iconFor(current)));
}

void ControlDesktopVolumeSlider::muteUnmute()
{
    // On the engine player itself: a mute is never stored. The audio handler keeps the volume
    // before the mute for every control of it.
    if (!m_settings.usePlayer && m_audioHandler)
        m_audioHandler->muteUnmute();
    else if (m_settings.usePlayer && m_player)
        DesktopAudioHandler::muteUnmute(*m_player, m_volumeBeforeMute);
    // Needed for another player, whose change of volume sends no signal to this control.
    refresh();
}

void ControlDesktopVolumeSlider::onSliderAction()
{
    // The position and not the value: QAbstractSlider emits actionTriggered before it takes the
    // new position over as its value. Position 350 becomes 0.35.
    const double chosen = static_cast<double>(m_slider->sliderPosition()) / VolumeTrackSlider::kSteps;
    if (m_settings.usePlayer) {
        if (m_player)
            m_player->setVolume(chosen);
    } else if (m_audioHandler) {
        m_audioHandler->setVolume(chosen);
    }
    // Chosen from the volume read back, so without a target the icon stays muted whatever the
    // slider says.
    m_icon->setIconPath(iconPath(iconFor(volume())));
}

// Only watches, and the events still reach the icon and the slider. A slider that has faded out is
// hidden and gets no Enter, so it is the icon that brings it back.
bool ControlDesktopVolumeSlider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_icon || watched == m_slider) {
        if (event->type() == QEvent::Enter) {
            setHovering(true);
            refresh();
        } else if (event->type() == QEvent::Leave) {
            setHovering(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlDesktopVolumeSlider::setHovering(bool hovering)
{
    if (hovering == m_isHovering)
        return;
    m_isHovering = hovering;
    updateFade();
}

void ControlDesktopVolumeSlider::updateFade()
{
    const double target = (m_settings.isAlwaysShowVolume || m_isHovering) ? 1 : 0;
    // Compared with the target and not the present opacity, so a fade under way is not started
    // again towards the same end.
    if (target == m_fadeTarget)
        return;
    m_fadeTarget = target;
    m_fade.run(target, kFadeMs, [this](double v) { applyFade(v); }, {});
}

// The two opacities add up to 1: at 0.25 the slider has 0.25 and the hidden child 0.75.
void ControlDesktopVolumeSlider::applyFade(double value)
{
    // Whole or gone, a part draws without an effect: an effect would redraw the whole part
    // for every change inside it.
    const auto setOpacity = [](QWidget *widget, QPointer<QGraphicsOpacityEffect> &effect, double opacity) {
        if (!widget)
            return;
        if (opacity <= 0) {
            // This deletes the effect and so clears the QPointer; the next partial opacity makes a
            // new one. Hiding the widget also keeps it from taking mouse events meant for the one
            // below.
            widget->setGraphicsEffect(nullptr);
            widget->hide();
            return;
        }
        if (opacity >= 1) {
            widget->setGraphicsEffect(nullptr);
        } else {
            // One effect, owned by the widget, serves until the opacity reaches either end.
            if (!effect) {
                effect = new QGraphicsOpacityEffect(widget);
                widget->setGraphicsEffect(effect);
            }
            effect->setOpacity(opacity);
        }
        widget->show();
    };
    setOpacity(m_slider, m_sliderEffect, value);
    if (m_settings.hiddenChild && !m_settings.isAlwaysShowVolume)
        setOpacity(m_settings.hiddenChild, m_hiddenEffect, 1 - value);
}
