/*
 * Measures how much of a field's start is the text sent, then deletes that prefix. Both the
 * document and the line edit versions rely on sentLength, where 0 means leave the field alone.
 */
#include "toolkit/sent_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace toolkit::sent_text {

qsizetype sentLength(const QString &typed, const QString &sent)
{
    const QString text = sent.trimmed();
    if (text.isEmpty())
        return 0;
    qsizetype at = 0;
    while (at < typed.size() && typed.at(at).isSpace())
        ++at;
    // With "  hi  there" typed and "hi " sent, the match starts at 2, ends at 4, and the blanks
    // after it bring the result to 6, leaving "there".
    if (!QStringView(typed).mid(at).startsWith(text))
        return 0;
    at += text.size();
    while (at < typed.size() && typed.at(at).isSpace())
        ++at;
    return at;
}

bool take(QTextDocument *document, const QString &sent)
{
    const qsizetype length = sentLength(document->toPlainText(), sent);
    if (length > 0) {
        QTextCursor cursor(document);
        cursor.setPosition(0);
        // The anchor stays at 0, so exactly the prefix is selected.
        cursor.setPosition(int(length), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    return document->isEmpty();
}

bool take(QPlainTextEdit *field, const QString &sent)
{
    return take(field->document(), sent);
}

bool take(QLineEdit *field, const QString &sent)
{
    const QString typed = field->text();
    const qsizetype length = sentLength(typed, sent);
    if (length > 0) {
        const int cursor = field->cursorPosition();
        field->setText(typed.mid(length));
        // setText moves the cursor to the end, so it is put back: 8 with 6 removed becomes 2, and
        // a cursor inside the prefix goes to 0.
        field->setCursorPosition(std::max(0, cursor - int(length)));
    }
    return field->text().isEmpty();
}

} // namespace toolkit::sent_text
