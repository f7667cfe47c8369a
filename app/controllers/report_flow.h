#pragma once

#include "app/models/write_result.h"
#include "app/navigation/dialog_presenter.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class MyDataManager;
class QWidget;
class SignInService;

// Reporting another listener's content: the reason dialog (without a reason nothing is sent),
// the report of the content's kind, and what became of it. "SUC": "신고하였습니다." (not
// waited for) and the author hidden (MyDataManager::addBlockedUser). A refusal tells the
// server's reason. No answer: nothing can read a report back, so the listener is told it is
// not sure whether the report went in, and the author is hidden as they asked; a report of
// the same content afterwards asks (kAskAgain) before it is sent again. The presenter that
// draws the dialogs holds one.
class ReportFlow
{
public:
    // What is reported, and the name under which its author is hidden afterwards.
    using Content = ReportedContent;

    static const QString kFailed;
    static const QString kUnsure;
    static const QString kAskAgain;

    // dialogs asks and tells, and outlives every report it runs.
    explicit ReportFlow(DialogPresenter &dialogs);

    // True when the report was taken, or may have been and its author is hidden now.
    QCoro::Task<bool> run(QPointer<QWidget> context, SignInService *signIn, MyDataManager *myData, Content content);

    // Sends the report with the reason the listener chose, asking first (kAskAgain) when an
    // earlier report of the same content got no answer; none when the listener declined. A
    // refusal, or an unknown outcome, is told here (kFailed, kUnsure); what is hidden is the
    // caller's.
    static QCoro::Task<std::optional<WriteResult>> send(DialogPresenter *dialogs, QPointer<QWidget> context, ContentReport content,
                                                        int reason);

private:
    DialogPresenter *m_dialogs;
};
