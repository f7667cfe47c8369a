/*
 * Builds an endless wheel of values turned by dragging, by the mouse wheel and by keys, and a time
 * picker made of two such wheels. Turning ends in one function that moves the pixel offset and
 * walks the index row by row, emitting a signal for each row passed. The offset keeps counting
 * over whole turns, while the index is taken around the list. The time picker reads the two
 * indices as hour and minute and passes their signals on.
 */
#include "app/widgets/controls/control_wheel_picker.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_time_wheel_picker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWheelNotch = 120;

// The C++ remainder keeps the sign of the dividend, so -1 of 24 gives -1 and is brought up to 23.
int wrapped(int index, int count)
{
    if (count <= 0)
        return 0;
    const int r = index % count;
    return r < 0 ? r + count : r;
}

QStringList numbers(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return out;
}

} // namespace

ControlWheelPicker::ControlWheelPicker(QStringList values, QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
{
    setFocusPolicy(Qt::WheelFocus);
    setCursor(Qt::OpenHandCursor);
    setMinimumWidth(60);
}

int ControlWheelPicker::indexAt(double offset, int itemHeight, int count)
{
    if (count <= 0 || itemHeight <= 0)
        return 0;
    return wrapped(static_cast<int>(std::lround(offset / itemHeight)), count);
}

void ControlWheelPicker::setCurrentIndex(int index)
{
    const int count = static_cast<int>(m_values.size());
    if (count == 0)
        return;
    // The shorter way round to the index.
    int delta = wrapped(index - m_index, count);
    // With 24 values, going from 23 to 1 gives 2, forwards; from 1 to 23 gives 22, which becomes
    // -2. Exactly half way round stays forwards.
    if (delta > count / 2)
        delta -= count;
    // A drag under way would pull the wheel back towards the pressed offset at its next move.
    m_dragging = false;
    setOffset(static_cast<double>(std::lround(m_offset / kItemHeight) + delta) * kItemHeight);
}

void ControlWheelPicker::step(int steps)
{
    m_dragging = false;
    setOffset(static_cast<double>(std::lround(m_offset / kItemHeight) + steps) * kItemHeight);
}

// Keeps m_index on the row nearest to m_offset. From 30 to 100 pixels that row goes from 1 to 3,
// so two values are reported; a movement within one row reports none.
void ControlWheelPicker::setOffset(double offset)
{
    const int count = static_cast<int>(m_values.size());
    if (count == 0)
        return;
    // Every value between the old and the new place passes the middle, in the direction of
    // travel. The offset is not taken around: the rows it passes are counted from it.
    const long steps = std::lround(offset / kItemHeight) - std::lround(m_offset / kItemHeight);
    m_offset = offset;
    update();
    const int direction = steps < 0 ? -1 : 1;
    for (long i = 0; i < std::labs(steps); ++i) {
        m_index = wrapped(m_index + direction, count);
        Q_EMIT valueChanged(m_index);
    }
}

QSize ControlWheelPicker::sizeHint() const
{
    return QSize(80, 140);
}

void ControlWheelPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = static_cast<int>(m_values.size());
    const double middle = height() / 2.0;
    const QRectF band(0, middle - kItemHeight / 2.0, width(), kItemHeight);
    painter.setPen(QPen(RoziziTheme::color(ThemeColor::black16), 1));
    painter.drawLine(band.topLeft(), band.topRight());
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    if (count == 0)
        return;

    QFont font = this->font();
    font = RoziziTheme::font(ThemeText::headline, font);
    painter.setFont(font);
    // Spare rows beyond both edges cover those partly in view. At a height of 140 and offset 0,
    // rows -4 to 4 are drawn, the negative ones taken from the end of the list.
    const int first = static_cast<int>(std::floor((m_offset - middle) / kItemHeight)) - 1;
    const int last = static_cast<int>(std::ceil((m_offset + middle) / kItemHeight)) + 1;
    for (int i = first; i <= last; ++i) {
        const double centre = middle + i * kItemHeight - m_offset;
        // At a height of 140 the row next to the middle one is 34 / 104 away, about 0.33, and
        // drawn at 0.67 opacity.
        const double distance = std::abs(centre - middle) / (middle + kItemHeight);
        painter.setPen(RoziziTheme::color(ThemeColor::text));
        painter.setOpacity(std::clamp(1.0 - distance, 0.15, 1.0));
        const QRectF row(0, centre - kItemHeight / 2.0, width(), kItemHeight);
        painter.drawText(row, Qt::AlignCenter, m_values.at(wrapped(i, count)));
    }
}

void ControlWheelPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_pressY = event->position().y();
    m_pressOffset = m_offset;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void ControlWheelPicker::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    // A release lost outside the window ends the drag at the next move.
    if (!(event->buttons() & Qt::LeftButton)) {
        endDrag();
        return;
    }
    // Dragging down brings the earlier values into the middle.
    setOffset(m_pressOffset - (event->position().y() - m_pressY));
    event->accept();
}

void ControlWheelPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseReleaseEvent(event);
    endDrag();
    event->accept();
}

// The index already follows the drag, so the turn asked for is zero rows: the offset is rounded to
// a whole row and no value is reported.
void ControlWheelPicker::endDrag()
{
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    setCurrentIndex(m_index); // snaps onto the value in the middle
}

void ControlWheelPicker::wheelEvent(QWheelEvent *event)
{
    // Fine devices send parts of a notch, so the remainder is kept for the next event. Three
    // deltas of 50 make 150: one step, with 30 left over.
    m_wheelAccumulated += event->angleDelta().y();
    const int steps = m_wheelAccumulated / kWheelNotch;
    if (steps != 0) {
        m_wheelAccumulated -= steps * kWheelNotch;
        step(-steps); // rolling away from oneself shows the earlier values
    }
    event->accept();
}

void ControlWheelPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        step(-1);
    else if (event->key() == Qt::Key_Down)
        step(1);
    else
        return QWidget::keyPressEvent(event);
    event->accept();
}

void ControlWheelPicker::changeEvent(QEvent *event)
{
    // A disabled widget gets no more mouse input, so the release would not arrive and the wheel
    // would rest between two rows.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_dragging)
        endDrag();
    QWidget::changeEvent(event);
}

ControlTimeWheelPicker::ControlTimeWheelPicker(QTime initial, QWidget *parent)
    : QWidget(parent)
    , m_hours(new ControlWheelPicker(numbers(24)))
    , m_minutes(new ControlWheelPicker(numbers(60)))
{
    m_hours->setObjectName(QStringLiteral("hourWheel"));
    m_minutes->setObjectName(QStringLiteral("minuteWheel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(m_hours);
    auto *colon = new QLabel(QStringLiteral(":"));
    colon->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @headline; }"));
    layout->addWidget(colon);
    layout->addWidget(m_minutes);
    layout->addStretch(1);
    // Set before the signals are connected, and with them blocked, so the initial time is not
    // reported.
    setTime(initial);
    const auto report = [this] { Q_EMIT timeChanged(time()); };
    connect(m_hours, &ControlWheelPicker::valueChanged, this, report);
    connect(m_minutes, &ControlWheelPicker::valueChanged, this, report);
}

// The wheels are independent: the minutes going round from 59 to 00 leave the hour as it is.
QTime ControlTimeWheelPicker::time() const
{
    return QTime(m_hours->currentIndex(), m_minutes->currentIndex());
}

void ControlTimeWheelPicker::setTime(QTime time)
{
    // Unblocked, the wheels would report every value passed, such as the new hour with the old
    // minute. They still turn and repaint; an invalid time shows 00:00.
    const QSignalBlocker hours(m_hours);
    const QSignalBlocker minutes(m_minutes);
    m_hours->setCurrentIndex(time.isValid() ? time.hour() : 0);
    m_minutes->setCurrentIndex(time.isValid() ? time.minute() : 0);
}
