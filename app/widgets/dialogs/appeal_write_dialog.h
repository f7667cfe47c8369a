#pragma once

#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

class DialogPresenter;
class PanelAppealWrite;
class QPushButton;
class SignInService;

// The sheet (90 % of the window's height): the title "이의신청" with its close picture, and
// the form below it.
class AppealWriteDialog : public BottomSheet
{
    Q_OBJECT
public:
    AppealWriteDialog(int programId, int channel, SignInService &signIn, DialogPresenter &dialogs, QWidget *parent = nullptr);

    PanelAppealWrite *form() const { return m_form; }
    QPushButton *closeButton() const { return m_close; }

private:
    PanelAppealWrite *m_form;
    QPushButton *m_close;
};

// Opens the sheet (90 % of the window's height) on the root navigator; completes when it
// has closed. signIn: the screens' sign-in service; dialogs: what the send tells the listener
// with, which outlives the sheet.
QCoro::Task<void> showAppealWriteDialog(QPointer<QWidget> context, int channel, int programId, SignInService *signIn,
                                        DialogPresenter &dialogs);
