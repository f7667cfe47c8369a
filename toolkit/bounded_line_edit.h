#pragma once

#include <QClipboard>
#include <QLineEdit>

// A one-line field of at most maxLength characters. What typing, pasting, a drop and the
// input method bring in is cleaned (control characters dropped, a line break or a tab a
// space, unpaired direction marks dropped: plain_text_input::cleaned) and never takes the
// field past its limit (a Hangul syllable being composed included): it is cut to the room
// left at the cursor, and the text after the cursor stays.
// A paste reads the clipboard's plain text once (its formats asked for once, its text once):
// Qt's own paste asks an owner that does not answer again and again, each time until its
// timeout, and holds the window meanwhile; an owner that did not answer is left alone for a
// while (plain_text_input::clipboardText).
class BoundedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit BoundedLineEdit(int maxLength, QWidget *parent = nullptr);

    // The paste of the context menu and the keys: the clipboard's plain text, cut to the
    // room left, in place of the selection.
    void pastePlainText(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int roomLeft() const;
};
