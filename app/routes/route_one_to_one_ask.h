#pragma once

#include "app/navigation/dialog_icon.h"
#include "app/navigation/route_state_base.h"

#include <QCoroTask>

#include <memory>

class CountedLineEdit;
class CountedTextEdit;
class QPushButton;
class RouteOneToOneAskController;

// The form of a new one-to-one question: a title (at most 40 characters), the text (at most
// 600) and "보내기", with the help desk's e-mail address for what the form cannot carry. One
// send at a time: the form stays busy from "보내기" until its message has closed; a question
// the server took empties the text and, once its message is closed, closes the form.
class RouteOneToOneAsk : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kTitleLength = 40;
    static constexpr int kBodyLength = 600;

    explicit RouteOneToOneAsk(QWidget *parent = nullptr);
    ~RouteOneToOneAsk() override;

    CountedLineEdit *titleField() const { return m_title; }
    CountedTextEdit *bodyField() const { return m_body; }
    QPushButton *sendButton() const { return m_send; }
    bool isBusy() const { return m_busy; }

    QCoro::Task<void> send();

private:
    // A message with "확인" (the exclamation mark unless told otherwise); the form takes presses
    // again once it has closed.
    QCoro::Task<void> tell(QString message, DialogIcon icon = DialogIcon::exclamation);

    std::unique_ptr<RouteOneToOneAskController> m_controller;
    CountedLineEdit *m_title;
    CountedTextEdit *m_body;
    QPushButton *m_send;
    bool m_busy = false;
};
