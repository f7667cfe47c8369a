#pragma once

#include "app/navigation/dialog_presenter.h"
#include "app/services/reply_service.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class MyDataManager;
class QWidget;
class SignInService;

// Reporting another listener's content: the reason dialog; without a reason nothing is sent.
// The report of the content's kind; on "SUC" the message "신고하였습니다." (not waited for)
// and the author hidden locally (MyDataManager::addBlockedUser). Any other answer, or none,
// shows nothing.
class ReportFlow
{
public:
    ReportFlow() = delete;

    using Kind = ReplyService::ReportKind;

    // What is reported, and the name under which its author is hidden afterwards.
    using Content = ReportedContent;

    // True when the report was taken ("SUC"). dialogs asks and tells from context and
    // outlives the flow.
    static QCoro::Task<bool> run(DialogPresenter *dialogs, QPointer<QWidget> context, SignInService *signIn, MyDataManager *myData,
                                 Content content);
};
