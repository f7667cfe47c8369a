/*
 * Mirrors a shared PodcastManager for one programme. Its podcastChanged signal, or adoptPaged(),
 * leads to onPodcast(), which drops other programmes, copies the podcast and page state, and emits
 * podcastArrived. fetchPage() only reports success or failure; the rows come by that signal.
 */
#include "app/controllers/controller_route_podcast_episode_list.h"

#include "app/controllers/controller_tile_podcast_program.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_podcast.h"
#include "toolkit/app_context.h"

RoutePodcastEpisodeListController::RoutePodcastEpisodeListController(const toolkit::AppContext &context, int progID, QObject *parent)
    : QObject(parent)
    , m_podcasts(context.get<PodcastManager>())
    , m_myData(&context.get<MyDataManager>())
    , m_progID(progID)
{
    connect(&m_podcasts, &PodcastManager::podcastChanged, this, &RoutePodcastEpisodeListController::onPodcast);
    connect(&m_myData->subscribedPodcasts(), &toolkit::ChangeNotifier::changed, this, [this] { Q_EMIT subscriptionChanged(isSubscribed()); });
}

bool RoutePodcastEpisodeListController::moreToLoad() const
{
    if (!m_podcast)
        return false;
    const PodcastManager &pages = m_podcasts;
    // While the service holds this programme, its live counters decide. With 3 pages in total,
    // page() at 3 still leaves one to load and 4 ends it. Otherwise the flag kept from the last
    // arrival answers.
    if (pages.podcast() && pages.podcast()->progInfo.progID == m_progID)
        return pages.page() <= pages.totalPage();
    return m_morePages;
}

bool RoutePodcastEpisodeListController::isSubscribed() const
{
    // The QPointer turns null once the personal data is destroyed; the programme then counts as
    // not subscribed.
    return m_myData && m_myData->checkSubscribedPodcasts(m_progID);
}

void RoutePodcastEpisodeListController::adoptPaged()
{
    const PodcastManager &pages = m_podcasts;
    // Goes through the same path as a live page, so it raises pagesHeard() and emits at once:
    // connect to podcastArrived before calling this.
    if (pages.podcast() && pages.podcast()->progInfo.progID == m_progID)
        onPodcast(*pages.podcast());
}

void RoutePodcastEpisodeListController::onPodcast(const ModelPodcast &podcast)
{
    if (podcast.progInfo.progID != m_progID)
        return;
    // Must be read before m_podcast is assigned, or the first arrival would look like a later one.
    const bool first = !m_podcast;
    ++m_pagesHeard;
    m_podcast = podcast;
    const PodcastManager &pages = m_podcasts;
    m_morePages = pages.page() <= pages.totalPage();
    // Emitted last, so that slots already see the new podcast, count and page flag.
    Q_EMIT podcastArrived(first);
}

QCoro::Task<bool> RoutePodcastEpisodeListController::fetchPage()
{
    QPointer<RoutePodcastEpisodeListController> self(this);
    m_requesting = true;
    auto request = m_podcasts.fetchDataWithPage(m_progID);
    bool arrived = false;
    try {
        arrived = co_await std::move(request);
    } catch (...) {
        arrived = false;
    }
    // The controller may be destroyed during the await; its member is touched only if it still
    // exists. An exception has become false by now, so the flag is cleared after a failure too.
    if (self)
        m_requesting = false;
    co_return arrived;
}

QCoro::Task<WriteOutcome> RoutePodcastEpisodeListController::setSubscribed(bool on)
{
    if (!m_podcast || !m_myData)
        co_return WriteOutcome::refused;
    // The programme rows' own call: nothing of this list is read once it runs.
    auto request = TilePodcastProgramController::sendSubscription(m_podcast->progInfo, on, *m_myData);
    co_return co_await std::move(request);
}

void RoutePodcastEpisodeListController::endPaging()
{
    // Resets only the shared service; the podcast and page flag copied here stay.
    m_podcasts.dispose();
}
