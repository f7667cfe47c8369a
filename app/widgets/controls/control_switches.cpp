/*
 * Draws and runs two pill-shaped switches whose moving part glides on a shared decelerating value.
 * A tap changes the shown state first and then starts a coroutine that awaits the owner's
 * callback; the two-state switch may take a corrected value back, while the multi-state one just
 * reports its choice. The callback can outlast the widget, so both coroutines hold a guarded
 * pointer and check it before touching members again after the wait.
 */
#include "app/widgets/controls/control_switches.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_multi_state_switch.h"
#include "app/widgets/controls/widget_utils.h"
#include "toolkit/fire_and_forget.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace {

constexpr auto kSwitchTag = "TwoStateSwitch";
constexpr auto kMultiTag = "MultiStateSwitch";
const QColor kUnselectedLabel = RoziziTheme::color(ThemeColor::textSubtitle);

// Leaves the painter without a pen; TwoStateSwitch::paintEvent() relies on that to draw the knob
// without an outline.
void fillPill(QPainter &painter, const QRectF &rect, const QColor &color)
{
    const double radius = rect.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
}

} // namespace

// The easing is applied here to the stored progress: halfway from 0 to 1 the value already stands
// at 0.75.
double DeceleratingMotion::value() const
{
    static const QEasingCurve decelerate(QEasingCurve::OutQuad);
    return m_from + (m_to - m_from) * decelerate.valueForProgress(m_progress.value());
}

void DeceleratingMotion::jump(double value)
{
    m_from = m_to = value;
    m_progress.set(1.0, {});
}

void DeceleratingMotion::moveTo(double target, int durationMs, QWidget *owner)
{
    owner->update();
    if (!owner->isVisible()) {
        jump(target);
        return;
    }
    // Read the present value before the target and the progress change, as value() depends on
    // them: a knob turned back at 0.75 starts from 0.75 instead of leaping to an end.
    m_from = value();
    m_to = target;
    m_progress.set(0.0, {});
    QPointer<QWidget> repaint(owner);
    m_progress.run(1.0, durationMs, [repaint](double) {
        if (repaint)
            repaint->update();
    },
                   {});
}

TwoStateSwitch::TwoStateSwitch(bool value, OnChanged onChanged, QWidget *parent, Style style)
    : QAbstractButton(parent)
    , m_style(std::move(style))
    , m_onChanged(std::move(onChanged))
    , m_knob(value ? 1.0 : 0.0)
{
    setObjectName(QStringLiteral("twoStateSwitch"));
    setCheckable(true);
    setChecked(value);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void TwoStateSwitch::setValue(bool value)
{
    setChecked(value);
}

// The knob keeps the same margin at both ends as above and below. With the default 55 by 30 pill
// and a knob of 20 the margin is 5 and the left edge travels from 5 to 30.
QRectF TwoStateSwitch::knobRect(const Style &style, double position)
{
    const double margin = (style.height - style.knobSize) / 2.0;
    const double left = margin + (style.width - style.knobSize - 2 * margin) * std::clamp(position, 0.0, 1.0);
    return QRectF(left, margin, style.knobSize, style.knobSize);
}

QSize TwoStateSwitch::sizeHint() const
{
    return QSize(m_style.width, m_style.height);
}

void TwoStateSwitch::nextCheckState()
{
    setChecked(!isChecked());
    toolkit::fireAndForget(askCallback(isChecked()), QString::fromLatin1(kSwitchTag));
    // A click sets the state without checkStateSet(), whether the callback answered at once
    // or not: the knob follows here.
    moveKnob();
}

void TwoStateSwitch::checkStateSet()
{
    moveKnob();
}

void TwoStateSwitch::moveKnob()
{
    const double target = isChecked() ? 1.0 : 0.0;
    // Several steps of one click end here; comparing targets keeps a later call from restarting a
    // move under way.
    if (m_knob.target() != target)
        m_knob.moveTo(target, kMoveMs, this);
}

QCoro::Task<void> TwoStateSwitch::askCallback(bool value)
{
    if (!m_onChanged)
        co_return;
    QPointer<TwoStateSwitch> self(this);
    const OnChanged callback = m_onChanged; // outlives the switch while it runs
    auto asking = callback(value);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self)
        co_return;
    // setChecked() does not pass through nextCheckState(), so a corrected value does not ask the
    // callback again. A refused change from off to on answers false and the knob glides back.
    if (answer)
        setChecked(*answer);
    moveKnob();
}

void TwoStateSwitch::paintEvent(QPaintEvent *)
{
    const double position = m_knob.value();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillPill(painter, QRectF(0, 0, m_style.width, m_style.height), blendColors(m_style.offColor, m_style.onColor, position));
    painter.setBrush(m_style.knobColor);
    painter.drawEllipse(knobRect(m_style, position));
}

