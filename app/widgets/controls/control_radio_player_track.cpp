/*
 * Turns the player's progress into pixels and the mouse back into steps. The radio_track functions
 * convert between values, fractions, steps and x positions, and both painting and mouse handling
 * go through them. RadioProgressTrack never sets its own value from the mouse: a press, move or
 * release only emits signals carrying a step, so whoever listens must seek and call setValue. A
 * drag ends exactly once, either in finishDrag or in abandonDrag, with m_dragging as the guard.
 * RadioSliderValueLabel is a separate bubble that has to be given its text before it is placed.
 */
#include "app/widgets/controls/control_radio_player_track.h"

#include "app/utils/rozizi_rounded_rect_slider_track_shape.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_radio_player_parts_p.h"
#include "app/widgets/controls/control_radio_player_track_p.h"

#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kReachableColor = RoziziTheme::color(ThemeColor::lineStrong);
const QColor kUnreachableColor = RoziziTheme::color(ThemeColor::lineLight);
const QColor kLiveEdgeColor = Qt::black;

RoziziThemeData::SliderTheme trackTheme(const QColor &active, const QColor &inactive)
{
    RoziziThemeData::SliderTheme theme;
    theme.trackHeight = RadioProgressTrack::kTrackHeight;
    // The bar keeps its colours when it takes no input: the progress is still shown.
    theme.activeTrackColor = theme.disabledActiveTrackColor = active;
    theme.inactiveTrackColor = theme.disabledInactiveTrackColor = inactive;
    theme.thumbColor = active;
    return theme;
}

} // namespace

namespace radio_track {

qreal positionForFraction(qreal fraction, qreal left, qreal right)
{
    // A track 200 wide runs from 7.5 to 192.5, so fraction 0.5 lands at 7.5 + 0.5 * 185 = 100.
    return left + std::clamp<qreal>(fraction, 0, 1) * (right - left);
}

int divisionForPosition(qreal x, qreal left, qreal right, int divisions)
{
    // A widget 15 pixels wide or less has no track length left; without this the division below
    // would be by zero or negative.
    if (right <= left)
        return 0;
    const qreal fraction = std::clamp<qreal>((x - left) / (right - left), 0, 1);
    return static_cast<int>(std::lround(fraction * divisions));
}

qint64 valueForDivision(int division, qint64 start, qint64 end, int divisions)
{
    const int step = std::clamp(division, 0, divisions);
    // Multiplying before dividing keeps the precision: step 7 of 0 to 1000 is 7000 / 120 = 58, and
    // divisionForValue rounds 58 (6.96) back to step 7. The last step gives end exactly. divisions
    // must be above 0.
    return start + (end - start) * step / divisions;
}

int divisionForValue(qint64 value, qint64 start, qint64 end, int divisions)
{
    return static_cast<int>(std::lround(fractionForValue(value, start, end) * divisions));
}

qreal fractionForValue(qint64 value, qint64 start, qint64 end)
{
    if (end <= start)
        return 0;
    // Both differences become floating point first, as an integer division would give 0 for
    // everything short of end.
    return std::clamp<qreal>(static_cast<qreal>(value - start) / static_cast<qreal>(end - start), 0, 1);
}

} // namespace radio_track

RadioProgressTrack::RadioProgressTrack(QWidget *parent)
    : QAbstractSlider(parent)
    , m_color(Qt::black)
{
    setOrientation(Qt::Horizontal);
    // QAbstractSlider bounds setValue to this range, so value() / kDivisions stays within 0 and 1.
    setRange(0, radio_track::kDivisions);
    // Seeking reopens streams: only a deliberate press and drag moves it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

qreal RadioProgressTrack::trackLeft() const
{
    // Half the live edge marker's width, 7.5, is kept free at both ends, so the marker fits the
    // widget at fractions 0 and 1. The thumb's radius of 6 fits in the same margin.
    return kLiveEdgeSize.width() / 2;
}

qreal RadioProgressTrack::trackRight() const
{
    return width() - kLiveEdgeSize.width() / 2;
}

QPointF RadioProgressTrack::thumbCenter() const
{
    return QPointF(radio_track::positionForFraction(static_cast<qreal>(value()) / radio_track::kDivisions, trackLeft(), trackRight()),
                   height() / 2.0);
}

void RadioProgressTrack::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

int RadioProgressTrack::reachableDevicePixel(qreal fraction, qreal ratio) const
{
    return static_cast<int>(std::lround(radio_track::positionForFraction(fraction, trackLeft(), trackRight()) * ratio));
}

void RadioProgressTrack::setReachableFraction(qreal fraction)
{
    fraction = std::clamp<qreal>(fraction, 0, 1);
    if (fraction == m_reachable)
        return;
    // Asked for on every tick of the player: the window's pixel ratio is looked up once.
    const qreal ratio = devicePixelRatioF();
    // Compares rounded pixels, not fractions. On a track 200 wide at ratio 1, going from 0.500 to
    // 0.502 stays on pixel 100 and needs no repaint, while 0.506 falls on 101. The fraction is
    // stored either way, so small advances add up.
    const bool moved = reachableDevicePixel(fraction, ratio) != reachableDevicePixel(m_reachable, ratio);
    m_reachable = fraction;
    if (moved)
        update();
}

QSize RadioProgressTrack::sizeHint() const
{
    return QSize(200, 20);
}

QSize RadioProgressTrack::minimumSizeHint() const
{
    return QSize(40, 14);
}

int RadioProgressTrack::divisionAt(qreal x) const
{
    return radio_track::divisionForPosition(x, trackLeft(), trackRight());
}

void RadioProgressTrack::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_dragging) {
        event->ignore();
        return;
    }
    // Set before any signal goes out, so a slot that asks isDragging() already gets true. A plain
    // click also passes through dragStarted, dragged and dragEnded.
    m_dragging = true;
    // Moves without a button reach the track only with tracking: they tell a lost release.
    setMouseTracking(true);
    m_lastDragDivision = divisionAt(event->position().x());
    setSliderDown(true);
    Q_EMIT pressed();
    Q_EMIT dragStarted(m_lastDragDivision);
    Q_EMIT dragged(m_lastDragDivision);
    event->accept();
}

