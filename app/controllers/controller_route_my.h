#pragma once

#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"
#include "app/models/model_podcast_program.h"
#include "app/models/model_song.h"
#include "app/models/model_subscribe_prog.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>
#include <variant>

class MyDataManager;

namespace toolkit {
class AppContext;
}

// One record of the listener's activity: a chat line, a "to DJ" text or a reply.
using MyActivity = std::variant<ModelMyChat, ModelMyText, ModelMyReply>;

namespace my_activity {

// The moment a record was written: a chat line's "yyyy-MM-dd 오전 h:mm" and the server's
// "yyyy-MM-dd HH:mm:ss", both in Korea time; none when it cannot be read.
std::optional<QDateTime> moment(const MyActivity &record);
// The chats, texts and replies merged, newest first; what cannot be read goes last, in the
// order given.
QList<MyActivity> merged(const QList<ModelMyChat> &chats, const QList<ModelMyText> &texts, const QList<ModelMyReply> &replies);

} // namespace my_activity

// What the listener's own page shows from the server: the subscribed programmes and podcasts
// and the liked songs (copies of the personal data's lists), and the activity, the chats,
// texts and replies read one after the other and merged newest first. A list that did not
// come keeps the one before.
class RouteMyController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // How a load of the activity ended: kept and merged, failed (nothing kept), or stale (a
    // later load started meanwhile, or the page went): nothing to show.
    enum class Loaded {
        done,
        failed,
        stale
    };

    // Reads the personal data from context (required).
    explicit RouteMyController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RouteMyController() override;

    MyDataManager &myData() const { return m_myData; }
    const QList<ModelSubscribeProg> &programs() const { return m_programs; }
    const QList<ModelPodcastProgram> &podcasts() const { return m_podcasts; }
    const QList<ModelSong> &songs() const { return m_songs; }
    const QList<ModelMyChat> &chats() const { return m_chats; }
    const QList<ModelMyText> &texts() const { return m_texts; }
    const QList<ModelMyReply> &replies() const { return m_replies; }
    // The chats, texts and replies merged, newest first.
    const QList<MyActivity> &activity() const { return m_records; }
    bool isLoading() const { return m_loads > 0; }

    // Each asks the server for its list: true when it came and is kept.
    QCoro::Task<bool> loadPrograms();
    QCoro::Task<bool> loadPodcasts();
    QCoro::Task<bool> loadSongs();
    // Asks for the chats, texts and replies one after the other. The newest load wins: one
    // started later (the reload after the history, a retry) makes this one's answers stale,
    // whichever comes first.
    QCoro::Task<Loaded> loadActivity();

    // Take the lists as the personal data holds them now, without asking the server: a
    // subscription or like changed on another page.
    void rereadPrograms();
    void rereadPodcasts();
    void rereadSongs();

private:
    template<typename T>
    QCoro::Task<bool> load(QCoro::Task<std::optional<QList<T>>> fetching, QList<T> RouteMyController::*list);

    MyDataManager &m_myData;
    QList<ModelSubscribeProg> m_programs;
    QList<ModelPodcastProgram> m_podcasts;
    QList<ModelSong> m_songs;
    QList<ModelMyChat> m_chats;
    QList<ModelMyText> m_texts;
    QList<ModelMyReply> m_replies;
    QList<MyActivity> m_records;
    int m_loads = 0;
    // Counts the activity's loads: only the latest one keeps what it got.
    quint64 m_activityRun = 0;
};
