#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTextDocument;

// What a form takes off its field once what it sent was made: only the text sent, at the start
// of what the field holds now, so that what the listener typed while the send went stays there.
// A field whose text no longer starts with what was sent (rewritten meanwhile) keeps it all.
namespace toolkit::sent_text {

// How many characters at the start of typed are the text sent, with the blanks before and
// after it; 0 when typed does not start with it (blanks aside) or nothing but blanks was sent.
qsizetype sentLength(const QString &typed, const QString &sent);

// Takes the text sent off the start of the field (through its document, so that the field's
// cursor stays where the listener put it); true when nothing is left.
bool take(QTextDocument *document, const QString &sent);
bool take(QPlainTextEdit *field, const QString &sent);
bool take(QLineEdit *field, const QString &sent);

} // namespace toolkit::sent_text
