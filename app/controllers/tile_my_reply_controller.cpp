/*
 * Deletes one of the listener's replies in two waits, first for the confirmation and then for the
 * server, and turns the write result into a Removal. A flag held across both waits keeps a second
 * deletion out.
 */
#include "app/controllers/tile_my_reply_controller.h"

#include "app/managers/manager_auth.h"
#include "app/services/reply_service.h"
#include "app/utils/logger.h"

#include <QPointer>

namespace {

constexpr auto kTag = "MyTiles";

} // namespace

QString TileMyReplyController::placeOf(int replyType)
{
    switch (ReplyService::kindOfReplyType(replyType)) {
    case ReplyService::Kind::fromDjPhoto: return QStringLiteral("포토");
    case ReplyService::Kind::toDj: return QStringLiteral("게시판");
    case ReplyService::Kind::podcastProg: return QStringLiteral("팟캐스트");
    case ReplyService::Kind::podcastItem: return QStringLiteral("에피소드");
    // Leaves the switch for the return below, which also serves a value that matches no case.
    case ReplyService::Kind::event: break;
    }
    return QStringLiteral("이벤트");
}

TileMyReplyController::TileMyReplyController(ModelMyReply reply, QObject *parent)
    : ChangeNotifier(parent)
    , m_reply(std::move(reply))
{
}

TileMyReplyController::~TileMyReplyController() = default;

QCoro::Task<TileMyReplyController::Removal> TileMyReplyController::remove(Confirm confirm)
{
    if (m_deleting)
        co_return Removal::none;
    // The controller can be destroyed during either wait; this pointer is then null, and no member
    // may be touched.
    QPointer<TileMyReplyController> self(this);
    m_deleting = true;
    auto asking = confirm();
    const bool confirmed = co_await std::move(asking);
    if (!self)
        co_return Removal::none;
    if (!confirmed) {
        // Without this reset a "no" would block every later press at the test above.
        m_deleting = false;
        co_return Removal::none;
    }
    ReplyTarget target;
    target.parentId = m_reply.parentID;
    auto removing = ReplyService::remove(ReplyService::kindOfReplyType(m_reply.replyType), target, m_reply.replyID, AuthManager::userNo());
    const WriteResult removed = co_await std::move(removing);
    if (!self)
        co_return Removal::none;
    m_deleting = false;
    // Stored before the outcome is sorted, so lastRemoval() is current when the caller gets its
    // Removal.
    m_lastRemoval = removed;
    if (removed.done())
        co_return Removal::removed;
    if (removed.outcome == WriteOutcome::unknown)
        co_return Removal::unsure;
    Logger::warning(kTag, QStringLiteral("reply not deleted: ") + removed.reason);
    co_return Removal::failed;
}
