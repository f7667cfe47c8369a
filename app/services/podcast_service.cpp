/*
 * Reads programme lists and episode pages, with a new API object for each call. programs() leaves
 * the reading to its API class, while the other two take the raw response apart here.
 */
#include "app/services/podcast_service.h"

#include "app/apis/api_forms.h"
#include "app/apis/api_get_info_podcast_list.h"
#include "app/apis/api_get_info_podcast_program.h"
#include "app/apis/api_get_info_podcast_program_top5.h"
#include "app/apis/api_paged_list.h"
#include "app/models/model_utils.h"

QCoro::Task<QList<ModelPodcastProgram>> PodcastService::programs(int category)
{
    APIGetInfoPodcastProgram api;
    co_return co_await api.getList(category);
}

QCoro::Task<QList<ModelPodcastProgram>> PodcastService::topPrograms(int category)
{
    APIGetInfoPodcastProgramTop5 api;
    const APIResponse<QJsonObject> response = co_await api.getData(category);
    co_return apiforms::listRequired(api, response, "Podcast_Program", &ModelPodcastProgram::fromJson);
}

QCoro::Task<PodcastService::EpisodePage> PodcastService::episodes(int page, int progID, int userNo)
{
    APIGetInfoPodcastList api;
    const APIResponse<QJsonObject> response = co_await api.getData(page, progID, userNo);
    EpisodePage answer;
    // pagedList() comes first because it throws for a failed call, before anything is read from
    // the reply. Entries for which entryOf() gives nothing are skipped, so a page may hold fewer
    // episodes than the server sent.
    for (const QJsonValue &value : pagedList(response, QStringLiteral("itemList"))) {
        if (std::optional<ModelPodcastEpisode> episode = ModelUtils::entryOf(value.toObject(), &ModelPodcastEpisode::fromJson))
            answer.episodes.append(*episode);
    }
    // The page information lies beside the list, so the whole reply is read again.
    answer.podcast = ModelPodcast::fromJson(response.value.value_or(QJsonObject()));
    co_return answer;
}
