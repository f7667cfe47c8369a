#pragma once

#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"
#include "app/models/model_podcast_program.h"
#include "app/models/model_song.h"
#include "app/models/model_subscribe_prog.h"
#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>
#include <variant>

class AsyncContent;
class BannerRotator;
class BannerStrip;
class MyDataManager;
class QPushButton;
class QVBoxLayout;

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

// The listener's own page (the "MY" tab, made anew at each entry): subscribed programmes, the
// banner strip, subscribed podcasts, the first liked songs, the latest activity and the way to
// the attendance record, each section leading to its full list.
class RouteMy : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;
    static constexpr int kBannerKind = 11;
    static constexpr int kScreenCode = 11;
    static constexpr int kSongsShown = 3;
    static constexpr int kActivityShown = 5;

    explicit RouteMy(const toolkit::AppContext &context, QWidget *parent = nullptr);

    // A section: its header's "모두보기" (shown only with something to show) and its body.
    struct Section
    {
        QPushButton *seeAll = nullptr;
        AsyncContent *content = nullptr;
        QWidget *rows = nullptr;
        QVBoxLayout *column = nullptr;
    };
    const Section &programs() const { return m_programs; }
    const Section &podcasts() const { return m_podcasts; }
    const Section &songs() const { return m_songs; }
    const Section &activity() const { return m_activity; }
    QPushButton *attendButton() const { return m_attend; }
    BannerRotator *rotator() const { return m_rotator; }
    BannerStrip *bannerStrip() const { return m_strip; }
    const QList<MyActivity> &activityRecords() const { return m_records; }
    bool isLoading() const { return m_loads > 0; }

    // Loads the chats, texts and replies (one after the other) and shows them.
    QCoro::Task<void> loadActivity();
    QCoro::Task<void> openSubscribedPrograms();
    QCoro::Task<void> openSubscribedPodcasts();
    QCoro::Task<void> openLikes();
    QCoro::Task<void> openHistory();
    QCoro::Task<void> openAttendance();

private:
    // name: the object name of its "모두보기".
    Section section(QVBoxLayout *page, const QString &name, const QString &title, const QString &emptyText,
                    std::function<void()> seeAll);
    // Shows the list that fetching gives in its section, or the section's error.
    template<typename T>
    QCoro::Task<void> loadList(QCoro::Task<std::optional<QList<T>>> fetching, QList<T> RouteMy::*list, Section RouteMy::*section,
                               void (RouteMy::*showSection)());
    void showPrograms();
    void showPodcasts();
    void showSongs();
    void showActivity();
    // Rereads the lists of the manager that the screens opened from here may have changed.
    void rereadLists();

    toolkit::AppContext m_context;
    MyDataManager &m_myData;
    BannerRotator *m_rotator;
    BannerStrip *m_strip = nullptr;
    Section m_programs;
    Section m_podcasts;
    Section m_songs;
    Section m_activity;
    QPushButton *m_attend = nullptr;
    QList<ModelSubscribeProg> m_programList;
    QList<ModelPodcastProgram> m_podcastList;
    QList<ModelSong> m_songList;
    QList<ModelMyChat> m_chats;
    QList<ModelMyText> m_texts;
    QList<ModelMyReply> m_replies;
    QList<MyActivity> m_records;
    int m_loads = 0;
    // Counts the activity's loads: only the latest one shows what it got.
    quint64 m_activityRun = 0;
};
