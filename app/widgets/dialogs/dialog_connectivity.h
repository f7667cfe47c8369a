#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

// The start-up's network dialog: the title "dod" above the message, and either the button
// "다시 시도" or no button at all. Neither a tap outside nor the back action closes it.
class ConnectivityDialog : public QWidget
{
    Q_OBJECT
public:
    static const QString kTitle;     // "dod"
    static const QString kMessage;   // "네트워크가 연결되지 않았습니다. 다시 시도해 주세요."
    static const QString kRetryText; // "다시 시도"

    explicit ConnectivityDialog(bool hasRetryButton, QWidget *parent = nullptr);
    // nullptr without the button.
    QPushButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryTapped();

private:
    QPushButton *m_retry = nullptr;
};

// Shows the dialog on the root navigator. Answers true when the retry button was pressed;
// without that button the dialog stays for the rest of the run.
QCoro::Task<bool> showConnectivityDialog(QPointer<QWidget> context, bool hasRetryButton = false);
