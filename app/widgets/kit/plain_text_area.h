#pragma once

#include <QPlainTextEdit>

class QMimeData;

// A multi-line field that takes pasted and dropped text as plain text only. Qt's own paste
// hands the clipboard's data to the text control, which asks it for one format after another;
// when the program that owns the clipboard does not answer, that data comes back empty or is
// replaced while it is read, and the control crashes. Here the text is read once, through a
// guard, before anything is inserted: an owner that does not answer pastes nothing and the
// field keeps what was typed.
class PlainTextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextArea(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
