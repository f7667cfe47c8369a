/*
 * Shows the replies of one target as a paged list and runs the listener's actions on them. The
 * constructor gives the loader two callbacks that turn a page number into a request and judge
 * whether more rows follow. Writing and deleting go through runGuarded, which holds the busy flag
 * and reloads the list after a success; reporting and unblocking set the same flag themselves, so
 * these actions exclude one another. An action can outlast the controller, so after a wait its
 * members are used only once a QPointer shows it is still there.
 */
#include "app/controllers/tile_reply_controller.h"

#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/services/reply_service.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr auto kTag = "TileReplyController";

// A free function with parameters by value: the coroutine keeps its own copies and needs nothing
// of the controller while it waits.
QCoro::Task<QList<ModelReply>> fetchReplies(ReplyService::Kind kind, ReplyTarget target, std::optional<int> reqSize,
                                            qsizetype skip)
{
    auto listing = ReplyService::list(kind, target, reqSize);
    QList<ModelReply> replies = co_await std::move(listing);
    // A skip beyond the end gives an empty list. With 40 asked for, 25 received and 20 skipped, 5
    // new rows remain.
    co_return replies.mid(skip);
}

} // namespace

const QString TileReplyController::kBlockedWriter = QStringLiteral("글쓰기 차단된 사용자입니다.\n채팅 공지사항 확인 후 이의신청을 통해 문의 바랍니다.");
const QString TileReplyController::kBlankReply = QStringLiteral("댓글을 입력해주세요");
const QString TileReplyController::kDeleteFailed = QStringLiteral("댓글 삭제에 실패했습니다.\n잠시 후 다시 시도해주세요.");
const QString TileReplyController::kWriteFailed = QStringLiteral("댓글 작성에 실패했습니다.\n잠시 후 다시 시도해주세요.");

// MyBlockedInfoProvider is the one dependency looked up with find: it may be null, and
// onCatchTextFieldFocus tests for that.
TileReplyController::TileReplyController(const toolkit::AppContext &context, ReplyService::Kind kind,
                                         ReplyTarget target, std::optional<int> reqSize, QObject *parent)
    : ChangeNotifier(parent)
    , m_kind(kind)
    , m_target(std::move(target))
    , m_reqSize(reqSize)
    , m_myData(&context.get<MyDataManager>())
    , m_blocked(context.find<MyBlockedInfoProvider>())
    , m_onair(&context.get<OnairProgramProvider>())
    , m_signIn(&context.get<SignInService>())
    , m_dialogs(&context.get<DialogPresenter>())
{
    // A growing list asks for the first size * (pages shown) replies at once and keeps those
    // beyond what it has; a plain list is one request.
    auto fetch = [this](int page) {
        // After a reload the loader counts from page 1 again, while that first page stands for all
        // pages shown before. With a size of 20 and m_pagesBefore at 2, page 1 asks for 60 and
        // skips none; page 2 asks for 80 and skips 60.
        const int pages = page + m_pagesBefore;
        const std::optional<int> size = m_reqSize ? std::optional<int>(*m_reqSize * pages) : std::nullopt;
        const qsizetype skip = (m_reqSize && page > 1) ? qsizetype(*m_reqSize) * (pages - 1) : 0;
        return fetchReplies(m_kind, m_target, size, skip);
    };
    auto hasMore = [this](const QList<ModelReply> &rows, int page) {
        // Noted for reload(), which has to ask for as many pages again.
        m_shownPages = page + m_pagesBefore;
        if (!m_reqSize)
            return false;
        // Page 1 is measured against everything it asked for, later pages against one page, since
        // their earlier rows were cut off. Fewer rows than that mean the end of the list.
        const int expected = page == 1 ? *m_reqSize * m_shownPages : *m_reqSize;
        return rows.size() >= expected;
    };
    m_loader = std::make_unique<PagedLoader<ModelReply>>(fetch, hasMore);
    connect(m_loader.get(), &PagedLoaderBase::changed, this, &TileReplyController::notifyListeners);
    // Started last, once the callbacks and the connection are in place, so that no change is
    // missed.
    m_loader->reload();
}

TileReplyController::~TileReplyController() = default;

const KeptList<ModelBlockedUser> &TileReplyController::blockedUsers() const
{
    return m_myData->blockedUsers();
}

bool TileReplyController::isSignedIn() const
{
    return m_signIn->isSignin();
}

bool TileReplyController::isOwn(const ModelReply &reply) const
{
    // The sign-in test matters because a signed-out listener's number is 0, which would match a
    // reply that carries 0.
    return isSignedIn() && reply.userNo == AuthManager::userNo();
}

bool TileReplyController::isBlocked(const ModelReply &reply) const
{
    return isServerBlocked(reply) || m_myData->checkBlockedUser(reply.userNo);
}