MultiStateSwitch::MultiStateSwitch(QStringList labels, OnChanged onChanged, int selectedIndex, QWidget *parent, Style style)
    : QWidget(parent)
    , m_labels(std::move(labels))
    , m_onChanged(std::move(onChanged))
    , m_selected(m_labels.isEmpty() ? 0 : std::clamp(selectedIndex, 0, int(m_labels.size()) - 1))
    , m_style(std::move(style))
    , m_totalWidth(totalWidthOf(m_labels))
    , m_thumb(m_selected)
{
    setObjectName(QStringLiteral("multiStateSwitch"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

// Counts characters instead of measuring text: labels of two and three characters give 38 + 53 =
// 91. Counting in UCS-4 makes a surrogate pair one character.
int MultiStateSwitch::totalWidthOf(const QStringList &labels)
{
    int width = 0;
    for (const QString &label : labels)
        width += int(label.toUcs4().size()) * 15 + 8;
    return width;
}

// Places run from -1 at the left to 1 at the right: three labels stand at -1, 0 and 1. A lone one
// is centred, which also avoids dividing by zero.
double MultiStateSwitch::alignmentOf(int index, int count)
{
    return count < 2 ? 0.0 : 2.0 / (count - 1) * index - 1.0;
}

// Takes the fractional position of the gliding thumb, unlike alignmentOf(). At a total width of
// 100, an inner margin of 2 and three labels, the thumb is 32 wide and position 1 puts its left
// edge at 34.
QRectF MultiStateSwitch::thumbRect(const Style &style, int totalWidth, int count, double position)
{
    if (count <= 0)
        return {};
    const double inner = totalWidth - 2.0 * style.innerHorizontal;
    const double width = inner / count;
    const double alignment = count < 2 ? 0.0 : 2.0 / (count - 1) * position - 1.0;
    const double top = (kControlHeight - style.height) / 2.0 + style.innerVertical;
    return QRectF(style.innerHorizontal + (alignment + 1.0) / 2.0 * (inner - width), top, width,
                  style.height - 2.0 * style.innerVertical);
}

// Boxes are as wide as their text and padding but placed by alignment, so they need not tile the
// width. Two texts of 30 in a width of 100 give boxes of 48 at 0 and 52; a tap in the gap between
// picks no label.
QList<QRectF> MultiStateSwitch::labelBoxes(int totalWidth, const QList<double> &textWidths)
{
    QList<QRectF> boxes;
    const int count = int(textWidths.size());
    for (int i = 0; i < count; ++i) {
        const double left = i == 0 ? 14 : 4;
        const double right = i == count - 1 ? 14 : 4;
        const double width = left + textWidths[i] + right;
        boxes.append(QRectF((alignmentOf(i, count) + 1.0) / 2.0 * (totalWidth - width), 0, width, kControlHeight));
    }
    return boxes;
}

std::optional<int> MultiStateSwitch::labelAt(const QList<QRectF> &boxes, QPointF point)
{
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i].contains(point))
            return i;
    }
    return std::nullopt;
}

void MultiStateSwitch::setSelectedIndex(int index)
{
    // Without labels the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (m_labels.isEmpty())
        return;
    m_selected = std::clamp(index, 0, int(m_labels.size()) - 1);
    m_thumb.moveTo(m_selected, kMoveMs, this);
}

QSize MultiStateSwitch::sizeHint() const
{
    return QSize(m_totalWidth, kControlHeight);
}

QFont MultiStateSwitch::labelFont() const
{
    QFont labelFont = font();
    labelFont.setPixelSize(m_style.labelSize);
    labelFont.setWeight(QFont::DemiBold);
    return labelFont;
}

QList<QRectF> MultiStateSwitch::boxes() const
{
    const QFontMetricsF metrics(labelFont());
    QList<double> widths;
    for (const QString &label : m_labels)
        widths.append(metrics.horizontalAdvance(label));
    return labelBoxes(m_totalWidth, widths);
}

void MultiStateSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pillTop = (kControlHeight - m_style.height) / 2.0;
    fillPill(painter, QRectF(0, pillTop, m_totalWidth, m_style.height), m_style.backgroundColor);
    const QRectF thumb = thumbRect(m_style, m_totalWidth, int(m_labels.size()), m_thumb.value());
    if (!thumb.isEmpty())
        fillPill(painter, thumb, m_style.selectedColor);

    painter.setFont(labelFont());
    const QList<QRectF> labelBoxes = boxes();
    for (int i = 0; i < labelBoxes.size(); ++i) {
        // The same paddings as in labelBoxes(), taken off again to leave the text's own width;
        // change both together.
        const double left = i == 0 ? 14 : 4;
        const double right = i == labelBoxes.size() - 1 ? 14 : 4;
        // The label on the pill's middle line.
        const QRectF text = labelBoxes[i].adjusted(left, pillTop, -right, -pillTop);
        painter.setPen(i == m_selected ? QColor(Qt::white) : kUnselectedLabel);
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, m_labels[i]);
    }
}

void MultiStateSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<int> index = labelAt(boxes(), event->position()))
        toolkit::fireAndForget(select(*index), QString::fromLatin1(kMultiTag));
}

// The choice is shown before the callback runs, and the callback is told the index even when it
// was already selected.
QCoro::Task<void> MultiStateSwitch::select(int index)
{
    // A label that appears twice selects its first place.
    setSelectedIndex(int(m_labels.indexOf(m_labels[index])));
    if (!m_onChanged)
        co_return;
    QPointer<MultiStateSwitch> self(this);
    // A copy keeps the callable and its captures alive if the switch is destroyed during the wait.
    const OnChanged callback = m_onChanged;
    auto reporting = callback(m_selected);
    co_await std::move(reporting);
    if (self)
        self->update();
}
