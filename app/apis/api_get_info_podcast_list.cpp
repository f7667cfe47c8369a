/*
 * Fetches one page of a podcast programme's episodes for one user: getModelsWithMyLike awaits
 * getData and reads the whole reply into a single podcast model, if there is one.
 */
#include "app/apis/api_get_info_podcast_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoPodcastList::baseUrl() const
{
    return APIManager::getInfoPodcastListUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoPodcastList::getData(int page, int progID, int userNo)
{
    // The page number is sent as bPage without any shift, so a caller counting from 0 must add 1
    // first.
    const QueryParams params{
        {u"progID"_s, QString::number(progID)},
        {u"bPage"_s, QString::number(page)},
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<std::optional<ModelPodcast>> APIGetInfoPodcastList::getModelsWithMyLike(int page, int progID, int userNo)
{
    co_return apiforms::recordOrNone(co_await getData(page, progID, userNo), nullptr, &ModelPodcast::fromJson);
}
