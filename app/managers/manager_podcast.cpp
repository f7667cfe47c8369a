#include "app/managers/manager_podcast.h"

#include "app/apis/api_forms.h"
#include "app/apis/api_get_info_podcast_episode_item.h"
#include "app/apis/api_get_info_podcast_list.h"
#include "app/apis/api_set_info_subscribe_podcast.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/services/write_read_back.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"PodcastManager"_s;

} // namespace

PodcastManager::PodcastManager(MyDataManager &myData, QObject *parent)
    : QObject(parent)
    , m_myData(myData)
{
}

QCoro::Task<bool> PodcastManager::fetchDataWithPage(int progID)
{
    if (m_progID && *m_progID != progID) {
        // A list of another programme opened over the one being paged: the run is its now.
        // What the earlier run still had on the way is dropped; its list, shown again,
        // starts its own run over.
        Logger::debug(kTag, u"programme %1 takes the paging over from programme %2"_s.arg(progID).arg(*m_progID));
        dispose();
    }
    if (m_page > m_totalPage)
        co_return true;
    if (m_fetching) {
        // The page on the way is this programme's: its publication reaches every list of it.
        Logger::debug(kTag, u"a page is being fetched; this call is dropped"_s);
        co_return true;
    }
    QPointer<PodcastManager> self(this);
    const quint64 run = m_run;
    const int page = m_page;
    m_progID = progID;
    m_fetching = true;

    APIGetInfoPodcastList api;
    auto request = api.getModelsWithMyLike(page, progID, AuthManager::userNo());
    std::optional<ModelPodcast> answer;
    try {
        answer = co_await std::move(request);
    } catch (...) {
        if (self && self->m_run == run)
            m_fetching = false;
        throw;
    }
    if (!self || m_run != run) {
        // Not fetched for the caller: its list was closed, or another programme's list took
        // the paging over while the page was on the way.
        Logger::debug(kTag, u"page %1 arrived after its run had ended; dropped"_s.arg(page));
        co_return false;
    }
    if (!answer) {
        m_fetching = false; // the same page is asked again next time
        co_return false;
    }
    if (!m_podcast) {
        m_podcast = *answer;
        m_totalPage = answer->totalPage.value_or(1);
    } else {
        m_podcast->itemList.append(answer->itemList);
    }
    if (page > 1) {
        co_await platform::scheduler().sleep(kNextPageWaitMs);
        if (!self || m_run != run)
            co_return false;
    }
    m_page = page + 1;
    m_fetching = false;
    const ModelPodcast published = *m_podcast;
    Q_EMIT podcastChanged(published);
    co_return true;
}

void PodcastManager::dispose()
{
    ++m_run;
    m_fetching = false;
    m_page = 1;
    m_totalPage = 1;
    m_podcast.reset();
    m_progID.reset();
}

QCoro::Task<QList<ModelPodcast>> PodcastManager::fetchEpisode(std::optional<QList<ModelPodcast>> list, int userNo)
{
    QList<ModelPodcast> result;
    if (!list)
        co_return result;
    for (const ModelPodcast &podcast : *list) {
        if (podcast.itemList.isEmpty()) {
            Logger::warning(kTag, u"fetchEpisode: podcast %1 has no episode and is left out"_s.arg(podcast.progInfo.progID));
            continue;
        }
        APIGetInfoPodcastEpisodeItem api;
        auto request = api.getModelsWithUserNo(podcast.itemList.first().itemID, podcast.progInfo.progID, userNo);
        const std::optional<ModelPodcast> fetched = co_await std::move(request);
        // An answer without the episode (one the server no longer has) is no episode either.
        if (!fetched || fetched->itemList.isEmpty())
            continue;
        ModelPodcast current;
        current.progInfo = podcast.progInfo;
        current.itemList = fetched->itemList;
        result.append(current);
    }
    co_return result;
}

