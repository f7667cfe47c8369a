#include "app/widgets/kit/plain_text_area.h"

#include "toolkit/plain_text_input.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

using toolkit::plain_text_input::Lines;

// Whether a key press would insert its text: printable characters, a line break or a tab
// typed without a command modifier.
bool insertsText(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isPrint() || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
    });
}

} // namespace

PlainTextArea::PlainTextArea(int maxLength, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_maxLength(maxLength)
{
    // A text set from outside (a document, a draft) is cut to the limit too.
    connect(this, &QPlainTextEdit::textChanged, this, &PlainTextArea::cutToLimit);
}

int PlainTextArea::length() const
{
    // The document counts the paragraph separator after its last block.
    return std::max(0, document()->characterCount() - 1);
}

int PlainTextArea::roomLeft() const
{
    const QTextCursor cursor = textCursor();
    return toolkit::plain_text_input::roomLeft(m_maxLength, length(), cursor.selectionEnd() - cursor.selectionStart());
}

void PlainTextArea::cutToLimit()
{
    if (m_cutting)
        return;
    const int excess = length() - m_maxLength;
    if (excess <= 0)
        return;
    // What went in last ends at the cursor: the excess goes from there, so the text after
    // the cursor stays; a text set whole (the cursor at its start) loses its end.
    m_cutting = true;
    QTextCursor cursor(document());
    const int at = textCursor().position();
    if (at >= excess) {
        cursor.setPosition(at - excess);
        cursor.setPosition(at, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(m_maxLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    m_cutting = false;
}

void PlainTextArea::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        // Qt's paste would hand the clipboard's data to the text control.
        insertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
        event->accept();
        return;
    }
    if (!isReadOnly()) {
        const int room = roomLeft();
        if (room <= 0 && insertsText(*event)) {
            // A full field takes no further character, nor a line break.
            event->accept();
            return;
        }
        // What a key types goes in cleaned and cut to the room left.
        if (auto typed = toolkit::plain_text_input::enteringKeyEvent(*event, Lines::many, room)) {
            if (typed->text().isEmpty()) {
                event->accept();
                return;
            }
            QPlainTextEdit::keyPressEvent(typed.get());
            event->setAccepted(typed->isAccepted());
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    if (auto cut = toolkit::plain_text_input::enteringInputMethodEvent(*event, Lines::many, roomLeft())) {
        QPlainTextEdit::inputMethodEvent(cut.get());
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool PlainTextArea::canInsertFromMimeData(const QMimeData *source) const
{
    if (isReadOnly())
        return false;
    if (const std::optional<QClipboard::Mode> mode = toolkit::plain_text_input::clipboardModeOf(source))
        return toolkit::plain_text_input::clipboardOffersText(*mode);
    return toolkit::plain_text_input::offersPlainText(source);
}

// The keys' paste, the context menu's paste, the selection's middle-click paste and a drop
// come here: the text is cleaned and cut to the room left before it goes in.
void PlainTextArea::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    const std::optional<QClipboard::Mode> mode = toolkit::plain_text_input::clipboardModeOf(source);
    const QString pasted = mode ? toolkit::plain_text_input::clipboardText(*mode) : toolkit::plain_text_input::plainTextOf(source);
    const QString text = toolkit::plain_text_input::entering(pasted, Lines::many, roomLeft());
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
}
