#pragma once

#include "toolkit/bounded_line_edit.h"

class QLabel;

// A one-line field of at most maxLength characters (the field's own length, as the counter
// shows it) with a counter of the characters typed.
class CountedLineEdit : public BoundedLineEdit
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

private:
    QLabel *m_counter = nullptr;
};
