#include "toolkit/bounded_text.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace toolkit::bounded_text {

namespace {

// The places after position 0 where a boundary of that type lies, the text's end included.
QList<qsizetype> boundsAfterStart(QTextBoundaryFinder::BoundaryType type, const QString &text)
{
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        if (at > 0)
            bounds.append(at);
    }
    if (bounds.isEmpty() || bounds.constLast() != text.size())
        bounds.append(text.size());
    return bounds;
}

QStringView withoutTrailingSpace(QStringView text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// A line is measured without the white space at its end, which hangs past the box.
bool fits(const QFontMetricsF &metrics, QStringView line, qreal width)
{
    return metrics.horizontalAdvance(withoutTrailingSpace(line).toString()) <= width;
}

// The last of the positions in [first, last) where text from `from` up to it still fits;
// last when none does. A line's width grows with its length, so a halving search finds it.
QList<qsizetype>::const_iterator lastFitting(const QString &text, qsizetype from, QList<qsizetype>::const_iterator first,
                                             QList<qsizetype>::const_iterator last, const QFontMetricsF &metrics, qreal width)
{
    auto found = last;
    while (first < last) {
        const auto middle = first + (last - first) / 2;
        if (fits(metrics, QStringView(text).mid(from, *middle - from), width)) {
            found = middle;
            first = middle + 1;
        } else {
            last = middle;
        }
    }
    return found;
}

// Where the line that starts at `from` ends: at the furthest break opportunity that fits,
// or, when even the first does not, inside that run at the furthest grapheme boundary that
// fits (one grapheme at the least, so that every line takes something).
qsizetype lineEnd(const QString &text, qsizetype from, const QList<qsizetype> &breaks, const QList<qsizetype> &graphemes,
                  const QFontMetricsF &metrics, qreal width)
{
    const auto firstBreak = std::upper_bound(breaks.cbegin(), breaks.cend(), from);
    const auto atBreak = lastFitting(text, from, firstBreak, breaks.cend(), metrics, width);
    if (atBreak != breaks.cend())
        return *atBreak;
    const auto firstGrapheme = std::upper_bound(graphemes.cbegin(), graphemes.cend(), from);
    const auto runEnd = std::upper_bound(firstGrapheme, graphemes.cend(), *firstBreak);
    const auto atGrapheme = lastFitting(text, from, firstGrapheme, runEnd, metrics, width);
    return atGrapheme != runEnd ? *atGrapheme : *firstGrapheme;
}

// text cut at a grapheme boundary so that it and "…" fit in width.
QString elided(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    const QString ellipsis{QChar(kEllipsis)};
    const QList<qsizetype> bounds = graphemeBounds(text);
    qsizetype low = 0;
    qsizetype high = bounds.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        const QString candidate = withoutTrailingSpace(QStringView(text).left(bounds.at(middle))).toString() + ellipsis;
        if (metrics.horizontalAdvance(candidate) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return withoutTrailingSpace(QStringView(text).left(bounds.at(low))).toString() + ellipsis;
}

bool regionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Qt's grapheme boundaries, with the regional indicators (the flags) paired from the start
// of each run of them, which Qt does not do after an emoji.
QList<qsizetype> graphemesAfterStart(const QString &text)
{
    QList<qsizetype> bounds = boundsAfterStart(QTextBoundaryFinder::Grapheme, text);
    const auto indicatorAt = [&text](qsizetype at) {
        return at + 1 < text.size() && text.at(at).isHighSurrogate() && regionalIndicator(QChar::surrogateToUcs4(text.at(at), text.at(at + 1)));
    };
    for (qsizetype at = 0; at < text.size();) {
        if (!indicatorAt(at)) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (indicatorAt(at))
            at += 2;
        // Each indicator is two code units, each flag two indicators.
        bounds.removeIf([start, at](qsizetype bound) { return bound > start && bound < at; });
        for (qsizetype pair = start + 4; pair < at; pair += 4)
            bounds.insert(std::lower_bound(bounds.begin(), bounds.end(), pair), pair);
    }
    return bounds;
}

// The places where a line may break: Unicode's line breaks that cut no grapheme.
QList<qsizetype> breaksAfterStart(const QString &text, const QList<qsizetype> &graphemes)
{
    QList<qsizetype> breaks = boundsAfterStart(QTextBoundaryFinder::Line, text);
    breaks.removeIf([&graphemes](qsizetype at) { return !std::binary_search(graphemes.cbegin(), graphemes.cend(), at); });
    return breaks;
}

bool blank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

QList<qsizetype> graphemeBounds(const QString &text)
{
    QList<qsizetype> bounds = graphemesAfterStart(text);
    bounds.prepend(0);
    if (text.isEmpty())
        bounds.removeLast();
    return bounds;
}

QString breakable(const QString &text)
{
    // Runs are told by white space alone: Qt's word wrap keeps a Korean word whole, where
    // Unicode's line breaking would break it between syllables.
    if (text.isEmpty())
        return text;
    const QList<qsizetype> graphemes = graphemesAfterStart(text);
    QString shown;
    shown.reserve(text.size());
    qsizetype from = 0;
    qsizetype run = 0; // graphemes of the present run so far
    QList<qsizetype> cuts;
    const auto endRun = [&](qsizetype end) {
        // The run's graphemes end at the positions cuts holds; the last is the run's end.
        if (run > kLongestRun) {
            for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
                shown += QStringView(text).mid(from, cuts.at(i) - from);
                shown += QChar(kBreak);
                from = cuts.at(i);
            }
        }
        shown += QStringView(text).mid(from, end - from);
        from = end;
        run = 0;
        cuts.clear();
    };
    qsizetype at = 0;
    for (const qsizetype end : graphemes) {
        if (text.at(at).isSpace()) {
            endRun(at);
            endRun(end);
        } else {
            ++run;
            cuts.append(end);
        }
        at = end;
    }
    endRun(text.size());
    return shown;
}

namespace {

// Takes the breaks out of what a label with them puts on the clipboard. Only a copy that the
// label's own keys, menu or selection made is read back: another owner's text is never read.
class CopyMender final : public QObject
{
public:
    explicit CopyMender(QLabel *label)
        : QObject(label)
        , m_label(label)
    {
        label->installEventFilter(this);
        QClipboard *clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::dataChanged, this, [this] { mend(QClipboard::Clipboard); });
        connect(clipboard, &QClipboard::selectionChanged, this, [this] { mend(QClipboard::Selection); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: m_expecting = QDeadlineTimer(kExpectingMs); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void mend(QClipboard::Mode mode)
    {
        if (m_expecting.hasExpired() || !m_label->hasSelectedText())
            return;
        QClipboard *clipboard = QGuiApplication::clipboard();
        QString written = m_label->selectedText();
        if (!written.contains(QChar(kBreak)) || clipboard->text(mode) != written)
            return;
        m_expecting = QDeadlineTimer(0);
        clipboard->setText(written.remove(QChar(kBreak)), mode);
    }

    // A copy is looked for a while after the listener acted on the label (its menu stays open
    // meanwhile), never later.
    static constexpr qint64 kExpectingMs = 30000;
    QLabel *m_label;
    QDeadlineTimer m_expecting{0};
};

} // namespace

void copyWithoutBreaks(QLabel *label)
{
    new CopyMender(label);
}

QStringList lines(const QString &text, const QFontMetricsF &metrics, qreal width, int maxLines)
{
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QStringList shown;
    for (qsizetype index = 0; index < paragraphs.size(); ++index) {
        const QString &paragraph = paragraphs.at(index);
        const auto later = paragraphs.cbegin() + index + 1;
        const bool goesOn = std::any_of(later, paragraphs.cend(), [](const QString &next) { return !blank(next); });
        const QList<qsizetype> graphemes = graphemesAfterStart(paragraph);
        const QList<qsizetype> breaks = breaksAfterStart(paragraph, graphemes);
        qsizetype from = 0;
        do {
            if (maxLines > 0 && shown.size() == maxLines - 1) {
                const QStringView rest = QStringView(paragraph).mid(from);
                if (!goesOn && (width <= 0 || fits(metrics, rest, width))) {
                    shown.append(withoutTrailingSpace(rest).toString());
                    return shown;
                }
                // What follows is drawn on this last line as far as it goes.
                QString joined = rest.toString();
                for (auto next = later; next != paragraphs.cend(); ++next) {
                    if (!blank(*next))
                        joined += QLatin1Char(' ') + next->trimmed();
                }
                shown.append(elided(joined, metrics, std::max<qreal>(width, 0)));
                return shown;
            }
            if (width <= 0 || paragraph.isEmpty()) {
                shown.append(withoutTrailingSpace(paragraph).toString());
                break;
            }
            const qsizetype end = lineEnd(paragraph, from, breaks, graphemes, metrics, width);
            shown.append(withoutTrailingSpace(QStringView(paragraph).mid(from, end - from)).toString());
            from = end;
        } while (from < paragraph.size());
    }
    return shown;
}

} // namespace toolkit::bounded_text
