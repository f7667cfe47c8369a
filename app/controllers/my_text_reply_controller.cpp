#include "app/controllers/my_text_reply_controller.h"

#include "app/controllers/tile_reply_controller.h"
#include "app/managers/manager_auth.h"
#include "app/managers/sign_in_service.h"
#include "app/services/reply_service.h"
#include "app/services/to_dj_text_service.h"
#include "app/utils/logger.h"

#include <QPointer>

#include <memory>
#include <stdexcept>

namespace {

constexpr auto kTag = "MyTextReplyDialog";

// The listener's text as the parent of its replies.
ReplyTarget replyTarget(const ModelMyText &text)
{
    ReplyTarget target;
    target.parentId = text.textID;
    target.parentTitle = text.title;
    target.parentName = text.progName;
    target.programPid = text.progID;
    target.programCh = text.ch;
    target.programStation = text.station;
    return target;
}

// A post's result text: "SUC" when it was made, else the server's reason; throws when that
// cannot be known (the write's answer then is none).
QString resultOf(const PostOutcome &posted)
{
    if (posted.unknown())
        throw std::runtime_error("whether the post was made is not known");
    return posted.done() ? QStringLiteral("SUC") : posted.reason;
}

QCoro::Task<QString> postMyTextReply(ModelMyText text, QString comment, std::optional<QList<qint64>> shown, std::shared_ptr<PostOutcome> outcome)
{
    auto posting = ReplyService::post(ReplyService::Kind::toDj, replyTarget(text), comment, AuthManager::dispName(), AuthManager::userID(),
                                      AuthManager::userNo(), std::move(shown));
    *outcome = co_await std::move(posting);
    co_return resultOf(*outcome);
}

QCoro::Task<QString> postMyTextRewrite(ModelMyText edited, std::shared_ptr<PostOutcome> outcome)
{
    ToDjText text;
    text.ch = edited.ch;
    text.pid = edited.progID;
    text.station = edited.station;
    text.textID = edited.textID;
    text.textType = edited.textType;
    text.title = edited.title;
    text.body = edited.content;
    text.reqSong = edited.reqSong;
    auto posting = ToDjTextService::post(text, edited.dispName, edited.userID, AuthManager::userNo());
    *outcome = co_await std::move(posting);
    co_return resultOf(*outcome);
}

// A delete's outcome as the dialog reads an answer: "SUC" when done, the server's reason when
// refused ("" when found not made); unknown is no answer at all (a throw).
QCoro::Task<QString> removalAnswer(QCoro::Task<WriteResult> removing)
{
    const WriteResult removed = co_await std::move(removing);
    if (removed.outcome == WriteOutcome::unknown)
        throw std::runtime_error("no answer, and what the server holds could not be read");
    co_return removed.done() ? QStringLiteral("SUC") : removed.reason;
}

} // namespace

QString MyTextReplyController::blankReply()
{
    return TileReplyController::kBlankReply;
}

MyTextReplyController::MyTextReplyController(ModelMyText text, SignInService *signIn, QObject *parent)
    : ChangeNotifier(parent)
    , m_text(std::move(text))
    , m_signIn(signIn)
    // The fetch runs at once in each load: the text as it stands then is the replies' parent.
    , m_replies(kTag, QStringLiteral("the replies"), [this] { return ReplyService::list(ReplyService::Kind::toDj, replyTarget(m_text), std::nullopt); })
{
}

MyTextReplyController::~MyTextReplyController() = default;

bool MyTextReplyController::isOwn(const ModelReply &reply) const
{
    return m_signIn->isSignin() && reply.userNo == AuthManager::userNo();
}

QCoro::Task<bool> MyTextReplyController::loadReplies()
{
    auto loading = m_replies.load();
    const std::optional<QList<ModelReply>> loaded = co_await std::move(loading);
    co_return loaded.has_value();
}

QCoro::Task<void> MyTextReplyController::runWrite(Confirm confirm, Call call, Answered answered)
{
    if (m_busy)
        co_return;
    QPointer<MyTextReplyController> self(this);
    m_busy = true;
    if (confirm) {
        auto asking = confirm();
        const bool confirmed = co_await std::move(asking);
        if (!self)
            co_return;
        if (!confirmed) {
            m_busy = false;
            co_return;
        }
    }
    std::optional<QString> result;
    try {
        auto calling = call();
        result = co_await std::move(calling);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("not sent: ") + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    auto showing = answered(result);
    co_await std::move(showing);
    if (self)
        m_busy = false;
}

QCoro::Task<void> MyTextReplyController::writeReply(QString comment, Answered answered)
{
    if (m_busy)
        co_return;
    const ModelMyText text = m_text;
    // The replies shown: a reply read back after a lost answer is none of them. Replies never
    // read are read before the write.
    std::optional<QList<qint64>> shown;
    if (m_replies.isLoaded()) {
        shown.emplace();
        for (const ModelReply &reply : m_replies.items())
            shown->append(reply.replyID);
    }
    auto outcome = std::make_shared<PostOutcome>();
    Call call = [text, comment, shown, outcome] { return postMyTextReply(text, comment, shown, outcome); };
    auto running = runWrite({}, std::move(call), std::move(answered));
    co_await std::move(running);
}

QCoro::Task<void> MyTextReplyController::removeReply(qint64 replyID, Confirm confirm, Answered answered)
{
    const ModelMyText text = m_text;
    Call call = [text, replyID] {
        return removalAnswer(ReplyService::remove(ReplyService::Kind::toDj, replyTarget(text), replyID, AuthManager::userNo()));
    };
    // Gone from the server, it leaves the replies shown, whatever their next load brings.
    QPointer<MyTextReplyController> self(this);
    Answered taken = [self, replyID, answered](std::optional<QString> result) {
        if (self && result == QLatin1String("SUC"))
            self->m_replies.takeFirst([replyID](const ModelReply &reply) { return reply.replyID == replyID; });
        return answered(result);
    };
    auto running = runWrite(std::move(confirm), std::move(call), std::move(taken));
    co_await std::move(running);
}

QCoro::Task<void> MyTextReplyController::removeText(Confirm confirm, Answered answered)
{
    const qint64 textID = m_text.textID;
    Call call = [textID] { return removalAnswer(ToDjTextService::remove(textID, AuthManager::userNo())); };
    auto running = runWrite(std::move(confirm), std::move(call), std::move(answered));
    co_await std::move(running);
}

QCoro::Task<void> MyTextReplyController::modifyText(Confirm confirm, std::function<ModelMyText()> edited, Answered answered)
{
    // The text as it is when the listener says "yes"; until then it stays editable.
    auto rewrite = std::make_shared<ModelMyText>();
    auto outcome = std::make_shared<PostOutcome>();
    QPointer<MyTextReplyController> self(this);
    Call call = [rewrite, edited, outcome] {
        *rewrite = edited();
        return postMyTextRewrite(*rewrite, outcome);
    };
    Answered taken = [self, rewrite, answered](std::optional<QString> result) {
        if (self && result == QLatin1String("SUC"))
            self->m_text = *rewrite;
        return answered(result);
    };
    auto running = runWrite(std::move(confirm), std::move(call), std::move(taken));
    co_await std::move(running);
}
