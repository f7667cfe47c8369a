/*
 * Draws a row of tabs with a raised round button among them. The bar paints only the white ground
 * and its edge; each tab is a child button painting its own icon and label, and a masked disc
 * inside the on-air tab paints the colour cycle. A click only calls the binding's switchRoute; the
 * highlight moves when the binding's notifier leads to refresh, which reads the index back. Static
 * functions of the size give the geometry for painting and placement, and tabAt decides which tab
 * a point belongs to. While the bar is shown, a frame clock repaints the disc.
 */
#include "app/widgets/controls/control_bottom_navigation_bar.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "platform/frame_clock.h"
#include "platform/platform_services.h"
#include "toolkit/change_notifier.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

struct TabItem
{
    const char *label; // UTF-8
    const char *icon;
};

// The position in this table is the tab's index, the number handed to switchRoute and compared
// with the current index. The icon at kOnAirTab is drawn by the disc, since that tab paints
// nothing itself.
const TabItem kItems[ControlBottomNavigationBar::kTabCount] = {
    {"이벤트", "assets/images/ic_bottomNavigationBar/ic_event.png"},
    {"편성표", "assets/images/ic_bottomNavigationBar/ic_program.png"},
    {"", "assets/images/ic_appBar/ic_ci.png"},
    {"MY", "assets/images/ic_bottomNavigationBar/ic_my.png"},
    {"전체", "assets/images/ic_bottomNavigationBar/ic_menu.png"},
};

constexpr int kIconTop = 7;
constexpr int kLabelGap = 2;
constexpr int kLogoWidth = 30;
const QColor kBarGround(Qt::white);
// How far the on-air disc reaches beyond the circle: room for its smoothed edge, and still
// inside the white bump.
constexpr int kDiscMargin = 2;
const QColor kSelected(Qt::black);
const QColor kUnselected = RoziziTheme::color(ThemeColor::black38);

QRectF widthScaled(const QImage &image, double width, QPointF topCentre)
{
    const QSizeF natural = image.deviceIndependentSize();
    // An image of 48 × 24 at a width of 30 becomes 15 high. A null image has no width and gets
    // height 0 instead of a division by zero.
    const double height = natural.width() > 0 ? width * natural.height() / natural.width() : 0;
    return QRectF(topCentre.x() - width / 2, topCentre.y(), width, height);
}

