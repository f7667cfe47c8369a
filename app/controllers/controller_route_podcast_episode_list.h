#pragma once

#include "app/models/model_podcast.h"
#include "app/models/write_outcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

class MyDataManager;
class PodcastManager;

namespace toolkit {
class AppContext;
}

// The paging of one podcast programme's episode list and its subscription. The paging itself
// is the podcast service's, one run at a time; this keeps what the service gave for the
// programme, so the list still shows its rows after the service was reset or another
// programme's list took the paging over.
class RoutePodcastEpisodeListController : public QObject
{
    Q_OBJECT
public:
    // Reads the podcast service and the personal data (both required) from context.
    RoutePodcastEpisodeListController(const toolkit::AppContext &context, int progID, QObject *parent = nullptr);

    int progID() const { return m_progID; }
    // The programme's podcast as the service last gave it: none before its first page.
    const std::optional<ModelPodcast> &podcast() const { return m_podcast; }
    // How often the service gave this programme's podcast.
    int pagesHeard() const { return m_pagesHeard; }
    bool isRequesting() const { return m_requesting; }
    // Whether pages are left: nothing before the first page; afterwards the service's page
    // count while it pages this programme, and what was left when it last did while another
    // programme's list has had the paging since.
    bool moreToLoad() const;
    bool isSubscribed() const;

    // Takes the pages another list of this programme below has had the service fetch
    // already (podcastArrived when there are some); a finished run gives nothing more.
    void adoptPaged();
    // Asks the service for the next page; true when it came (or nothing was to be asked),
    // false when it failed.
    QCoro::Task<bool> fetchPage();
    // Subscribes (on) or ends the subscription of the programme shown: what became of it
    // (TilePodcastProgramController::setSubscribed); refused without a programme yet.
    QCoro::Task<WriteOutcome> setSubscribed(bool on);
    // Ends the service's paging run, so that the next list starts at its first page.
    void endPaging();

Q_SIGNALS:
    // The service gave this programme's podcast again (first: for the first time).
    void podcastArrived(bool first);
    // The programme's subscription as the listener's data holds it, told whenever the
    // subscribed podcasts change (another screen's change, the list read anew).
    void subscriptionChanged(bool subscribed);

private:
    void onPodcast(const ModelPodcast &podcast);

    PodcastManager &m_podcasts;
    QPointer<MyDataManager> m_myData;
    int m_progID;
    bool m_requesting = false;
    // Whether pages were left when the service last gave this programme's podcast.
    bool m_morePages = false;
    int m_pagesHeard = 0;
    std::optional<ModelPodcast> m_podcast;
};
