#include "app/controllers/song_like.h"

#include "app/apis/api_write_outcome.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/navigation/dialog_presenter.h"
#include "app/services/program_service.h"
#include "app/services/write_read_back.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "platform/scheduler.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "TileSong";
const QString kLikeSuccess = u"SUC"_s;
const QString kDuplicate = u"DUP"_s;

// The like request; none when nothing was sent (no programme, day or numeric song ID, or no
// login).
QCoro::Task<std::optional<WriteAnswer>> setSongFeel(DialogPresenter *dialogs, QPointer<QWidget> context, SignInService *signIn,
                                                    ModelSong song, SongLike::Play play)
{
    bool numericID = false;
    const qint64 songID = song.songID.toLongLong(&numericID);
    if (!play.pid || !play.date || !numericID)
        co_return std::nullopt;
    auto asking = dialogs->signInToGoOn(context, signIn);
    const bool signedIn = co_await std::move(asking);
    if (!signedIn || !context)
        co_return std::nullopt;
    auto liking = ProgramService::likeSong(*play.pid, songID, song.songProgPK, *play.date, AuthManager::userNo());
    co_return co_await std::move(liking);
}

// The switch of the member's like record of the song.
QCoro::Task<WriteOutcome> modifySongLike(ModelSong song)
{
    auto switching = ProgramService::modifySongLike(song.songProgPK, AuthManager::userNo());
    const WriteAnswer answer = co_await std::move(switching);
    if (answer.result == kLikeSuccess)
        co_return WriteOutcome::done;
    Logger::error(kTag, u"data: "_s + answer.reason());
    co_return answer.answered() ? WriteOutcome::refused : WriteOutcome::unknown;
}

// The member's like of the song as the server holds it: from the songs of the programme's
// day (with the count), else from the member's liked songs; none when neither could be read.
QCoro::Task<std::optional<SongLike::Result>> reread(QPointer<MyDataManager> myData, ModelSong song, SongLike::Play play)
{
    SongLike::Result now;
    if (play.pid && play.date) {
        std::optional<ModelSong> played;
        try {
            auto loading = ProgramService::songs(*play.date, *play.pid, AuthManager::userNo());
            const QList<ModelSong> songs = co_await std::move(loading);
            const auto it = std::find_if(songs.cbegin(), songs.cend(), [&song](const ModelSong &s) { return s.songProgPK == song.songProgPK; });
            if (it != songs.cend())
                played = *it;
        } catch (const std::exception &e) {
            Logger::warning(kTag, u"the songs of the day could not be read again: "_s + QString::fromUtf8(e.what()));
        }
        if (played) {
            now.liked = played->myLike == 1;
            now.likeCount = played->likeCnt;
            if (myData)
                myData->modifyMyLikeSong(*played, now.liked);
            co_return now;
        }
    }
    if (!myData)
        co_return std::nullopt;
    auto reading = myData->rereadLikedSong(song.songProgPK);
    const std::optional<bool> liked = co_await std::move(reading);
    if (!liked)
        co_return std::nullopt;
    now.liked = *liked;
    co_return now;
}

// The like as the server holds it after a tap whose answer never came, read once more after a
// short wait when it is not (yet) what the tap was to make; none when a read could not tell.
QCoro::Task<std::optional<SongLike::Result>> readBack(QPointer<MyDataManager> myData, ModelSong song, SongLike::Play play, bool target)
{
    auto reading = reread(myData, song, play);
    std::optional<SongLike::Result> now = co_await std::move(reading);
    if (!now || now->liked == target)
        co_return now;
    co_await platform::scheduler().sleep(WriteReadBack::kSecondLookMs);
    auto again = reread(myData, song, play);
    const std::optional<SongLike::Result> later = co_await std::move(again);
    co_return later ? later : now;
}

QString likeKey(const ModelSong &song)
{
    return u"song-like/"_s + QString::number(song.songProgPK);
}

void tellUnsure(DialogPresenter *dialogs, const QPointer<QWidget> &context)
{
    if (dialogs && context)
        toolkit::fireAndForget(dialogs->tellUnsure(context, QString::fromUtf8(kUnsureWriteText)), QString::fromLatin1(kTag));
}

} // namespace

SongLike::SongLike(const toolkit::AppContext &context)
    : SongLike(&context.get<DialogPresenter>(), &context.get<SignInService>(), &context.get<MyDataManager>())
{
}

SongLike::SongLike(DialogPresenter *dialogs, SignInService *signIn, MyDataManager *myData)
    : m_dialogs(dialogs)
    , m_signIn(signIn)
    , m_myData(myData)
{
}

QCoro::Task<SongLike::Result> SongLike::tap(QPointer<QWidget> context, ModelSong song, Play play, bool liked) const
{
    // The liked songs outlive the row, and this with it: what the server took is kept when the
    // row has gone, and nothing here is read after the first wait.
    const QPointer<MyDataManager> data = m_myData;
    DialogPresenter *const dialogs = m_dialogs;
    SignInService *const signIn = m_signIn;
    const bool target = !liked;
    const QString key = likeKey(song);
    const int member = AuthManager::userNo();
    if (WriteReadBack::inDoubt(member, key)) {
        // The last tap may have been carried out: the server's like decides first, so that a
        // switch is never sent twice.
        auto checking = reread(data, song, play);
        const std::optional<Result> now = co_await std::move(checking);
        if (!now) {
            tellUnsure(dialogs, context);
            co_return Result{liked, std::nullopt};
        }
        WriteReadBack::remember(member, key, WriteOutcome::done);
        if (now->liked == target)
            co_return *now;
        liked = now->liked;
    }
    WriteOutcome outcome = WriteOutcome::refused;
    if (!liked) {
        auto feeling = setSongFeel(dialogs, context, signIn, song, play);
        const std::optional<WriteAnswer> feel = co_await std::move(feeling);
        if (feel && feel->result == kLikeSuccess) {
            if (data)
                data->addMyLikeSong(song);
            co_return Result{true, std::nullopt};
        }
        if (feel && feel->result == kDuplicate) {
            // The server holds a like record of this play already: switched on again.
            auto switching = modifySongLike(song);
            outcome = co_await std::move(switching);
            if (outcome == WriteOutcome::done) {
                if (data)
                    data->modifyMyLikeSong(song, true);
                co_return Result{true, std::nullopt};
            }
        } else if (feel && !feel->answered()) {
            Logger::error(kTag, u"like not read: "_s + feel->failure);
            outcome = WriteOutcome::unknown;
        }
    } else {
        auto switching = modifySongLike(song);
        outcome = co_await std::move(switching);
        if (outcome == WriteOutcome::done) {
            if (data)
                data->modifyMyLikeSong(song, false);
            co_return Result{false, std::nullopt};
        }
    }
    if (outcome != WriteOutcome::unknown)
        co_return Result{liked, std::nullopt};
    // No readable answer is no refusal: the server may hold the change.
    auto reading = readBack(data, song, play, target);
    const std::optional<Result> now = co_await std::move(reading);
    if (now)
        co_return *now;
    // Nothing told: the heart stays, the listener hears that it is not sure, and the next tap
    // reads back before it sends.
    WriteReadBack::remember(member, key, WriteOutcome::unknown);
    tellUnsure(dialogs, context);
    co_return Result{liked, std::nullopt};
}
