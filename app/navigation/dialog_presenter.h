#pragma once

#include "app/models/model_to_dj_write.h"
#include "app/models/reply_target.h"
#include "app/models/write_result.h"
#include "app/navigation/dialog_icon.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ModelPoll;
class ModelProgram;
class MyDataManager;
class QWidget;
class SignInService;

// Closes from outside the dialogs shown with it in their Look: a notice that lasts only while
// something runs (a send) closes when that has ended, also one shown after it ended.
class DialogCloser
{
public:
    // Closes every dialog attached, and each one attached from now on as it is shown.
    void close()
    {
        m_closed = true;
        const QList<std::function<void()>> closers = std::exchange(m_closers, {});
        for (const std::function<void()> &closeOne : closers)
            closeOne();
    }
    bool isClosed() const { return m_closed; }
    // The presenter's part: how to close one dialog shown (not called synchronously while it is
    // being shown when the closer is closed already: closeOne must defer itself).
    void attach(std::function<void()> closeOne)
    {
        if (m_closed)
            closeOne();
        else
            m_closers.append(std::move(closeOne));
    }

private:
    QList<std::function<void()>> m_closers;
    bool m_closed = false;
};

// What an action sheet's choice runs after the sheet has closed.
using DialogAction = std::function<QCoro::Task<void>()>;

// Another listener's content being reported, and the name under which its author is hidden
// once the report was taken.
struct ReportedContent : ContentReport
{
    QString authorDispName;
};

// What a controller tells the listener or asks them, shown by the screen layer as the
// application's dialogs and sheets on the root navigator. A controller takes the presenter
// from its context and names only the message, the buttons and the look, or the content a
// sheet is about; it never builds a dialog. from: the page the dialog is asked from; nothing
// is shown once it is gone or no longer in a navigator.
class DialogPresenter
{
public:
    struct Look
    {
        bool barrierDismissible = false;
        DialogIcon icon = DialogIcon::none;
        // When given, the dialog also closes as the closer closes (inform only).
        std::shared_ptr<DialogCloser> closer = {};
    };

    virtual ~DialogPresenter() = default;

    // A message without a button that closes itself; completes when it has closed.
    virtual QCoro::Task<void> tell(QPointer<QWidget> from, QString message, DialogIcon icon) = 0;
    // A message with the one button "확인"; completes when it has closed.
    virtual QCoro::Task<void> inform(QPointer<QWidget> from, QString message, Look look) = 0;
    // A "not sure" of a write or a post, told the one way for all: a message with "확인" that
    // stays until the listener has read it.
    QCoro::Task<void> tellUnsure(QPointer<QWidget> from, QString message) { return inform(std::move(from), std::move(message), Look{}); }
    // A write that was not done: refused or not made, failed (with the server's reason) as a
    // message that closes itself; not known, unsure told as tellUnsure does.
    QCoro::Task<void> tellNotDone(QPointer<QWidget> from, const WriteResult &result, const QString &failed, DialogIcon icon = DialogIcon::none,
                                  const QString &unsure = QString::fromUtf8(kUnsureWriteText))
    {
        if (result.outcome == WriteOutcome::unknown)
            return tellUnsure(std::move(from), unsure);
        return tell(std::move(from), result.told(failed), icon);
    }
    // A question with two buttons: 0 for the first, 1 for the second, nothing when it was
    // dismissed without a button or not shown. Callers take only 0 as consent.
    virtual QCoro::Task<std::optional<int>> ask(QPointer<QWidget> from, QString firstButton, QString secondButton, QString question,
                                                Look look) = 0;
    // The question with "확인" and "취소", closed also by a tap beside it: true only for "확인".
    virtual QCoro::Task<bool> confirm(QPointer<QWidget> from, QString question) = 0;
    // The action sheet of two choices and "취소" at the bottom; the tapped choice's action
    // runs once the sheet has closed (onCancel for "취소" or a tap beside it).
    virtual QCoro::Task<void> offerTwo(QPointer<QWidget> from, QString firstText, DialogAction first, DialogAction second,
                                       QString secondText, DialogAction onCancel) = 0;

    // Actions that need an account ask a signed-out listener "로그인이 필요합니다.\n
    // 로그인하시겠습니까?" first, in one of two ways. Ask, log in, go on: true when a member is
    // signed in afterwards (at once when one was).
    virtual QCoro::Task<bool> signInToGoOn(QPointer<QWidget> from, SignInService *signIn) = 0;
    // Ask, log in, stop (a writing sheet): true only when a member was signed in already.
    virtual QCoro::Task<bool> signInOrStop(QPointer<QWidget> from, SignInService *signIn) = 0;

    // The reasons for a report: the chosen one (1 and up), or -1 when none was sent.
    virtual QCoro::Task<int> chooseReportReason(QPointer<QWidget> from, SignInService *signIn) = 0;
    // Reporting another listener's content: the reason, the report, "신고하였습니다." and the
    // author hidden on this device (ReportFlow). True when the report was taken ("SUC"), or
    // may have been (no answer) and its author is hidden now.
    virtual QCoro::Task<bool> report(QPointer<QWidget> from, SignInService *signIn, MyDataManager *myData, ReportedContent content) = 0;

    // The programme's information card; completes when it has closed.
    virtual QCoro::Task<void> showProgramInfo(QPointer<QWidget> from, ModelProgram program) = 0;
    // The poll on air, for a vote or its results; completes when it has closed.
    virtual QCoro::Task<void> showPoll(QPointer<QWidget> from, toolkit::AppContext context, ModelPoll poll) = 0;
    // The sheet of an appeal against a chat block; completes when it has closed.
    virtual QCoro::Task<void> writeAppeal(QPointer<QWidget> from, int channel, int programId, SignInService *signIn) = 0;
    // The "to DJ" writing sheet: the text that was sent, nothing when it closed otherwise.
    // modifyTextType picks the kind edited.
    virtual QCoro::Task<std::optional<ToDjTextInfo>> writeToDj(QPointer<QWidget> from, ToDjWriteTarget target, SignInService *signIn,
                                                               std::optional<int> modifyTextType) = 0;
};
