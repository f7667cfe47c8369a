#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class GotoManager;
class QLabel;
class QPushButton;

// The rules to read before writing a one-to-one question, with links to the frequently
// asked questions and the usage tips, and the buttons "취소" and "확인".
class BeforeOneToOneAskDialog : public QWidget
{
    Q_OBJECT
public:
    static const QString kNotice;
    static const QString kFaqLink;  // "goto:?screen=faq"
    static const QString kTipsLink; // "goto:?screen=cstips"

    explicit BeforeOneToOneAskDialog(QWidget *parent = nullptr);

    QLabel *rules() const { return m_rules; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void cancelTapped();
    void confirmTapped();
    // One of the two links, as its in-app link.
    void linkTapped(const QString &link);

private:
    QLabel *m_rules;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};

// Shows the dialog on the root navigator; only its buttons and links close it. "확인" then
// opens the one-to-one question form that askForm builds on the root navigator, a link
// follows its in-app link through gotoManager; each only while context is still there.
// Completes when the dialog has closed.
QCoro::Task<void> showBeforeOneToOneAskDialog(QPointer<QWidget> context, GotoManager *gotoManager,
                                              std::function<QWidget *()> askForm);