void TileReplyController::reload()
{
    // Makes the coming page 1 cover the pages already shown, so the list does not shrink after a
    // write: 3 shown pages give 2 before it. The max keeps the result from going below 0.
    if (m_reqSize)
        m_pagesBefore = std::max(m_shownPages, 1) - 1;
    m_loader->reload();
}

void TileReplyController::update()
{
    m_loader->loadMore();
}

void TileReplyController::onOpenAllReply()
{
    m_openAll = true;
    notifyListeners();
}

// Runs work with the busy flag set and returns its answer; false also when something else is
// running or the controller has gone. work is taken by value because a coroutine lambda reads its
// captures from the closure, which this frame keeps alive until the work has ended.
QCoro::Task<bool> TileReplyController::runGuarded(std::function<QCoro::Task<bool>()> work)
{
    if (m_busy)
        co_return false;
    QPointer<TileReplyController> self(this);
    m_busy = true;
    auto running = work();
    const bool done = co_await std::move(running);
    if (!self)
        co_return false;
    // Released before the reload and the notification, so that listeners find the controls free
    // again.
    m_busy = false;
    if (done)
        reload();
    notifyListeners();
    co_return done;
}

QCoro::Task<void> TileReplyController::sendBtnCallback(QPointer<QWidget> context, QString text)
{
    // A press while another action runs, or by a signed-out listener, is dropped without a
    // message.
    if (m_busy || !isSignedIn())
        co_return;
    if (text.trimmed().isEmpty()) {
        auto telling = m_dialogs->tell(context, kBlankReply, DialogIcon::none);
        co_await std::move(telling);
        co_return;
    }
    QPointer<TileReplyController> self(this);
    // Copied for the work below, which then finishes its request even when the controller goes
    // meanwhile.
    const ReplyService::Kind kind = m_kind;
    const ReplyTarget target = m_target;
    // The replies shown now: a reply read back after a lost answer is none of them. A list not
    // loaded (or whose load failed) is read before the write.
    std::optional<QList<qint64>> shown;
    // An empty list that was loaded sets shown to "no replies"; an empty list in another state
    // leaves it unset, meaning "not known".
    if (!replyList().isEmpty() || m_loader->state() == LoadState::empty) {
        shown.emplace();
        for (const ModelReply &reply : replyList())
            shown->append(reply.replyID);
    }
    // Shared because runGuarded hands back only a bool and works on a copy of the lambda; the
    // reason and the unknown case have to reach the code below.
    auto outcome = std::make_shared<PostOutcome>();
    auto work = [kind, target, text, shown, outcome]() -> QCoro::Task<bool> {
        auto posting = ReplyService::post(kind, target, text, AuthManager::dispName(), AuthManager::userID(), AuthManager::userNo(), shown);
        *outcome = co_await std::move(posting);
        Logger::debug(QString::fromLatin1(kTag), QStringLiteral("write: %1 %2").arg(int(outcome->outcome)).arg(outcome->reason));
        co_return outcome->done();
    };
    // Nothing waits between the busy test at the top and this call, so with the controller alive a
    // false comes from the post itself.
    auto guarded = runGuarded(work);
    const bool written = co_await std::move(guarded);
    if (!self)
        co_return;
    if (written) {
        // Only what was sent leaves the field: what was typed meanwhile stays.
        Q_EMIT inputSent(text);
        if (ReplyService::isPodcast(m_kind))
            Q_EMIT scrollToTop();
    } else if (outcome->unknown()) {
        // The text stays; the next press reads the reply back before it writes again.
        auto telling = m_dialogs->tellUnsure(context, QString::fromUtf8(kUnsurePostText));
        co_await std::move(telling);
    } else {
        // Refused (with the server's reason), or found not made: the text stays for another try.
        DialogPresenter::Look look;
        look.icon = DialogIcon::redCheck;
        const QString failed = outcome->reason.isEmpty() ? kWriteFailed : kWriteFailed + QStringLiteral("\n사유: ") + outcome->reason;
        auto telling = m_dialogs->inform(context, failed, look);
        co_await std::move(telling);
    }
}

