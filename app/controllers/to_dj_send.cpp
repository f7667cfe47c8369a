/*
 * Copies the target and the sheet's fields into one ToDjText, posts it under the member's
 * identity, then turns the outcome into at most one message on the page; the outcome goes back to
 * the caller on every path.
 */
#include "app/controllers/to_dj_send.h"

#include "app/managers/manager_auth.h"
#include "app/navigation/dialog_presenter.h"
#include "app/services/to_dj_text_service.h"
#include "app/utils/logger.h"

namespace {

constexpr auto kTag = "ToDJWriteDialog";

} // namespace

QCoro::Task<PostOutcome> sendToDj(DialogPresenter *dialogs, QPointer<QWidget> page, ToDjWriteTarget target, ToDjSend send)
{
    ToDjText text;
    text.ch = target.channel;
    text.pid = target.programId;
    text.station = target.station;
    text.textID = target.modifyTextId;
    text.textType = send.textType;
    text.title = send.title;
    text.body = send.body;
    text.reqSong = send.reqSong;
    auto posting = ToDjTextService::post(text, AuthManager::dispName(), AuthManager::userID(), AuthManager::userNo());
    const PostOutcome posted = co_await std::move(posting);
    // Logged before the page is tested, so the outcome is recorded even when nobody is left to be
    // told.
    Logger::debug(QString::fromLatin1(kTag), QStringLiteral("write: %1 %2").arg(int(posted.outcome)).arg(posted.reason));
    // The page may be destroyed during the wait, which makes the QPointer null.
    if (!page)
        co_return posted;
    // Tested before done(): below, whatever is not done is told as a failure.
    if (posted.unknown()) {
        // Long enough to be read to its end: it stays until the listener closes it.
        auto informing = dialogs->tellUnsure(page, QString::fromUtf8(kUnsurePostText));
        co_await std::move(informing);
        co_return posted;
    }
    // A failure without the server's reason names none rather than an empty one.
    const QString failed = posted.reason.isEmpty() ? send.failText : send.failText + QStringLiteral("\n사유: ") + posted.reason;
    auto telling = dialogs->tell(page, posted.done() ? send.doneText : failed, DialogIcon::none);
    // Nothing after this wait uses page, so it may go while the message shows.
    co_await std::move(telling);
    co_return posted;
}
