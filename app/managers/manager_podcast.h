#pragma once

#include "app/models/model_podcast.h"
#include "app/models/write_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MyDataManager;

// The podcast screens' service: pages through the episodes of one podcast programme and
// publishes the growing result (podcastChanged after each page), fetches the current episode
// data of a list of podcasts, subscribes and unsubscribes podcast programmes, likes and
// unlikes episodes through the listener's MyDataManager, writes episode durations as clock
// texts, and holds the built-in placeholder podcast. The root's providers hold the one of
// the run.
//
// One paging run at a time: an episode list starts it with page 1 and ends it with
// dispose(). A call of fetchDataWithPage made while a page of the same programme is being
// fetched (or during the wait after it) is dropped, and an answer that arrives after the run
// ended is dropped too, so a list closed mid-fetch never fills the next one. A call for
// another programme (a list opened over the one being paged) ends the run and starts that
// programme's at page 1.
class PodcastManager : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kNextPageWaitMs = 500;
    // The placeholder's programme.
    static constexpr int kDummyProgID = 11003;

    // Answers whether a member is signed in once the login-check dialog has been answered.
    using LoginCheck = std::function<QCoro::Task<bool>(QPointer<QWidget> context)>;

    explicit PodcastManager(MyDataManager &myData, QObject *parent = nullptr);

    // The podcast being paged: the programme of the first page and every episode so far.
    const std::optional<ModelPodcast> &podcast() const { return m_podcast; }
    int page() const { return m_page; }
    int totalPage() const { return m_totalPage; }
    bool likeBusy() const { return m_likeBusy; }
    bool isFetching() const { return m_fetching; }

    // Fetches the next page of the programme's episodes; nothing once every page has been
    // fetched. A failed request leaves the page where it was, so the next call asks again,
    // and answers false (or throws, for a request that could not be made) so that the list
    // can say so; so does a page whose run ended before it was given. A call that asks
    // nothing answers true.
    QCoro::Task<bool> fetchDataWithPage(int progID);
    // Ends the paging run: back to page 1 of 1 and no podcast (likeBusy stays).
    void dispose();

    // The current episode data of each podcast (by its first episode), with the listener's
    // marks; a podcast without an episode, or whose request gives nothing, is left out.
    static QCoro::Task<QList<ModelPodcast>> fetchEpisode(std::optional<QList<ModelPodcast>> list, int userNo);
    // subscribe 1 subscribes, 0 ends the subscription, and what became of it is settled
    // (WriteReadBack): done on "SUC" ("DUP" to a subscription), or, without a readable reply,
    // when the member's subscriptions read again into myData hold the change; a done change
    // is made to myData's list too. Refused while signed out (nothing is sent) and on another
    // answer; unknown when neither could tell (the next change reads the list first).
    static QCoro::Task<WriteOutcome> setSubscribeProgram(ModelPodcastProgram program, int subscribe, MyDataManager &myData);

    // The login check the screens' dialog layer installs; without one the answer is whether
    // a member is signed in now.
    void setLoginCheck(LoginCheck check) { m_loginCheck = std::move(check); }
    QCoro::Task<bool> checkLogin(QPointer<QWidget> context);

    // Likes (or, when liked now, unlikes) the episode: what became of it (MyDataManager reads
    // the liked list back after a lost answer). Presses while a request runs are ignored
    // (refused); whatever way the request ends the button is usable again; another error still
    // reaches the caller.
    QCoro::Task<WriteOutcome> onClickLikeBtn(bool isLiked, ModelPodcastProgram program, ModelPodcastEpisode episode);

    // 3 to 6 digits as a clock text (130 -> "1:30", 13045 -> "1:30:45"); other lengths as
    // they are.
    static QString getDurationString(int duration);

    // What the podcast tab shows when the server offers no podcast banner: programme 11003
    // without an episode.
    static ModelPodcast dummyPodcast();

Q_SIGNALS:
    // The podcast after each fetched page.
    void podcastChanged(const ModelPodcast &podcast);

private:
    MyDataManager &m_myData;
    std::optional<ModelPodcast> m_podcast;
    int m_page = 1;
    int m_totalPage = 1;
    bool m_likeBusy = false;
    bool m_fetching = false;
    // Counts the dispose() calls: a fetch started in an earlier run keeps nothing.
    quint64 m_run = 0;
    // The programme of the run, from its first call.
    std::optional<int> m_progID;
    LoginCheck m_loginCheck;
};