// The on-air circle and its white logo on a disc of the bump's white. The disc paints every
// pixel it owns and is shaped by its mask, so a step of the colour cycle draws the disc alone
// and nothing that lies under it. Presses go to the tab beneath.
class OnAirDisc final : public QWidget
{
public:
    OnAirDisc(ControlBottomNavigationBar *bar, QWidget *parent)
        : QWidget(parent)
        , m_bar(bar)
    {
        setObjectName(QStringLiteral("bottomOnAirDisc"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = devicePixelRatioF();
        if (m_ratio != ratio) {
            m_ratio = ratio;
            m_logo = tintedImage(assetImage(QString::fromLatin1(kItems[ControlBottomNavigationBar::kOnAirTab].icon), m_ratio), Qt::white);
        }
        // circleRect answers in the bar's coordinates. Taking away the disc's own offset in the
        // bar brings the circle into the disc's, and keeps the half pixel an odd bar width gives.
        const QRectF circle = ControlBottomNavigationBar::circleRect(m_bar->width()).translated(-mapTo(m_bar, QPoint(0, 0)));
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        // The kept pictures all depend on these three values, so a change in one of them empties
        // the whole set.
        if (m_circle != circle || m_pixels != pixels || m_drawnRatio != ratio) {
            m_circle = circle;
            m_pixels = pixels;
            m_drawnRatio = ratio;
            m_steps.fill(QImage());
        }
        // The cycle has few steps: each is drawn once (the smoothed circle and the scaled logo
        // are the costly part) and then only laid down.
        const int step = m_bar->onAirStep();
        // The index is not checked, so kCycleSteps must be greater than the highest step onAirStep
        // can give, (kCycleMs - 1) / kCycleFrameMs.
        QImage &picture = m_steps[std::size_t(step)];
        if (picture.isNull()) {
            picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            QPainter drawing(&picture);
            drawing.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            // A new QImage has undefined contents, and the opaque attribute promises that every
            // pixel is painted, so the ground is laid over the whole of it first.
            drawing.fillRect(rect(), kBarGround);
            drawing.setPen(Qt::NoPen);
            // The colour comes from the step and not from the exact time, so the kept picture
            // matches what onAirColor reports for that step.
            drawing.setBrush(ControlBottomNavigationBar::onAirColorAt(qint64(step) * ControlBottomNavigationBar::kCycleFrameMs));
            drawing.drawEllipse(circle);
            if (!m_logo.isNull()) {
                // The logo's height is known only after scaling, so it is placed at the top first
                // and then moved to the circle's centre.
                QRectF logo = widthScaled(m_logo, kLogoWidth, QPointF(circle.center().x(), 0));
                logo.moveCenter(circle.center());
                drawing.drawImage(logo, m_logo);
            }
        }
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
    }

private:
    ControlBottomNavigationBar *m_bar;
    qreal m_ratio = 0.0;
    QImage m_logo;
    std::array<QImage, ControlBottomNavigationBar::kCycleSteps> m_steps;
    QRectF m_circle;
    QSize m_pixels;
    qreal m_drawnRatio = 0.0;
};

// One tab. Its picture is loaded at the first paint and again when the pixel ratio changes;
// a missing picture leaves its place empty. The on-air tab's circle is a disc of its own.
class BottomTab final : public QAbstractButton
{
public:
    BottomTab(ControlBottomNavigationBar *bar, int index)
        : QAbstractButton(bar)
        , m_bar(bar)
        , m_index(index)
    {
        setObjectName(QStringLiteral("bottomTab%1").arg(index));
        setText(QString::fromUtf8(kItems[index].label));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool hitButton(const QPoint &pos) const override
    {
        // The on-air tab's rectangle reaches up to the top of the bar, but beside the round bump
        // nothing may be pressed. Asking tabAt in the bar's coordinates leaves those corners out.
        return ControlBottomNavigationBar::tabAt(m_bar->size(), mapToParent(pos)) == m_index;
    }

    void paintEvent(QPaintEvent *) override
    {
        if (m_index == ControlBottomNavigationBar::kOnAirTab)
            return;
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        loadPictures();
        const bool selected = m_bar->currentIndex() == m_index;
        const QImage &icon = selected ? m_picture : m_dimmed;
        if (!icon.isNull())
            painter.drawImage(widthScaled(icon, ControlBottomNavigationBar::kIconWidth, QPointF(width() / 2.0, kIconTop)), icon);
        QFont labelFont = font();
        labelFont.setPixelSize(ControlBottomNavigationBar::kLabelSize);
        painter.setFont(labelFont);
        painter.setPen(selected ? kSelected : kUnselected);
        // The icon's width stands in for its height here, so the label sits right below a square
        // icon; a taller one would run into it.
        const int labelTop = kIconTop + ControlBottomNavigationBar::kIconWidth + kLabelGap;
        painter.drawText(QRect(0, labelTop, width(), height() - labelTop), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         text());
    }

private:
    void loadPictures()
    {
        if (m_ratio == devicePixelRatioF())
            return;
        // The ratio is noted whether or not the picture loads, so a missing asset is not looked
        // for again on every paint.
        m_ratio = devicePixelRatioF();
        const QImage picture = assetImage(QString::fromLatin1(kItems[m_index].icon), m_ratio);
        m_picture = tintedImage(picture, kSelected);
        m_dimmed = tintedImage(picture, kUnselected);
    }

    ControlBottomNavigationBar *m_bar;
    int m_index;
    qreal m_ratio = 0.0;
    QImage m_picture; // selected
    QImage m_dimmed;
};

} // namespace

// The order is the order of the cycle; the last colour blends back into the first.
const std::array<QColor, 4> ControlBottomNavigationBar::kCycleColors = {
    RoziziTheme::color(ThemeColor::onAirBlue),
    RoziziTheme::color(ThemeColor::onAirGreen),
    RoziziTheme::color(ThemeColor::onAirPink),
    RoziziTheme::color(ThemeColor::onAirOrange),
};

ControlBottomNavigationBar::ControlBottomNavigationBar(Binding binding, QWidget *parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
{
    setObjectName(QStringLiteral("bottomNavigationBar"));
    for (int i = 0; i < kTabCount; ++i) {
        auto *tab = new BottomTab(this, i);
        // The click does not touch m_index, so a route change that is refused leaves the highlight
        // where it was.
        connect(tab, &QAbstractButton::clicked, this, [this, i] {
            if (m_binding.switchRoute)
                m_binding.switchRoute(this, i);
        });
        m_tabs.append(tab);
    }
    // As a child of the on-air tab the disc moves along with it, so the tabs have to exist first.
    // placeTabs in turn needs the disc.
    m_disc = new OnAirDisc(this, m_tabs[kOnAirTab]);
    if (m_binding.notifier)
        connect(m_binding.notifier, &toolkit::ChangeNotifier::changed, this, &ControlBottomNavigationBar::refresh);
    // The notifier reports only later changes, so the starting index is read here. Each part of
    // the binding may be left out; without currentIndex the highlight stays on the initial tab.
    if (m_binding.currentIndex)
        m_index = std::clamp(m_binding.currentIndex(), 0, kTabCount - 1);
    setFixedHeight(kRaise + kBarHeight);
    placeTabs();
}

void ControlBottomNavigationBar::refresh()
{
    if (!m_binding.currentIndex)
        return;
    const int index = std::clamp(m_binding.currentIndex(), 0, kTabCount - 1);
    // The notifier may fire for other changes too; only a new index repaints, and then just the
    // two tabs concerned.
    if (index == m_index)
        return;
    const int before = std::exchange(m_index, index);
    m_tabs[before]->update();
    m_tabs[index]->update();
}

QAbstractButton *ControlBottomNavigationBar::tab(int index) const
{
    // An index outside the list gives null.
    return m_tabs.value(index);
}

QColor ControlBottomNavigationBar::onAirColor() const
{
    return onAirColorAt(qint64(onAirStep()) * kCycleFrameMs);
}

int ControlBottomNavigationBar::onAirStep() const
{
    // Before the first show there is no start time and the cycle stands at step 0.
    const qint64 elapsed = m_cycleStart ? platform::clock().monotonicMsecs() - *m_cycleStart : 0;
    // The doubled remainder keeps the result from 0 up even for a negative time: -1 ms counts as
    // the last millisecond of the cycle, not as a negative index.
    return int(((elapsed % kCycleMs + kCycleMs) % kCycleMs) / kCycleFrameMs);
}

QColor ControlBottomNavigationBar::onAirColorAt(qint64 elapsedMs)
{
    // The cycle is split evenly among the colours. One and a half parts in, from is 1 and t is
    // 0.5, midway between the second and third colours. kCycleMs must divide evenly by the number
    // of colours, or the remainder would give an index past the last one.
    const qint64 step = kCycleMs / qint64(kCycleColors.size());
    const qint64 inCycle = ((elapsedMs % kCycleMs) + kCycleMs) % kCycleMs;
    const auto from = std::size_t(inCycle / step);
    const double t = double(inCycle % step) / double(step);
    return blendColors(kCycleColors[from], kCycleColors[(from + 1) % kCycleColors.size()], t);
}

QRectF ControlBottomNavigationBar::bumpRect(int width)
{
    return QRectF(width / 2.0 - kBumpRadius, 0, 2.0 * kBumpRadius, 2.0 * kBumpRadius);
}

QRectF ControlBottomNavigationBar::circleRect(int width)
{
    // Sharing the bump's centre leaves a white rim of equal width all round the circle.
    const QPointF centre = bumpRect(width).center();
    return QRectF(centre.x() - kCircleDiameter / 2.0, centre.y() - kCircleDiameter / 2.0, kCircleDiameter, kCircleDiameter);
}

QRect ControlBottomNavigationBar::tabRect(QSize size, int index)
{
    // Multiplying before dividing spreads the odd pixels, and each tab ends where the next begins,
    // with no gap. A width of 402 with five tabs gives the edges 0, 80, 160, 241, 321 and 402.
    const int left = size.width() * index / kTabCount;
    const int right = size.width() * (index + 1) / kTabCount;
    const int top = index == kOnAirTab ? 0 : kRaise;
    return QRect(left, top, right - left, size.height() - top);
}

std::optional<int> ControlBottomNavigationBar::tabAt(QSize size, QPointF point)
{
    // This also turns away every point when the width is 0, before the division below.
    if (point.x() < 0 || point.y() < 0 || point.x() >= size.width() || point.y() >= size.height())
        return std::nullopt;
    // Above the bar proper only the bump's disc counts, its rim included. From kRaise down the
    // column alone decides, even inside the bump.
    if (point.y() < kRaise) {
        const QRectF bump = bumpRect(size.width());
        const QPointF d = point - bump.center();
        return d.x() * d.x() + d.y() * d.y() <= kBumpRadius * kBumpRadius ? std::optional<int>(kOnAirTab) : std::nullopt;
    }
    // At a width of 402 with five tabs, x = 200 gives 2.48 and so tab 2.
    return std::clamp(int(point.x() * kTabCount / size.width()), 0, kTabCount - 1);
}

QSize ControlBottomNavigationBar::sizeHint() const
{
    return QSize(QWIDGETSIZE_MAX, kRaise + kBarHeight);
}

void ControlBottomNavigationBar::placeTabs()
{
    for (int i = 0; i < kTabCount; ++i)
        m_tabs[i]->setGeometry(tabRect(size(), i));
    const QRectF disc = circleRect(width()).adjusted(-kDiscMargin, -kDiscMargin, kDiscMargin, kDiscMargin);
    // The tab's position is read here, so the tabs must be placed first. The rectangle is widened
    // outwards to whole pixels, so a circle at a half pixel is not cut.
    m_disc->setGeometry(disc.translated(-m_tabs[kOnAirTab]->pos()).toAlignedRect());
    // The mask follows the disc's rectangle and has to be set again after each change of geometry.
    m_disc->setMask(QRegion(m_disc->rect(), QRegion::Ellipse));
}

void ControlBottomNavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTabs();
}

void ControlBottomNavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRect(QRectF(0, kRaise, width(), kBarHeight));
    QPainterPath bump;
    bump.addEllipse(bumpRect(width()));
    // United into one shape, the stroke below follows only the outer contour and draws no line
    // where the bump crosses the bar.
    outline = outline.united(bump);
    // Beside the bump the bar is transparent. A faint edge along the top stands for a shadow.
    painter.fillPath(outline, kBarGround);
    // Keeps the stroke to the top edge and the bump; the sides below and the bottom get none.
    painter.setClipRect(QRectF(0, 0, width(), kRaise + 1.0));
    painter.strokePath(outline, QPen(RoziziTheme::color(ThemeColor::black9), 1.0));
}

void ControlBottomNavigationBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set at the first show only, so hiding and showing the bar again does not restart the cycle.
    if (!m_cycleStart)
        m_cycleStart = platform::clock().monotonicMsecs();
    // On the shared frame clock: when the subtitle scrolls too, a colour step lands in one of
    // its frames instead of drawing a frame of its own.
    m_frames = platform::FrameClock::every(kCycleFrameMs, [this] { onFrame(); });
}

void ControlBottomNavigationBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The colour is worked out from the clock and not from counted frames, so nothing has to be
    // caught up after a pause.
    m_frames.cancel();
}

void ControlBottomNavigationBar::onFrame()
{
    // Only the circle changes colour.
    m_disc->update();
}
