#include "app/controllers/report_flow.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/models/model_blocked_user.h"
#include "app/services/reply_service.h"
#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"

namespace {

constexpr auto kTag = "ReportFlow";

} // namespace

ReportFlow::ReportFlow(DialogPresenter &dialogs)
    : m_dialogs(&dialogs)
{
}

QCoro::Task<bool> ReportFlow::run(QPointer<QWidget> context, SignInService *signIn, MyDataManager *myData, Content content)
{
    // The flow itself is not read after the first wait; the presenter outlives the report.
    DialogPresenter *dialogs = m_dialogs;
    const QPointer<MyDataManager> data(myData);
    auto choosing = dialogs->chooseReportReason(context, signIn);
    const int reason = co_await std::move(choosing);
    if (reason < 1)
        co_return false;
    QString result;
    try {
        auto sending = ReplyService::report(content, reason, AuthManager::userNo());
        result = co_await std::move(sending);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("report not sent: ") + QString::fromUtf8(e.what()));
        co_return false;
    }
    if (result != QLatin1String("SUC"))
        co_return false;
    if (context) {
        DialogPresenter::Look look;
        look.icon = DialogIcon::redCheck;
        toolkit::fireAndForget(dialogs->inform(context, QStringLiteral("신고하였습니다."), look), QString::fromLatin1(kTag));
    }
    if (data) {
        ModelBlockedUser author;
        author.hideUserNo = content.authorUserNo;
        author.hideProtoVer = 2;
        author.hideDispName = content.authorDispName;
        try {
            auto hiding = data->addBlockedUser(author);
            co_await std::move(hiding);
        } catch (const std::exception &e) {
            Logger::warning(kTag, QStringLiteral("author not hidden: ") + QString::fromUtf8(e.what()));
        }
    }
    co_return true;
}
