/*
 * Takes a report from the choice of a reason through the sending to hiding the author. run() leads
 * and calls send(), which asks first when an earlier report of the same content is in doubt, then
 * sends, remembers the outcome and shows any failure. Both work on a presenter pointer and
 * QPointers rather than on the flow's members, so the flow may go after the first wait.
 */
#include "app/controllers/report_flow.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/models/model_blocked_user.h"
#include "app/services/reply_service.h"
#include "app/services/write_read_back.h"
#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"

#include <QCryptographicHash>

namespace {

constexpr auto kTag = "ReportFlow";

// The report of one content by the signed-in member, as the earlier reports are remembered.
QString reportKey(const ContentReport &content)
{
    // The hash stands in for the text, so the key holds 40 hex digits however long the text is,
    // and the same text gives the same key.
    const QByteArray text = QCryptographicHash::hash(content.problemText.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("report/%1/%2/%3/%4").arg(int(content.kind)).arg(content.pid).arg(content.authorUserNo).arg(QString::fromLatin1(text));
}

} // namespace

const QString ReportFlow::kFailed = QStringLiteral("신고에 실패하였습니다. 잠시 후 다시 시도해 주십시오.");
const QString ReportFlow::kUnsure = QStringLiteral("서버의 응답이 없어 신고가 접수되었는지 확인하지 못했습니다.");
const QString ReportFlow::kAskAgain = QStringLiteral("앞서 한 신고가 접수되었는지 확인하지 못했습니다.\n다시 신고하시겠습니까?");

ReportFlow::ReportFlow(DialogPresenter &dialogs)
    : m_dialogs(&dialogs)
{
}

// An empty result means the member chose not to report again and nothing was sent. Otherwise the
// result says what became of the report, and a failure message has already been started.
QCoro::Task<std::optional<WriteResult>> ReportFlow::send(DialogPresenter *dialogs, QPointer<QWidget> context, ContentReport content,
                                                         int reason)
{
    const QString key = reportKey(content);
    // Read once before the question, so the doubt, the report and the remembered outcome all
    // belong to one member.
    const int member = AuthManager::userNo();
    if (WriteReadBack::inDoubt(member, key)) {
        auto asking = dialogs->confirm(context, kAskAgain);
        const bool again = co_await std::move(asking);
        if (!again)
            co_return std::nullopt;
    }
    auto sending = WriteReadBack::answerOf(ReplyService::report(content, reason, member));
    const WriteAnswer answer = co_await std::move(sending);
    // Nothing reads a report back: an answer that did not come leaves it unknown.
    auto settling = WriteReadBack::settle(answer, {QStringLiteral("SUC")}, {});
    const WriteResult settled = co_await std::move(settling);
    // Kept for failures too: an unknown outcome is what makes the next report of this content ask
    // first.
    WriteReadBack::remember(member, key, settled.outcome);
    if (!settled.done()) {
        Logger::warning(kTag, QStringLiteral("the report was not taken (%1) %2").arg(int(settled.outcome)).arg(settled.reason));
        if (context) {
            toolkit::fireAndForget(dialogs->tellNotDone(context, settled, kFailed, DialogIcon::none, kUnsure), QString::fromLatin1(kTag));
        }
    }
    co_return settled;
}

// True means the report was taken or the author is now hidden, so the caller can treat the content
// as dealt with.
QCoro::Task<bool> ReportFlow::run(QPointer<QWidget> context, SignInService *signIn, MyDataManager *myData, Content content)
{
    // The flow itself is not read after the first wait; the presenter outlives the report.
    DialogPresenter *dialogs = m_dialogs;
    const QPointer<MyDataManager> data(myData);
    auto choosing = dialogs->chooseReportReason(context, signIn);
    const int reason = co_await std::move(choosing);
    // Without a reason of 1 or more nothing is sent and nobody is hidden.
    if (reason < 1)
        co_return false;
    auto sending = send(dialogs, context, content, reason);
    const std::optional<WriteResult> sent = co_await std::move(sending);
    // Only a refusal or a declined repeat ends here. An unknown outcome goes on to hide the
    // author, though without the success message.
    if (!sent || sent->outcome == WriteOutcome::refused)
        co_return false;
    if (sent->done() && context) {
        DialogPresenter::Look look;
        look.icon = DialogIcon::redCheck;
        // Not waited for, so hiding the author starts while the message is still up.
        toolkit::fireAndForget(dialogs->inform(context, QStringLiteral("신고하였습니다."), look), QString::fromLatin1(kTag));
    }
    if (data) {
        ModelBlockedUser author;
        author.hideUserNo = content.authorUserNo;
        author.hideProtoVer = 2;
        author.hideDispName = content.authorDispName;
        auto hiding = data->addBlockedUser(author);
        const WriteResult hidden = co_await std::move(hiding);
        if (!hidden.done())
            Logger::warning(kTag, QStringLiteral("author not hidden (%1) %2").arg(int(hidden.outcome)).arg(hidden.reason));
    }
    // With an unknown report the result rests on the block list: true once the author is on it,
    // false when hiding failed and they were not on it before.
    co_return sent->done() || (data && data->checkBlockedUser(content.authorUserNo));
}
