/*
 * Paints the small pieces of the player bar by hand: a play button that cross-fades to pause, a
 * record button with a blinking dot, a title that shrinks to fit, and a picture. The play, record
 * and title setters ignore an unchanged value, store a new one and ask for a repaint; the paint
 * methods then draw from the stored state. The blink is computed from the monotonic clock, so its
 * timer only requests repaints and a late tick causes no drift. The picture instead swaps in a new
 * child view for each new path.
 */
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/control_radio_player_parts_p.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/platform_services.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kDisabledGrey = QColor::fromRgba(RoziziTheme::grey);

void drawCentred(QPainter &painter, const QPixmap &pixmap, QPointF centre)
{
    if (pixmap.isNull())
        return;
    // The logical size is used because a pixmap made for a 2x screen has twice as many pixels as
    // the space it takes up.
    const QSizeF size = pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF(centre.x() - size.width() / 2, centre.y() - size.height() / 2), pixmap);
}

qint64 nowMs()
{
    return platform::clock().monotonicMsecs();
}

} // namespace

void setPixelFont(QWidget *widget, ThemeText style, bool bold)
{
    // Starts from the widget's current font, so only its pixel size and weight change.
    QFont font = widget->font();
    font.setPixelSize(RoziziTheme::textStyle(style).pixelSize);
    font.setBold(bold);
    widget->setFont(font);
}

// ---- RadioPlayButton ----

const QString RadioPlayButton::kPlayIcon = QStringLiteral("assets/images/ic_player/ic_play.png");
const QString RadioPlayButton::kPauseIcon = QStringLiteral("assets/images/ic_player/ic_pause.png");

RadioPlayButton::RadioPlayButton(int diameter, QWidget *parent)
    : QAbstractButton(parent)
    , m_diameter(diameter)
    , m_color(Qt::black)
{
    setObjectName(QStringLiteral("radioPlayerPlay"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(diameter, diameter);
}

QSize RadioPlayButton::sizeHint() const
{
    return QSize(m_diameter, m_diameter);
}

void RadioPlayButton::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void RadioPlayButton::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    // m_playing flips at once, while the symbol moves towards 1 (pause) or 0 (play) and repaints
    // on the way.
    m_symbol.run(playing ? 1 : 0, kAnimationMs, [this](double) { update(); }, {});
}

void RadioPlayButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The pen straddles the outline, so one border width is taken off to keep the stroke inside:
    // with a 2 px border, 40 leaves a circle of 38.
    const qreal diameter = std::min<qreal>(m_diameter, std::min(width(), height())) - kBorderWidth;
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(QPen(m_color, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);

    const int iconSize = std::max(1, static_cast<int>(std::lround(diameter * 0.6)));
    const qreal ratio = devicePixelRatioF();
    const double value = m_symbol.value();
    // At 0.25 the play icon is drawn at 0.75 opacity and the pause icon at 0.25; at either end
    // only one is drawn.
    if (value < 1) {
        painter.setOpacity(1 - value);
        drawCentred(painter, m_playIcon.get(kPlayIcon, iconSize, ratio, m_color), centre);
    }
    if (value > 0) {
        painter.setOpacity(value);
        drawCentred(painter, m_pauseIcon.get(kPauseIcon, iconSize, ratio, m_color), centre);
    }
}

// ---- RadioRecordButton ----

const QString RadioRecordButton::kRingIcon = QStringLiteral("assets/images/ic_player/ic_record_ring.png");
const QString RadioRecordButton::kDotIcon = QStringLiteral("assets/images/ic_player/ic_record_dot.png");

RadioRecordButton::RadioRecordButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_createdMs(nowMs())
{
    setObjectName(QStringLiteral("radioPlayerRecord"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSize, kSize);
}

QSize RadioRecordButton::sizeHint() const
{
    return QSize(kSize, kSize);
}

qreal RadioRecordButton::blinkOpacity(qint64 elapsedMs)
{
    // A triangle wave: opacity climbs from 0 to 1 in kBlinkMs and falls back in the next. The
    // second modulo keeps the phase non-negative for a negative time. If kBlinkMs were 500, 1250
    // ms would give phase 250 and opacity 0.5.
    const qint64 phase = ((elapsedMs % (2 * kBlinkMs)) + 2 * kBlinkMs) % (2 * kBlinkMs);
    return phase <= kBlinkMs ? static_cast<qreal>(phase) / kBlinkMs : static_cast<qreal>(2 * kBlinkMs - phase) / kBlinkMs;
}

qreal RadioRecordButton::dotOpacity() const
{
    // The phase counts from construction, not from the start of recording; when not recording, the
    // dot is solid.
    return m_recording ? blinkOpacity(nowMs() - m_createdMs) : 1.0;
}

void RadioRecordButton::setRecording(bool recording)
{
    if (recording == m_recording)
        return;
    m_recording = recording;
    updateBlinking();
    update(dotRect());
}

void RadioRecordButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    updateBlinking();
}

void RadioRecordButton::hideEvent(QHideEvent *event)
{
    m_frames.cancel();
    QAbstractButton::hideEvent(event);
}

void RadioRecordButton::updateBlinking()
{
    // Called on show as well as on a state change, so recording that begins while the button is
    // hidden starts blinking once it appears.
    if (!m_recording || !isVisible()) {
        m_frames.cancel();
        return;
    }
    if (m_frames.isActive())
        return;
    m_frames = platform::scheduler().periodic(
        kFrameMs,
        [this] {
            // Rounded exactly as in paintEvent, which stores the alpha it drew, so a tick that
            // would look the same repaints nothing.
            const int alpha = static_cast<int>(std::lround(dotOpacity() * 255));
            if (alpha != m_shownAlpha)
                update(dotRect());
        },
        this);
}

QRect RadioRecordButton::dotRect() const
{
    const QPoint centre = rect().center();
    // The integer centre can lie half a pixel or more before the one used for painting, so the
    // extra margin keeps the whole dot inside the repainted area.
    return QRect(centre.x() - kDotSize / 2 - 1, centre.y() - kDotSize / 2 - 1, kDotSize + 3, kDotSize + 3);
}

void RadioRecordButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // Disabled: every painted pixel in flat grey, the shapes kept.
    const QColor mask = isEnabled() ? QColor() : kDisabledGrey;
    const QPointF centre = QRectF(rect()).center();
    drawCentred(painter, m_ringIcon.get(kRingIcon, kRingSize, ratio, mask), centre);
    const qreal opacity = dotOpacity();
    m_shownAlpha = static_cast<int>(std::lround(opacity * 255));
    painter.setOpacity(opacity);
    drawCentred(painter, m_dotIcon.get(kDotIcon, kDotSize, ratio, mask), centre);
}

