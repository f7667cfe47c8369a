/*
 * Joins the plain text area to a counter label that is made on first request and refreshed when
 * the text changes.
 */
#include "app/widgets/kit/counted_text_edit.h"

#include "app/widgets/kit/counted_field.h"

#include <QLabel>

CountedTextEdit::CountedTextEdit(int maxLength, QWidget *parent)
    : PlainTextArea(maxLength, parent)
{
    // The base class connected its cut to the limit first, and slots run in connection order, so
    // the slot here counts text already cut.
    connect(this, &QPlainTextEdit::textChanged, this, &CountedTextEdit::onContentsChanged);
}

QString CountedTextEdit::counterText() const
{
    return counted_field::counterText(length(), maxLength());
}

QLabel *CountedTextEdit::counterLabel()
{
    if (!m_counter)
        m_counter = counted_field::makeCounter(this, counterText());
    return m_counter;
}

void CountedTextEdit::onContentsChanged()
{
    if (m_counter)
        m_counter->setText(counterText());
    Q_EMIT countChanged(length());
}
