#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class LabeledRadio;
class QPushButton;
class SignInService;

// The choice of a reason for a report: three reasons (the first selected at the start), a
// close picture and "보내기".
class RadioDialog : public QWidget
{
    Q_OBJECT
public:
    static const QStringList kReasons;

    explicit RadioDialog(QWidget *parent = nullptr);

    int selected() const { return m_selected; }
    const QList<LabeledRadio *> &rows() const { return m_rows; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void sent(int reason);
    void closed();

private:
    void select(int reason);

    int m_selected = 1;
    QList<LabeledRadio *> m_rows;
    QPushButton *m_send;
    QPushButton *m_close;
};

// 1, 2 or 3 for the reason chosen; -1 when no member is signed in (the message
// "로그인이 필요한 기능입니다." is then left on screen), when the dialog was closed with its
// close picture or dismissed.
QCoro::Task<int> showRadioDialog(QPointer<QWidget> context, SignInService *signIn);
