/*
 * Fetches the leading podcast programmes of one category: getList awaits getData and converts the
 * "Podcast_Program" list into programme models.
 */
#include "app/apis/api_get_info_podcast_program_top5.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoPodcastProgramTop5::baseUrl() const
{
    return APIManager::getInfoPodcastProgramTop5Url();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoPodcastProgramTop5::getData(int category)
{
    const QueryParams params{
        {u"category"_s, QString::number(category)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelPodcastProgram>> APIGetInfoPodcastProgramTop5::getList(int category)
{
    // The category stays as fromJson leaves it; getList of APIGetInfoPodcastProgram sets it from
    // the argument instead.
    co_return apiforms::listOrEmpty(co_await getData(category), "Podcast_Program", &ModelPodcastProgram::fromJson);
}