// ---- RadioTitleLabel ----

RadioTitleLabel::RadioTitleLabel(QWidget *parent)
    : QWidget(parent)
{
    setPixelFont(this, ThemeText::title, true);
}

void RadioTitleLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

qreal RadioTitleLabel::scaleFor(qreal boxWidth) const
{
    const qreal natural = QFontMetricsF(font()).horizontalAdvance(m_text);
    // Text is only ever shrunk: 300 px in a 200 px box gives 2/3. The zero check also avoids
    // dividing by the width of an empty text.
    if (natural <= boxWidth || natural <= 0)
        return 1;
    return std::max<qreal>(0, boxWidth) / natural;
}

QSize RadioTitleLabel::sizeHint() const
{
    return QSize(200, QFontMetrics(font()).height());
}

QSize RadioTitleLabel::minimumSizeHint() const
{
    // A zero minimum width lets a layout squeeze the title, which then scales down.
    return QSize(0, QFontMetrics(font()).height());
}

void RadioTitleLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    const qreal scale = scaleFor(width());
    const QFontMetricsF metrics(font());
    const qreal textHeight = metrics.height() * scale;
    // Moved before scaling, so the offset is in widget pixels: a height of 30 with 24 px text at
    // scale 0.5 gives 9.
    painter.translate(0, (height() - textHeight) / 2);
    painter.scale(scale, scale);
    painter.drawText(QRectF(0, 0, metrics.horizontalAdvance(m_text) + 1, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

// ---- RadioThumbnail ----

RadioThumbnail::RadioThumbnail(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kSize, kSize);
}

RoziziImageView *RadioThumbnail::view() const
{
    return m_view;
}

void RadioThumbnail::setPath(const QString &path)
{
    // Testing m_view lets the first call build a view even if the path equals the stored one.
    if (path == m_path && m_view)
        return;
    m_path = path;
    // Deleted at once, so a pointer taken earlier from view() must not be used after the path
    // changes.
    delete m_view;
    m_view = new RoziziImageView(RoziziImageView::Options{.path = path, .fit = BoxFit::cover, .width = kSize, .height = kSize, .cornerRadius = kRadius}, this);
    m_view->setGeometry(rect());
    // Qt does not show a child added to an already visible parent by itself.
    m_view->show();
}
