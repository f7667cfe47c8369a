/*
 * Joins a length-limited line edit to a counter label; a text change refreshes the label, if there
 * is one, before countChanged goes out.
 */
#include "app/widgets/kit/counted_line_edit.h"

#include "app/widgets/kit/counted_field.h"

#include <QLabel>

CountedLineEdit::CountedLineEdit(int maxLength, QWidget *parent)
    : BoundedLineEdit(maxLength, parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_counter)
            m_counter->setText(counterText());
        Q_EMIT countChanged(int(text.size()));
    });
}

QString CountedLineEdit::counterText() const
{
    return counted_field::counterText(int(text().size()), maxLength());
}

QLabel *CountedLineEdit::counterLabel()
{
    // Made on the first call and handed out again on later ones.
    if (!m_counter)
        m_counter = counted_field::makeCounter(this, counterText());
    return m_counter;
}
