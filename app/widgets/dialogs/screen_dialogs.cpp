/*
 * Answers the controllers' requests for dialogs by handing each to the function or flow that draws
 * it. Most methods are no coroutines themselves: they move their arguments on and return the
 * callee's task, so the result and the moment it is ready are the callee's. Flows that need
 * further dialogs of their own are given this presenter, which must therefore outlive them.
 */
#include "app/widgets/dialogs/screen_dialogs.h"

#include "app/models/model_poll.h"
#include "app/models/model_program.h"
#include "app/widgets/dialogs/appeal_write_dialog.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "app/widgets/dialogs/dialog_program_info.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/dialogs/dialog_twobutton_popup.h"
#include "app/widgets/dialogs/live_poll_dialog.h"
#include "app/widgets/kit/login_gate.h"
#include "app/widgets/writing/to_dj_write.h"
#include "toolkit/navigator.h"

QCoro::Task<void> ScreenDialogs::tell(QPointer<QWidget> from, QString message, DialogIcon icon)
{
    return showNobuttonDialog(std::move(from), std::move(message), icon);
}

QCoro::Task<void> ScreenDialogs::inform(QPointer<QWidget> from, QString message, Look look)
{
    OnebuttonDialogOptions options;
    options.barrierDismissible = look.barrierDismissible;
    options.icon = look.icon;
    // A caller that wants to close the notice itself passes a closer. It can only be armed once
    // the widget exists, hence in onBuilt; the lambda shares ownership of the closer, so it is
    // still there by then.
    if (std::shared_ptr<DialogCloser> closer = look.closer) {
        options.onBuilt = [closer](QWidget *dialog) {
            // Deferred: the dialog may be being shown still.
            closer->attach([shown = QPointer<QWidget>(dialog)] {
                if (!shown)
                    return;
                // The dialog is checked twice because time passes between the two: once when the
                // closer is used, as the user may have closed the dialog already, and again when
                // the event loop delivers the queued call.
                QMetaObject::invokeMethod(
                    shown.data(),
                    [shown] {
                        if (shown)
                            dialog_parts::closeDialog(shown);
                    },
                    Qt::QueuedConnection);
            });
        };
    }
    return showOnebuttonDialog(std::move(from), std::move(message), std::move(options));
}

QCoro::Task<std::optional<int>> ScreenDialogs::ask(QPointer<QWidget> from, QString firstButton, QString secondButton, QString question,
                                                   Look look)
{
    TwobuttonDialogOptions options;
    options.barrierDismissible = look.barrierDismissible;
    options.icon = look.icon;
    return showTwobuttonDialog(std::move(from), std::move(firstButton), std::move(secondButton), std::move(question),
                               std::move(options));
}

QCoro::Task<bool> ScreenDialogs::confirm(QPointer<QWidget> from, QString question)
{
    return askToConfirm(std::move(from), std::move(question));
}

QCoro::Task<void> ScreenDialogs::offerTwo(QPointer<QWidget> from, QString firstText, DialogAction first, DialogAction second,
                                          QString secondText, DialogAction onCancel)
{
    return showTwobuttonPopup(std::move(from), std::move(firstText), std::move(first), std::move(second), std::move(secondText),
                              std::move(onCancel));
}

QCoro::Task<bool> ScreenDialogs::signInToGoOn(QPointer<QWidget> from, SignInService *signIn)
{
    return LoginGate::goOn(std::move(from), signIn);
}

QCoro::Task<bool> ScreenDialogs::signInOrStop(QPointer<QWidget> from, SignInService *signIn)
{
    return LoginGate::orStop(std::move(from), signIn);
}

QCoro::Task<int> ScreenDialogs::chooseReportReason(QPointer<QWidget> from, SignInService *signIn)
{
    return showRadioDialog(std::move(from), signIn);
}

QCoro::Task<bool> ScreenDialogs::report(QPointer<QWidget> from, SignInService *signIn, MyDataManager *myData, ReportedContent content)
{
    // The flow is a member built on this presenter, so its questions and notices come back through
    // the methods of this class.
    return m_reports.run(std::move(from), signIn, myData, std::move(content));
}

QCoro::Task<void> ScreenDialogs::showProgramInfo(QPointer<QWidget> from, ModelProgram program)
{
    return showProgramInfoDialog(std::move(from), std::move(program));
}

// A coroutine of its own, unlike its neighbours, as it has to find the navigator first. The
// parameters are taken by value and so live in the coroutine's frame for as long as it is
// suspended.
QCoro::Task<void> ScreenDialogs::showPoll(QPointer<QWidget> from, toolkit::AppContext context, ModelPoll poll)
{
    toolkit::Navigator *root = dialog_parts::rootNavigator(from);
    // Without a navigator the task just finishes, and the caller cannot tell this from a poll that
    // was shown and closed.
    if (!root)
        co_return;
    co_await root->push(LivePollDialog::route(context, std::move(poll)));
}

QCoro::Task<void> ScreenDialogs::writeAppeal(QPointer<QWidget> from, int channel, int programId, SignInService *signIn)
{
    // Passing *this lets the writing sheet show its own dialogs through the same presenter.
    return showAppealWriteDialog(std::move(from), channel, programId, signIn, *this);
}

QCoro::Task<std::optional<ToDjTextInfo>> ScreenDialogs::writeToDj(QPointer<QWidget> from, ToDjWriteTarget target, SignInService *signIn,
                                                                  std::optional<int> modifyTextType)
{
    return showToDJWriteDialog(std::move(from), std::move(target), signIn, *this, modifyTextType);
}
