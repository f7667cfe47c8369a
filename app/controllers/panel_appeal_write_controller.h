#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

class SignInService;

// The appeal of a writing block: the text and the send of one form, for the channel and
// programme the form was opened with.
class PanelAppealWriteController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 600;

    PanelAppealWriteController(int programId, int channel, SignInService &signIn, QObject *parent = nullptr);

    int channel() const { return m_channel; }
    QTextDocument *textController() { return &m_text; }
    // The field whose focus the form moves.
    void attachTextField(QWidget *field) { m_field = field; }

    // Sends the appeal. Signed out: asks to log in and sends nothing; empty: asks for the
    // text. "SUC" shows the completion message and then closes the sheet holding context;
    // another answer shows the reason and keeps the sheet with its text.
    QCoro::Task<void> submit(QPointer<QWidget> context);

private:
    int m_programId;
    int m_channel;
    SignInService *m_signIn;
    QTextDocument m_text;
    QPointer<QWidget> m_field;
};
