/*
 * Carries a report through from choosing a reason to hiding the author. The chosen reason and the
 * content go to the API call that fits the content's kind; only an answer of "SUC" leads on to the
 * notice and to adding the author to the blocked users. The result tells whether the report was
 * accepted, not whether the hiding worked.
 */
#include "app/widgets/kit/report_flow.h"

#include "app/apis/api_write_notify.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/models/model_blocked_user.h"
#include "app/utils/logger.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_radio.h"
#include "app/widgets/kit/login_gate.h"
#include "toolkit/fire_and_forget.h"

namespace {

constexpr auto kTag = "ReportFlow";

// The api is held by reference and must outlive the awaited call; run keeps it in its own
// coroutine frame until the answer is in.
QCoro::Task<ModelRoziziReturn> send(APIWriteNotify &api, ReportFlow::Content c, int reason, int userNo)
{
    switch (c.kind) {
    case ReportFlow::Kind::chat: co_return co_await api.notifyChat(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
    case ReportFlow::Kind::fromDjPhoto:
        co_return co_await api.notifyFromDjPhoto(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
    case ReportFlow::Kind::toDjText:
        co_return co_await api.notifyToDjText(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
    case ReportFlow::Kind::toDjReply:
        co_return co_await api.notifyToDjReply(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
    case ReportFlow::Kind::podcastProgReply:
        co_return co_await api.notifyPodcastProgReply(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
    case ReportFlow::Kind::podcastItemReply:
        co_return co_await api.notifyPodcastItemReply(c.ch, reason, c.pid, c.problemText, c.authorUserNo, userNo);
    case ReportFlow::Kind::eventItemReply:
        // This call alone takes no ch.
        co_return co_await api.notifyEventItemReply(reason, c.pid, c.problemText, c.authorUserNo, userNo);
    }
    // A kind that matches no case sends nothing and counts as a failure.
    co_return ModelRoziziReturn::fail();
}

} // namespace

QCoro::Task<bool> ReportFlow::run(QPointer<QWidget> context, SignInService *signIn, MyDataManager *myData, Content content)
{
    auto choosing = showRadioDialog(context, LoginGate::service(signIn));
    const int reason = co_await std::move(choosing);
    // Reasons count from 1; anything lower ends the flow before a request is made.
    if (reason < 1)
        co_return false;
    APIWriteNotify api;
    QString result;
    try {
        auto sending = send(api, content, reason, AuthManager::userNo());
        const ModelRoziziReturn answer = co_await std::move(sending);
        result = answer.result;
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("report not sent: ") + QString::fromUtf8(e.what()));
        co_return false;
    }
    if (result != QLatin1String("SUC"))
        co_return false;
    // The widget may have been destroyed during the waits above; the QPointer is then null and
    // only the notice is skipped.
    if (context) {
        OnebuttonDialogOptions options;
        options.icon = DialogIcon::redCheck;
        // Not awaited, so the author is hidden without waiting for the notice to be closed.
        toolkit::fireAndForget(showOnebuttonDialog(context, QStringLiteral("신고하였습니다."), options), QString::fromLatin1(kTag));
    }
    if (myData) {
        ModelBlockedUser author;
        author.hideUserNo = content.authorUserNo;
        author.hideProtoVer = 2;
        author.hideDispName = content.authorDispName;
        try {
            auto hiding = myData->addBlockedUser(author);
            co_await std::move(hiding);
        } catch (const std::exception &e) {
            // The report has already been accepted by now, so a failure to hide the author is
            // logged and the result stays true.
            Logger::warning(kTag, QStringLiteral("author not hidden: ") + QString::fromUtf8(e.what()));
        }
    }
    co_return true;
}
