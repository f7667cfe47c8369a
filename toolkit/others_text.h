#pragma once

#include <QString>
#include <Qt>

class QFontMetrics;
class QLabel;
class QWidget;

namespace toolkit {
class BoundedLabel;
}

// Text that others wrote (another listener's chat line, nickname, text or reply, a DJ's
// notice or title), as rows show it. Each line is cleaned as a field cleans what comes in
// (plain_text_input::cleaned: control characters and direction marks without a partner
// dropped) and shown as an isolated run, between U+2068 FIRST STRONG ISOLATE and U+2069 POP
// DIRECTIONAL ISOLATE: its direction is its own, and no line can turn the direction of the
// text around it (the author's name beside it, the date after it, the next line). The marks
// are only for showing: what is sent, kept or compared is the text as it came.
namespace toolkit::others_text {

inline constexpr char16_t kIsolateStart = 0x2068;
inline constexpr char16_t kIsolateEnd = 0x2069;

// text as shown: each line an isolated run; an empty line stays empty.
QString isolated(const QString &text);
// text as a row of at most width pixels shows it in one line: cut with an ellipsis where it
// does not fit, then isolated.
QString elided(const QString &text, const QFontMetrics &metrics, Qt::TextElideMode mode, int width);
// Shows text on label as plain text (never as markup), isolated.
void show(QLabel *label, const QString &text);
// A new label showing text so, kept inside its box: at most maxLines lines (0: all), the
// last ending in "…" when the text goes on (see BoundedLabel).
BoundedLabel *label(const QString &text, int maxLines = 0, QWidget *parent = nullptr);

} // namespace toolkit::others_text
