#pragma once

#include "app/widgets/kit/plain_text_area.h"

class QLabel;

// A text area of at most maxLength characters (the field's own length, as the counter shows
// it). Typing, pasting and the input method (a Hangul syllable being composed included) never
// take it past the limit: text beyond it is not taken.
class CountedTextEdit : public PlainTextArea
{
    Q_OBJECT
public:
    explicit CountedTextEdit(int maxLength, QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    int length() const;
    // "<length>/<maxLength>".
    QString counterText() const;
    // A label that shows counterText, kept current; the caller places it.
    QLabel *counterLabel();

Q_SIGNALS:
    void countChanged(int length);

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void onContentsChanged();

    int m_maxLength;
    QLabel *m_counter = nullptr;
    bool m_cutting = false;
};
