#include "app/controllers/to_dj_send.h"

#include "app/managers/manager_auth.h"
#include "app/navigation/dialog_presenter.h"
#include "app/services/to_dj_text_service.h"
#include "app/utils/logger.h"

namespace {

constexpr auto kTag = "ToDJWriteDialog";

} // namespace

QCoro::Task<bool> sendToDj(DialogPresenter *dialogs, QPointer<QWidget> page, ToDjWriteTarget target, ToDjSend send)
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
    auto writing = ToDjTextService::write(text, AuthManager::dispName(), AuthManager::userID(), AuthManager::userNo());
    const QString result = co_await std::move(writing);
    Logger::debug(QString::fromLatin1(kTag), QStringLiteral("write: ") + result);
    if (!page)
        co_return false;
    const bool done = result == QLatin1String("SUC");
    auto telling = dialogs->tell(page, done ? send.doneText : send.failText + QStringLiteral("\n사유: ") + result, DialogIcon::none);
    co_await std::move(telling);
    co_return done;
}
