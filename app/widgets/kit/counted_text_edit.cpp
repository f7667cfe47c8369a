#include "app/widgets/kit/counted_text_edit.h"

#include "app/widgets/kit/counted_field.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

CountedTextEdit::CountedTextEdit(int maxLength, QWidget *parent)
    : PlainTextArea(parent)
    , m_maxLength(maxLength)
{
    connect(this, &QPlainTextEdit::textChanged, this, &CountedTextEdit::onContentsChanged);
}

int CountedTextEdit::length() const
{
    return int(toPlainText().size());
}

QString CountedTextEdit::counterText() const
{
    return counted_field::counterText(length(), m_maxLength);
}

QLabel *CountedTextEdit::counterLabel()
{
    if (!m_counter)
        m_counter = counted_field::makeCounter(this, counterText());
    return m_counter;
}

void CountedTextEdit::onContentsChanged()
{
    if (m_cutting)
        return;
    if (length() > m_maxLength) {
        // What goes beyond the limit (a paste, a document set from outside) is not taken.
        m_cutting = true;
        QTextCursor cursor(document());
        cursor.setPosition(m_maxLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_cutting = false;
    }
    if (m_counter)
        m_counter->setText(counterText());
    Q_EMIT countChanged(length());
}

void CountedTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const int room = m_maxLength - (length() - int(textCursor().selectedText().size()));
    if (auto cut = counted_field::fitted(*event, room)) {
        PlainTextArea::inputMethodEvent(cut.get());
        event->accept();
        return;
    }
    PlainTextArea::inputMethodEvent(event);
}
