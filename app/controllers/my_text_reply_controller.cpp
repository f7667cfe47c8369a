#include "app/controllers/my_text_reply_controller.h"

#include "app/managers/manager_auth.h"
#include "app/services/reply_service.h"
#include "app/services/to_dj_text_service.h"

namespace {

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

} // namespace

QCoro::Task<QList<ModelReply>> MyTextReplyController::replies(ModelMyText text)
{
    auto listing = ReplyService::list(ReplyService::Kind::toDj, replyTarget(text), std::nullopt);
    co_return co_await std::move(listing);
}

QCoro::Task<QString> MyTextReplyController::writeReply(ModelMyText text, QString comment, QList<qint64> known)
{
    auto posting = ReplyService::post(ReplyService::Kind::toDj, replyTarget(text), comment, AuthManager::dispName(), AuthManager::userID(),
                                      AuthManager::userNo(), std::move(known));
    const PostOutcome posted = co_await std::move(posting);
    co_return posted.done() ? QStringLiteral("SUC") : posted.reason;
}

QCoro::Task<QString> MyTextReplyController::removeReply(ModelMyText text, int replyID)
{
    auto removing = ReplyService::remove(ReplyService::Kind::toDj, replyTarget(text), replyID, AuthManager::userNo());
    co_return co_await std::move(removing);
}

QCoro::Task<QString> MyTextReplyController::removeText(ModelMyText text)
{
    auto removing = ToDjTextService::remove(text.textID, AuthManager::userNo());
    co_return co_await std::move(removing);
}

QCoro::Task<QString> MyTextReplyController::modifyText(ModelMyText edited)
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
    const PostOutcome posted = co_await std::move(posting);
    co_return posted.done() ? QStringLiteral("SUC") : posted.reason;
}
