#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The input row under a reply list: the field and its send button. While input is not
// allowed (a signed-out listener) the field cannot be focused, the button does nothing and a
// transparent layer over the row reports the tap (inertTapped).
class TextFieldArea : public QWidget
{
    Q_OBJECT
public:
    // A reply's length, as the replies written under a text take.
    static constexpr int kMaxLength = 100;

    explicit TextFieldArea(QWidget *parent = nullptr);
    QPlainTextEdit *field() const { return m_field; }
    QPushButton *sendButton() const { return m_send; }
    QWidget *inertLayer() const { return m_layer; }
    void setEmptyList(bool empty);
    void setInputAllowed(bool allowed);
    bool inputAllowed() const { return m_allowed; }
    // A reply of sent was made: it leaves the field (which then loses the focus, when nothing
    // is left); what was typed meanwhile stays.
    void takeSent(const QString &sent);

Q_SIGNALS:
    void sendRequested(const QString &text);
    void focusGained();
    void inertTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_field;
    QPushButton *m_send;
    QWidget *m_layer;
    bool m_allowed = true;
};
