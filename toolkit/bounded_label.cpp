/*
 * Measures and paints a label's text as lines broken by bounded_text. heightForWidth() and
 * paintEvent() both go through linesAt(), which keeps recent results in m_laid, so the height
 * reported for a width matches the lines drawn at it. Frame and margins are taken off before a
 * width reaches linesAt() and added back to the sizes reported.
 */
#include "toolkit/bounded_label.h"

#include "toolkit/bounded_text.h"
#include "toolkit/others_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// The most a label asks for as its natural width: a long text then takes what its layout
// gives it instead of pushing what lies beside it away.
constexpr int kMostHintedCharacters = 30;
// How many widths' layouts a label keeps: a layout asks for heights at a few widths in turn.
constexpr qsizetype kKeptLayouts = 4;

QString withoutIsolates(QString text)
{
    text.remove(QChar(others_text::kIsolateStart));
    text.remove(QChar(others_text::kIsolateEnd));
    return text;
}

} // namespace

BoundedLabel::BoundedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

BoundedLabel::BoundedLabel(const QString &text, int maxLines, QWidget *parent)
    : BoundedLabel(parent)
{
    m_maxLines = std::max(0, maxLines);
    setText(text);
}

void BoundedLabel::setMaxLines(int maxLines)
{
    maxLines = std::max(0, maxLines);
    if (maxLines == m_maxLines)
        return;
    m_maxLines = maxLines;
    // The line limit changes the height, so the layout has to ask again. m_laid can stay, since
    // each entry records its own limit.
    updateGeometry();
    update();
}

int BoundedLabel::lineHeight() const
{
    return QFontMetrics(font()).height();
}

// What the frame and the margins take from the label's size, across and down alike.
int BoundedLabel::framing() const
{
    return 2 * margin();
}

QRect BoundedLabel::textRect(const QRect &contents) const
{
    return contents.adjusted(margin(), margin(), -margin(), -margin());
}

QStringList BoundedLabel::linesAt(int width) const
{
    const QString shown = text();
    for (const Laid &laid : m_laid) {
        if (laid.width == width && laid.maxLines == m_maxLines && laid.font == font() && laid.text == shown)
            return laid.lines;
    }
    const QStringList lines = bounded_text::lines(withoutIsolates(shown), QFontMetricsF(font()), width, m_maxLines);
    // The oldest entry goes first, even if it was just used. A change of text or font needs no
    // clearing, because both are part of the match above.
    if (m_laid.size() == kKeptLayouts)
        m_laid.removeFirst();
    m_laid.append({shown, font(), width, m_maxLines, lines});
    return lines;
}

QStringList BoundedLabel::shownLines() const
{
    return linesAt(textRect(contentsRect()).width());
}

int BoundedLabel::textWidth() const
{
    const QFontMetricsF metrics(font());
    const qreal most = metrics.averageCharWidth() * kMostHintedCharacters;
    qreal widest = 0;
    // Each line is capped separately: with an average character 7 pixels wide the cap is 210, so
    // lines of 90 and 400 give 210.
    for (const QString &line : withoutIsolates(text()).split(QLatin1Char('\n')))
        widest = std::max(widest, std::min(most, metrics.horizontalAdvance(line)));
    return int(std::ceil(widest));
}

QSize BoundedLabel::sizeHint() const
{
    // Measured in the font its style sheet gives it, which comes when it is polished.
    ensurePolished();
    const QMargins margins = contentsMargins();
    const int width = textWidth() + framing() + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize BoundedLabel::minimumSizeHint() const
{
    ensurePolished();
    const QMargins margins = contentsMargins();
    const int across = QFontMetrics(font()).horizontalAdvance(QChar(bounded_text::kEllipsis));
    return {across + framing() + margins.left() + margins.right(), lineHeight() + framing() + margins.top() + margins.bottom()};
}

bool BoundedLabel::hasHeightForWidth() const
{
    return m_maxLines != 1;
}

int BoundedLabel::heightForWidth(int width) const
{
    ensurePolished();
    const QMargins margins = contentsMargins();
    // Must equal the width paintEvent() gets from textRect(contentsRect()): with a margin of 4 and
    // no contents margins, 200 leaves 192 for the text.
    const int textWidthThere = width - framing() - margins.left() - margins.right();
    const qsizetype count = std::max<qsizetype>(1, linesAt(textWidthThere).size());
    return int(count) * lineHeight() + framing() + margins.top() + margins.bottom();
}

void BoundedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = textRect(contentsRect());
    const QStringList lines = linesAt(room.width());
    const int height = lineHeight();
    const int total = int(lines.size()) * height;
    const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());
    int top = room.top();
    // QRect::bottom() is the last row inside, hence the + 1: in a room 40 high from 0, two lines
    // of 15 start at 10, or at 5 when centred.
    if (aligned & Qt::AlignBottom)
        top = room.bottom() + 1 - total;
    else if (aligned & Qt::AlignVCenter)
        top = room.top() + (room.height() - total) / 2;
    // The vertical alignment has already placed the whole block, so each line keeps just the
    // horizontal part.
    const Qt::Alignment across = (aligned & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (const QString &line : lines) {
        style()->drawItemText(&painter, QRect(room.left(), top, room.width(), height), int(across), palette(), isEnabled(), line, foregroundRole());
        top += height;
    }
}

} // namespace toolkit
