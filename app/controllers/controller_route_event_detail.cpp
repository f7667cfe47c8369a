/*
 * Runs the replies of one event: a paged loader fetches them by event ID, and coroutines write,
 * delete, report and unblock through the reply service, the member's data and dialogs. They share
 * m_busy, which is set before the guarded wait and has to be cleared on each path that leaves the
 * controller alive, or later taps would do nothing. After such a wait they check a QPointer to the
 * controller before touching members, since the page can close while a dialog or request is open.
 * A successful write or delete reloads the list instead of editing its rows.
 */
#include "app/controllers/controller_route_event_detail.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/services/reply_service.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"

#include <QWidget>

namespace {

constexpr auto kTag = "RouteEventDetailController";

ReplyTarget targetOf(const ModelVavEvent &event)
{
    ReplyTarget target;
    target.parentId = event.eventID;
    return target;
}

} // namespace

const QString RouteEventDetailController::kWriteFailed = QStringLiteral("댓글 작성에 실패했습니다.\n잠시 후 다시 시도해주세요.");
const QString RouteEventDetailController::kDeleteFailed = QStringLiteral("댓글 삭제에 실패했습니다.\n잠시 후 다시 시도해주세요.");

RouteEventDetailController::RouteEventDetailController(const toolkit::AppContext &context, ModelVavEvent event,
                                                       QObject *parent)
    : ChangeNotifier(parent)
    , m_event(std::move(event))
    , m_myData(&context.get<MyDataManager>())
    , m_signIn(&context.get<SignInService>())
    , m_dialogs(&context.get<DialogPresenter>())
{
    // Copied out so that the fetch function holds the ID by value and does not reach into the
    // controller.
    const qint64 eventID = m_event.eventID;
    // With ten rows a page, 7 rows end the list. A total of 20 needs one more request: the page
    // after the second full one comes back with 0 rows, which ends it.
    m_loader = std::make_unique<PagedLoader<ModelVavEventReply>>(
        [eventID](int page) { return ReplyService::eventReplies(eventID, page); },
        // A full page may have a next one; a short page is the last.
        [](const QList<ModelVavEventReply> &rows, int) { return rows.size() == kPageSize; });
    m_loader->reload();
}

RouteEventDetailController::~RouteEventDetailController() = default;

const KeptList<ModelBlockedUser> &RouteEventDetailController::blockedUsers() const
{
    return m_myData->blockedUsers();
}

bool RouteEventDetailController::isOwn(const ModelVavEventReply &reply) const
{
    // The number is compared only while signed in, so a signed-out listener owns no reply whatever
    // number AuthManager returns.
    return m_signIn->isSignin() && reply.userNo == AuthManager::userNo();
}

bool RouteEventDetailController::isBlocked(const ModelVavEventReply &reply) const
{
    // Once the personal data is gone, nobody counts as blocked.
    return m_myData && m_myData->checkBlockedUser(reply.userNo);
}

QCoro::Task<bool> RouteEventDetailController::send(QPointer<QWidget> page, QString text)
{
    if (m_busy)
        co_return false;
    // Trimming serves only this test; the text is posted as it was typed.
    if (text.trimmed().isEmpty()) {
        auto telling = m_dialogs->tell(page, QStringLiteral("댓글을 입력해주세요"), DialogIcon::none);
        co_await std::move(telling);
        co_return false;
    }
    SignInService *signIn = m_signIn;
    if (signIn->isSignOut()) {
        // Ask, log in, stop: the listener sends again.
        auto asking = m_dialogs->signInOrStop(page, signIn);
        co_await std::move(asking);
        co_return false;
    }
    const ReplyTarget target = targetOf(m_event);
    // The replies shown now: a reply read back after a lost answer is none of them. A list not
    // loaded (or whose load failed) is read before the write.
    std::optional<QList<qint64>> shown;
    // Three cases have to stay apart: rows 51 and 50 give a list of both IDs, a list known to be
    // empty gives an empty one, and a list not loaded gives no value at all. Passing an empty list
    // for the last case would claim that there were no replies.
    if (!m_loader->rows().isEmpty() || m_loader->state() == LoadState::empty) {
        shown.emplace();
        for (const ModelVavEventReply &reply : m_loader->rows())
            shown->append(reply.replyID);
    }
    QPointer<RouteEventDetailController> self(this);
    // Set only now, so the returns above have nothing to release.
    m_busy = true;
    auto posting = ReplyService::post(ReplyService::Kind::event, target, text, AuthManager::dispName(), AuthManager::userID(),
                                      AuthManager::userNo(), shown);
    const PostOutcome posted = co_await std::move(posting);
    if (!self)
        co_return false;
    if (posted.done()) {
        // Emitted before the reload starts and while m_busy is still set: a directly connected
        // slot runs ahead of the new request and sees isBusy() as true.
        Q_EMIT reloadedFromTop();
        m_loader->reload();
        m_busy = false;
        co_return true;
    }
    // Not made, or not known: the text stays (and the next press of it reads it back first).
    DialogPresenter::Look look;
    look.icon = DialogIcon::redCheck;
    // The reason goes on a line of its own after the general text, and is left out when it is
    // empty so that no bare label shows.
    const QString failed = posted.reason.isEmpty() ? kWriteFailed : kWriteFailed + QStringLiteral("\n사유: ") + posted.reason;
    auto telling = posted.unknown() ? m_dialogs->tellUnsure(page, QString::fromUtf8(kUnsurePostText)) : m_dialogs->inform(page, failed, look);
    co_await std::move(telling);
    // Released only after the message has closed, so a further send or delete does nothing while
    // it is open.
    if (self)
        m_busy = false;
    co_return false;
}