QCoro::Task<void> TileReplyController::onRemoveReply(QPointer<QWidget> context, qint64 replyID)
{
    if (m_busy)
        co_return;
    QPointer<TileReplyController> self(this);
    const ReplyService::Kind kind = m_kind;
    const ReplyTarget target = m_target;
    DialogPresenter *dialogs = m_dialogs;
    // The question is part of the guarded work: the flag is set while the dialog is open, and a
    // second press cannot open another.
    auto work = [kind, target, replyID, context, dialogs]() -> QCoro::Task<bool> {
        auto asking = dialogs->confirm(context, QStringLiteral("삭제하시겠습니까?"));
        const bool confirmed = co_await std::move(asking);
        // A "no" counts as not done, so runGuarded does not reload.
        if (!confirmed)
            co_return false;
        auto removing = ReplyService::remove(kind, target, replyID, AuthManager::userNo());
        const WriteResult removed = co_await std::move(removing);
        Logger::debug(QString::fromLatin1(kTag), QStringLiteral("delete: %1 %2").arg(int(removed.outcome)).arg(removed.reason));
        if (!removed.done()) {
            // Refused with the server's reason, or not sure; the row stays until it is gone.
            auto telling = dialogs->tellNotDone(context, removed, kDeleteFailed);
            co_await std::move(telling);
        }
        co_return removed.done();
    };
    auto guarded = runGuarded(work);
    co_await std::move(guarded);
}

QCoro::Task<void> TileReplyController::onNotifyReply(QPointer<QWidget> row, ModelReply reply)
{
    Logger::debug(QString::fromLatin1(kTag), QStringLiteral("onReport"));
    // One's own reply cannot be reported. A signed-out listener passes this test whoever wrote the
    // reply.
    if (m_busy || (isSignedIn() && reply.userNo == AuthManager::userNo()))
        co_return;
    ReportedContent content;
    content.kind = ReplyService::reportKindOf(m_kind);
    if (ReplyService::isPodcast(m_kind)) {
        content.ch = 0;
        // A programme's replies hang on the programme itself.
        content.pid = m_target.podcastId ? *m_target.podcastId : m_target.parentId;
    } else {
        content.ch = m_target.programCh.value_or(0);
        // A target without a programme is reported under the one on air at this moment.
        content.pid = m_target.programPid ? *m_target.programPid : m_onair->onairProgram().pid;
    }
    content.problemText = reply.content;
    content.authorUserNo = reply.userNo;
    content.authorDispName = reply.dispName;
    QPointer<TileReplyController> self(this);
    // Set by hand because runGuarded would reload the list after a success; here listeners are
    // only told to look again.
    m_busy = true;
    auto reporting = m_dialogs->report(row, m_signIn, m_myData, content);
    co_await std::move(reporting);
    if (!self)
        co_return;
    m_busy = false;
    notifyListeners();
}

QCoro::Task<void> TileReplyController::onTapReply(QPointer<QWidget> row, ModelReply reply)
{
    // A tap on a reply that is not blocked reports it; on a blocked one it offers to lift the
    // block.
    if (!isBlocked(reply)) {
        auto notifying = onNotifyReply(row, reply);
        co_await std::move(notifying);
        co_return;
    }
    // Only the member's own block can be lifted here, so a reply blocked by the server does not
    // react.
    if (isServerBlocked(reply) || m_busy)
        co_return;
    QPointer<TileReplyController> self(this);
    m_busy = true;
    DialogPresenter::Look look;
    look.barrierDismissible = true;
    auto asking = m_dialogs->ask(row, QStringLiteral("차단 해제"), QStringLiteral("취소"), QStringLiteral("차단을 해제하시겠습니까?"), look);
    const std::optional<int> answer = co_await std::move(asking);
    // 0 is the first button, the one that lifts the block. A dialog closed without a choice gives
    // no value, which never equals 0.
    if (answer == 0 && self) {
        auto removing = m_myData->removeBlockedUser(reply.userNo);
        const WriteResult shown = co_await std::move(removing);
        if (self && !shown.done()) {
            auto telling = m_dialogs->tellNotDone(row, shown, QString::fromUtf8(kUnblockFailedText));
            co_await std::move(telling);
        }
    }
    if (!self)
        co_return;
    m_busy = false;
    notifyListeners();
}

bool TileReplyController::onCatchTextFieldFocus(QPointer<QWidget> context)
{
    // True lets the listener go on writing. Blocks are looked up per programme, so a target
    // without one has nothing to test.
    if (!m_target.programPid || !m_blocked)
        return true;
    // Not waited for, since the focus needs an answer at once: the test below may still see the
    // earlier state, and a later focus the updated one.
    toolkit::fireAndForget(m_blocked->update(m_target.programCh.value_or(0), *m_target.programPid), QString::fromLatin1(kTag));
    if (!m_blocked->isBlocked())
        return true;
    toolkit::fireAndForget(m_dialogs->inform(context, kBlockedWriter, {}), QString::fromLatin1(kTag));
    return false;
}

QCoro::Task<void> TileReplyController::checkLogin(QPointer<QWidget> context)
{
    QPointer<TileReplyController> self(this);
    auto asking = m_dialogs->signInToGoOn(context, m_signIn);
    const bool signedIn = co_await std::move(asking);
    // Signing in changes what isOwn() answers, so listeners are told; a declined sign-in changes
    // nothing.
    if (self && signedIn)
        notifyListeners();
}
