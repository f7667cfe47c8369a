#pragma once

#include <QPlainTextEdit>

class QMimeData;

// A multi-line field of at most maxLength characters that takes pasted and dropped text as
// plain text only. Qt's own paste hands the clipboard's data to the text control, which asks
// it for one format after another; when the program that owns the clipboard does not answer,
// that data comes back empty or is replaced while it is read, and the control crashes. Here
// the text is read once, through a guard, before anything is inserted: an owner that does
// not answer pastes nothing and the field keeps what was typed.
// What typing, pasting, a drop and the input method bring in is cleaned (control characters
// dropped but line breaks, a tab a space, unpaired direction marks dropped:
// plain_text_input::cleaned) and never takes the field past its limit (a Hangul syllable
// being composed included): it is cut to the room left at the cursor before it is inserted
// (a long paste is never laid out whole), and the text after the cursor stays. An owner of
// the clipboard that did not answer is left alone for a while (clipboardText).
class PlainTextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextArea(int maxLength, QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    int length() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int roomLeft() const;
    void cutToLimit();

    int m_maxLength;
    bool m_cutting = false;
};
