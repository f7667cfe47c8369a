#pragma once

#include <QInputMethodEvent>
#include <QString>

#include <memory>

class QMimeData;

// What every text field shares about text coming in: the clipboard's or a drop's plain text
// read once, and text cut to the room a field of bounded length has left.
namespace toolkit::plain_text_input {

// Whether data offers plain text. Its formats are asked for once: an owner that does not
// answer gives an empty list, and data deleted while its owner was asked is not touched again.
bool offersPlainText(const QMimeData *data);
// The plain text that data holds, its formats asked for once and its text read once; empty
// when it has none, its owner does not answer, or it is deleted while it is read.
QString plainTextOf(const QMimeData *data);
// The room left in a field of at most maxLength characters that holds length characters, of
// which selected are selected (and so replaced by what comes in).
int roomLeft(int maxLength, int length, int selected);
// The start of text that fits in room characters, never half of a surrogate pair.
QString fitted(const QString &text, int room);
// The input-method event to hand on in place of event so that what it commits and what it
// composes (a Hangul syllable being typed) fit in room: null when event already fits.
std::unique_ptr<QInputMethodEvent> fittedInputMethodEvent(const QInputMethodEvent &event, int room);

} // namespace toolkit::plain_text_input