void RadioProgressTrack::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // buttons() is the state of the held buttons; button() is always NoButton in a move event.
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: the listener has let go where the drag last was.
        finishDrag(m_lastDragDivision);
        return;
    }
    const int division = divisionAt(event->position().x());
    // On a track 200 wide a step covers about 1.5 pixels, so several moves can fall on the same
    // one; listeners hear of each change once.
    if (division == m_lastDragDivision)
        return;
    m_lastDragDivision = division;
    Q_EMIT dragged(division);
}

void RadioProgressTrack::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    // The release position decides, and it may be a step that no dragged signal reported.
    finishDrag(divisionAt(event->position().x()));
}

void RadioProgressTrack::finishDrag(int division)
{
    // Cleared before the signals below, so a slot that disables or hides the track in response
    // doesn't also trigger dragAbandoned.
    m_dragging = false;
    setMouseTracking(false);
    setSliderDown(false);
    Q_EMIT dragEnded(division);
}

void RadioProgressTrack::abandonDrag()
{
    // Disabling and then hiding the track both lead here; only the first one during a drag emits.
    if (!m_dragging)
        return;
    m_dragging = false;
    setMouseTracking(false);
    setSliderDown(false);
    Q_EMIT dragAbandoned();
}

void RadioProgressTrack::wheelEvent(QWheelEvent *event)
{
    // The base class would change the value on a wheel turn. Ignored, the event goes on to the
    // parent.
    event->ignore();
}

void RadioProgressTrack::changeEvent(QEvent *event)
{
    // The event comes for enabling as well as disabling, and isEnabled() already holds the new
    // state.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        abandonDrag();
    QAbstractSlider::changeEvent(event);
}

void RadioProgressTrack::hideEvent(QHideEvent *event)
{
    abandonDrag();
    QAbstractSlider::hideEvent(event);
}

void RadioProgressTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const RoziziRoundedRectSliderTrackShape shape;
    const qreal left = trackLeft();
    const QSizeF box(trackRight() - left, height());
    const qreal centreY = height() / 2.0;

    // Behind: what can be reached, up to the live edge.
    const qreal edgeX = radio_track::positionForFraction(m_reachable, left, trackRight());
    shape.paint(painter, QPointF(left, 0), 1, Qt::LeftToRight, QPointF(edgeX, centreY), box,
                trackTheme(kReachableColor, kUnreachableColor));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLiveEdgeColor);
    // Limits the radius to half the marker's height: min(5, 4) = 4, which makes its ends half
    // circles.
    const qreal edgeRadius = std::min(kLiveEdgeRadius, kLiveEdgeSize.height() / 2);
    painter.drawRoundedRect(QRectF(QPointF(edgeX - kLiveEdgeSize.width() / 2, centreY - kLiveEdgeSize.height() / 2), kLiveEdgeSize),
                            edgeRadius, edgeRadius);

    // In front: what has been played, the rest of its track left clear.
    const QPointF thumb = thumbCenter();
    shape.paint(painter, QPointF(left, 0), 1, Qt::LeftToRight, thumb, box, trackTheme(m_color, Qt::transparent));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(thumb, kThumbRadius, kThumbRadius);
}

RadioSliderValueLabel::RadioSliderValueLabel(QWidget *parent)
    : QWidget(parent)
    , m_color(Qt::black)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPixelFont(this, ThemeText::caption, true);
    // Hidden explicitly, so that showing the parent doesn't bring the bubble up before showAbove.
    hide();
}

void RadioSliderValueLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    const QFontMetrics metrics(font());
    // Leaves 8 pixels at each side and 5 above and below the text. The size changes but the
    // position doesn't, so showAbove must follow to centre the bubble again.
    resize(metrics.horizontalAdvance(m_text) + 16, metrics.height() + 10);
    update();
}

void RadioSliderValueLabel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void RadioSliderValueLabel::showAbove(QWidget *track, QPointF point)
{
    QWidget *host = track->window();
    // The window becomes the bubble's parent and owner, which keeps the bar from clipping it.
    // setParent hides a widget, hence the show() at the end.
    if (parentWidget() != host)
        setParent(host);
    const QPoint anchor = track->mapTo(host, point.toPoint());
    constexpr int kGap = 10;
    int x = anchor.x() - width() / 2;
    // A bubble 56 wide with its anchor at 390 in a window 400 wide would start at 362 and is moved
    // back to 344. The inner max keeps the upper bound from going below 0 when the bubble is wider
    // than the window.
    x = std::clamp(x, 0, std::max(0, host->width() - width()));
    const int y = std::max(0, anchor.y() - static_cast<int>(RadioProgressTrack::kThumbRadius) - kGap - height());
    move(x, y);
    raise();
    show();
}

void RadioSliderValueLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const QRectF box = QRectF(rect());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, m_text);
}
