#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFontMetricsF;
class QLabel;

// How a text that people wrote or a server sent is laid out in a box of a given width, so
// that it never asks for more room than the box has. A line breaks where the text lets it
// (after a space, between Korean syllables, as Unicode's line breaking says); a run with no
// such place that is wider than the box (forty "ㅋ", a long address) breaks at any grapheme
// boundary, so that no character, syllable or emoji sequence is ever split. With a line
// count, the last line ends in "…" when the text goes on.
namespace toolkit::bounded_text {

inline constexpr char16_t kEllipsis = 0x2026;

// The positions between the graphemes (user-perceived characters) of text, 0 and its size
// included.
QList<qsizetype> graphemeBounds(const QString &text);

// The lines text shows in a box width wide, at most maxLines of them (0: no limit). Each
// line break in text starts a new line; white space at a line's end is dropped. A width of
// 0 or less breaks nothing but the text's own lines.
QStringList lines(const QString &text, const QFontMetricsF &metrics, qreal width, int maxLines);

// For a label Qt lays out itself (rich text, or text the listener may select): text with a
// ZERO WIDTH SPACE between the graphemes of each run longer than kLongestRun graphemes that
// has no place to break, so that Qt's own word wrap can break it. Rich text is handled by the
// caller: only the text between tags may be given here.
inline constexpr char16_t kBreak = 0x200B;
inline constexpr qsizetype kLongestRun = 20;
QString breakable(const QString &text);
// Keeps what the listener copies from label (by the keys, the menu or a selection) the text as
// written: the breaks that breakable put in are taken out of what reaches the clipboard.
void copyWithoutBreaks(QLabel *label);

} // namespace toolkit::bounded_text
