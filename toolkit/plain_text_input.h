#pragma once

#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>

#include <memory>
#include <optional>

class QMimeData;

// What every text field shares about text coming in: the clipboard's or a drop's plain text
// read once, text cleaned of what a listener never means to send, and text cut to the room a
// field of bounded length has left.
namespace toolkit::plain_text_input {

// Whether a field holds one line or many.
enum class Lines {
    one,
    many
};

// Whether data offers plain text. Its formats are asked for once: an owner that does not
// answer gives an empty list, and data deleted while its owner was asked is not touched again.
bool offersPlainText(const QMimeData *data);
// The plain text that data holds, its formats asked for once and its text read once; empty
// when it has none, its owner does not answer, or it is deleted while it is read.
QString plainTextOf(const QMimeData *data);

// The clipboard's (mode Clipboard) or the selection's (mode Selection) plain text and whether
// it offers any, read as above. An owner that leaves a request unanswered (Qt waits for it,
// 5 s on X11, and holds the window meanwhile) is not asked again for kSilentForMs unless the
// clipboard changes meanwhile: until then these answer nothing at once.
QString clipboardText(QClipboard::Mode mode);
bool clipboardOffersText(QClipboard::Mode mode);
// The mode whose clipboard data data is, if it is the clipboard's or the selection's (what a
// text control hands its paste); nothing for a drop's data.
std::optional<QClipboard::Mode> clipboardModeOf(const QMimeData *data);
// How long a read of the clipboard may take and come back empty before its owner counts as
// one that does not answer, and how long such an owner is left alone.
inline constexpr int kUnansweredAfterMs = 1000;
inline constexpr int kSilentForMs = 10000;

// Text as a field takes it from typing, a paste, a drop or an input method: NUL and the other
// C0 and C1 control characters dropped; a line break (CR LF, CR, LF, NEL, U+2028, U+2029)
// kept as "\n" in a field of many lines and turned into a space in a field of one line; a
// tab a space, in either. Direction embeddings, overrides and isolates without their
// closing mark in the same line, and closing marks without an opening one, are dropped, so
// that no line that comes in can turn the direction of what follows it.
QString cleaned(const QString &text, Lines lines);
// The room left in a field of at most maxLength characters that holds length characters, of
// which selected are selected (and so replaced by what comes in).
int roomLeft(int maxLength, int length, int selected);
// The start of text that fits in room characters, never half of a surrogate pair.
QString fitted(const QString &text, int room);
// What goes into a field of the kind lines with room characters left when text comes in:
// cleaned, then fitted, and a direction mark whose partner the cut left out dropped too.
QString entering(const QString &text, Lines lines, int room);
// The key press to hand on in place of event when the text it types (as Qt's fields take a
// key's text: a printable or format character, or a tab in a text area) would go in changed
// by entering: null when it types nothing or its text goes in as it is. Its text may come
// out empty: then nothing is to go in.
std::unique_ptr<QKeyEvent> enteringKeyEvent(const QKeyEvent &event, Lines lines, int room);
// The input-method event to hand on in place of event so that what it commits is cleaned and
// what it commits and composes (a Hangul syllable being typed) fit in room: null when event
// already does.
std::unique_ptr<QInputMethodEvent> enteringInputMethodEvent(const QInputMethodEvent &event, Lines lines, int room);

} // namespace toolkit::plain_text_input