QCoro::Task<WriteOutcome> PodcastManager::setSubscribeProgram(ModelPodcastProgram program, int subscribe, MyDataManager &myData)
{
    if (AuthManager::isSignOut())
        co_return WriteOutcome::refused;
    const QPointer<MyDataManager> data(&myData);
    const int member = AuthManager::userNo();
    const WriteReadBack::Write write = [program, subscribe, member]() -> QCoro::Task<WriteAnswer> {
        APISetInfoSubscribePodcast api;
        auto request = api.getData(program.category, program.progID, subscribe, member);
        const APIResponse<QJsonObject> response = co_await std::move(request);
        // This endpoint writes its answer under a lower-case key.
        co_return WriteAnswer::of(response, u"result"_s);
    };
    // The server may have made the change or not: its list of the member's subscriptions
    // (read into myData) says whether the programme now stands as asked.
    const WriteReadBack::Holds holds = [data, progID = program.progID, subscribe]() -> QCoro::Task<std::optional<bool>> {
        if (!data)
            co_return std::nullopt;
        auto reading = data->rereadSubscribedPodcast(progID);
        const std::optional<bool> subscribed = co_await std::move(reading);
        co_return subscribed ? std::optional<bool>(*subscribed == (subscribe == 1)) : std::nullopt;
    };
    // "DUP" to a subscription: the member subscribed before (on another device, or before the
    // local list was loaded).
    const QStringList taken = subscribe == 1 ? QStringList{u"SUC"_s, u"DUP"_s} : QStringList{u"SUC"_s};
    auto running = WriteReadBack::run(member, u"podcast-subscribe/"_s + QString::number(program.progID), write, taken, holds);
    const WriteResult settled = co_await std::move(running);
    if (!settled.done()) {
        Logger::warning(kTag, u"the podcast subscription was not changed: "_s + settled.reason);
        co_return settled.outcome;
    }
    if (!data)
        co_return settled.outcome;
    if (subscribe == 0) {
        if (data->checkSubscribedPodcasts(program.progID))
            data->removeSubscribedPodcasts(program.progID);
    } else if (!data->checkSubscribedPodcasts(program.progID)) {
        data->addSubscribedPodcasts(program);
    }
    co_return settled.outcome;
}

QCoro::Task<bool> PodcastManager::checkLogin(QPointer<QWidget> context)
{
    if (!m_loginCheck)
        co_return AuthManager::isSignin();
    const LoginCheck check = m_loginCheck;
    co_return co_await check(context);
}

QCoro::Task<WriteOutcome> PodcastManager::onClickLikeBtn(bool isLiked, ModelPodcastProgram program, ModelPodcastEpisode episode)
{
    if (m_likeBusy)
        co_return WriteOutcome::refused;
    m_likeBusy = true;
    // Cleared however the request ends: a failed like must not leave the button dead.
    struct ClearBusy
    {
        QPointer<PodcastManager> self;
        ~ClearBusy()
        {
            if (self)
                self->m_likeBusy = false;
        }
    };
    const ClearBusy clear{this};
    MyDataManager &myData = m_myData;
    if (isLiked) {
        auto request = myData.onUnLikeMyPodcast(episode.itemID);
        co_return co_await std::move(request);
    }
    const ModelPodcast liked = ModelPodcast::fromSinglePodcastItem(program, episode);
    auto request = myData.onLikeMyPodcast(liked, episode.itemID);
    co_return co_await std::move(request);
}

QString PodcastManager::getDurationString(int duration)
{
    const QString digits = QString::number(duration);
    switch (digits.size()) {
    case 3:
    case 4: {
        const qsizetype head = digits.size() - 2;
        return digits.left(head) + u':' + digits.mid(head);
    }
    case 5:
    case 6: {
        const qsizetype head = digits.size() - 4;
        return digits.left(head) + u':' + digits.mid(head, 2) + u':' + digits.mid(head + 2);
    }
    default:
        return digits;
    }
}

ModelPodcast PodcastManager::dummyPodcast()
{
    const QJsonObject json{
        {u"progID"_s, kDummyProgID},
        {u"progName"_s, u"dode du"_s},
        {u"subTitle"_s, u""_s},
        {u"img"_s, u"img_11003.jpg"_s},
        {u"thumb"_s, u"thumb_11003.jpg"_s},
        {u"desc"_s, u""_s},
    };
    return ModelPodcast::fromJson(json);
}