QCoro::Task<void> RouteEventDetailController::remove(QPointer<QWidget> page, ModelVavEventReply reply)
{
    // Ownership is checked here as well, whatever the page offered, so another listener's reply
    // never gets as far as the question.
    if (m_busy || !isOwn(reply))
        co_return;
    QPointer<RouteEventDetailController> self(this);
    m_busy = true;
    DialogPresenter::Look look;
    look.barrierDismissible = true;
    look.icon = DialogIcon::question;
    auto asking = m_dialogs->ask(page, QStringLiteral("삭제"), QStringLiteral("취소"), QStringLiteral("댓글을 삭제할까요?"), look);
    const std::optional<int> answer = co_await std::move(asking);
    if (!self)
        co_return;
    // 0 is the first button, "삭제". The second button gives another number and a dismissed dialog
    // may give no value; both differ from 0, so anything but a clear yes cancels.
    if (answer != 0) {
        m_busy = false;
        co_return;
    }
    auto removing = ReplyService::remove(ReplyService::Kind::event, targetOf(m_event), reply.replyID, AuthManager::userNo());
    const WriteResult removed = co_await std::move(removing);
    if (!self)
        co_return;
    if (removed.done()) {
        Q_EMIT reloadedFromTop();
        m_loader->reload();
        m_busy = false;
        co_return;
    }
    // Refused with the server's reason, or not sure; the reply stays listed.
    look.icon = DialogIcon::redCheck;
    // The Look of the question is used again, so its dismissible barrier has to be turned off for
    // the message.
    look.barrierDismissible = false;
    auto telling = removed.outcome == WriteOutcome::unknown ? m_dialogs->tellUnsure(page, removed.told(kDeleteFailed))
                                                            : m_dialogs->inform(page, removed.told(kDeleteFailed), look);
    co_await std::move(telling);
    if (self)
        m_busy = false;
}

QCoro::Task<void> RouteEventDetailController::tapReply(QPointer<QWidget> page, ModelVavEventReply reply)
{
    // m_busy is left alone here because unblock() and report() test and set it themselves; setting
    // it first would make both return at once.
    if (isBlocked(reply)) {
        auto unblocking = unblock(page, reply);
        co_await std::move(unblocking);
        co_return;
    }
    auto reporting = report(page, reply);
    co_await std::move(reporting);
}

QCoro::Task<void> RouteEventDetailController::report(QPointer<QWidget> page, ModelVavEventReply reply)
{
    Logger::debug(kTag, QStringLiteral("onReport"));
    if (m_busy || isOwn(reply))
        co_return;
    QPointer<RouteEventDetailController> self(this);
    ReportedContent content;
    content.kind = ReplyService::ReportKind::eventItemReply;
    content.ch = 0;
    content.pid = m_event.eventID;
    content.problemText = reply.content;
    content.authorUserNo = reply.userNo;
    content.authorDispName = reply.dispName;
    // Held for the whole report dialog, including any step it takes before the report is sent.
    m_busy = true;
    auto reporting = m_dialogs->report(page, m_signIn, m_myData, content);
    co_await std::move(reporting);
    if (self)
        m_busy = false;
}

QCoro::Task<void> RouteEventDetailController::unblock(QPointer<QWidget> page, ModelVavEventReply reply)
{
    if (m_busy)
        co_return;
    QPointer<RouteEventDetailController> self(this);
    m_busy = true;
    DialogPresenter::Look look;
    look.barrierDismissible = true;
    auto asking = m_dialogs->ask(page, QStringLiteral("차단 해제"), QStringLiteral("취소"), QStringLiteral("차단을 해제하시겠습니까?"), look);
    const std::optional<int> answer = co_await std::move(asking);
    if (!self)
        co_return;
    // Taken after the wait as a guarded pointer: the personal data may have gone while the
    // question was open, and then the unblock is skipped.
    QPointer<MyDataManager> myData = m_myData;
    if (answer == 0 && myData) {
        auto removing = myData->removeBlockedUser(reply.userNo);
        const WriteResult shown = co_await std::move(removing);
        // Success needs no message, as the rows follow blockedUsers().
        if (self && !shown.done()) {
            auto telling = m_dialogs->tellNotDone(page, shown, QString::fromUtf8(kUnblockFailedText));
            co_await std::move(telling);
        }
    }
    // Reached after a cancel, a success and a failure alike, so this one release covers them all.
    if (self)
        m_busy = false;
}
