#pragma once

#include <QLineEdit>

class QLabel;

// A one-line field of at most maxLength characters (the field's own length, as the counter
// shows it). Typing, pasting and the input method (a Hangul syllable being composed
// included) never take it past the limit.
class CountedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CountedLineEdit(int maxLength, QWidget *parent = nullptr);

    // "<length>/<maxLength>".
    QString counterText() const;
    // A label that shows counterText, kept current; the caller places it.
    QLabel *counterLabel();

Q_SIGNALS:
    void countChanged(int length);

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QLabel *m_counter = nullptr;
};
