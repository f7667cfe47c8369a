#pragma once

#include "app/navigation/dialog_presenter.h"

#include <QCoroTask>
#include <QPointer>

class MyDataManager;
class QWidget;
class SignInService;

// Reporting another listener's content: the reason dialog; without a reason nothing is sent.
// The report of the content's kind; on "SUC" the message "신고하였습니다." (not waited for)
// and the author hidden locally (MyDataManager::addBlockedUser). Any other answer, or none,
// shows nothing. The presenter that draws the dialogs holds one.
class ReportFlow
{
public:
    // What is reported, and the name under which its author is hidden afterwards.
    using Content = ReportedContent;

    // dialogs asks and tells, and outlives every report it runs.
    explicit ReportFlow(DialogPresenter &dialogs);

    // True when the report was taken ("SUC").
    QCoro::Task<bool> run(QPointer<QWidget> context, SignInService *signIn, MyDataManager *myData, Content content);

private:
    DialogPresenter *m_dialogs;
};
