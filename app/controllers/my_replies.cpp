/*
 * Deletes one of the member's replies through the reply service, turning a thrown failure into an
 * empty result.
 */
#include "app/controllers/my_replies.h"

#include "app/managers/manager_auth.h"
#include "app/utils/logger.h"

namespace {

constexpr auto kTag = "MyTiles";

} // namespace

QCoro::Task<QString> MyReplies::remove(ModelMyReply reply)
{
    try {
        ReplyTarget target;
        target.parentId = reply.parentID;
        auto removing = ReplyService::remove(kindOf(reply.replyType), target, reply.replyID, AuthManager::userNo());
        // Awaited inside the try, so that a failure during the wait is caught here too.
        co_return co_await std::move(removing);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("reply not deleted: ") + QString::fromUtf8(e.what()));
        co_return QString();
    }
}
