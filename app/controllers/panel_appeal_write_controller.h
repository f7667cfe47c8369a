#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QWidget>

class DialogPresenter;
class SignInService;

// The appeal of a writing block: the text and the send of one form, for the channel and
// programme the form was opened with.
class PanelAppealWriteController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 600;

    // dialogs outlives the controller.
    PanelAppealWriteController(int programId, int channel, SignInService &signIn, DialogPresenter &dialogs, QObject *parent = nullptr);

    int channel() const { return m_channel; }
    QTextDocument *textController() { return &m_text; }
    // The field whose focus the form moves.
    void attachTextField(QWidget *field) { m_field = field; }

    // Told when the appeal was refused (with the server's reason after "\n사유: "), when no
    // answer came (nothing can read an appeal back), and asked before an appeal is sent again
    // after one whose answer never came.
    static const QString kFailed;
    static const QString kUnsure;
    static const QString kAskAgain;

    // Sends the appeal. Signed out: asks to log in and sends nothing; empty: asks for the
    // text. "SUC" shows the completion message and then says sent; a refusal shows the reason
    // and keeps the text; no answer says so (kUnsure) and keeps the text, and the next send
    // of this programme's appeal asks first (kAskAgain).
    QCoro::Task<void> submit(QPointer<QWidget> context);

Q_SIGNALS:
    // The appeal was taken and its completion message has closed: the form's sheet goes.
    void sent();

private:
    int m_programId;
    int m_channel;
    SignInService *m_signIn;
    DialogPresenter *m_dialogs;
    QTextDocument m_text;
    QPointer<QWidget> m_field;
};
