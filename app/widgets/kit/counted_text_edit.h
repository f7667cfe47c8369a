#pragma once

#include "app/widgets/kit/plain_text_area.h"

class QLabel;

// A text area of at most maxLength characters (the field's own length, as the counter shows
// it) with a counter of the characters typed.
class CountedTextEdit : public PlainTextArea
{
    Q_OBJECT
public:
    explicit CountedTextEdit(int maxLength, QWidget *parent = nullptr);

    // "<length>/<maxLength>".
    QString counterText() const;
    // A label that shows counterText, kept current; the caller places it.
    QLabel *counterLabel();

Q_SIGNALS:
    void countChanged(int length);

private:
    void onContentsChanged();

    QLabel *m_counter = nullptr;
};
