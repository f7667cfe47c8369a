#include "app/widgets/kit/counted_line_edit.h"

#include "app/widgets/kit/counted_field.h"

#include <QLabel>

CountedLineEdit::CountedLineEdit(int maxLength, QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(maxLength);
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
    if (!m_counter)
        m_counter = counted_field::makeCounter(this, counterText());
    return m_counter;
}

void CountedLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const int room = maxLength() - (int(text().size()) - int(selectedText().size()));
    if (auto cut = counted_field::fitted(*event, room)) {
        QLineEdit::inputMethodEvent(cut.get());
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}
