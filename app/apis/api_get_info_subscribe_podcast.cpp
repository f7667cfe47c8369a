#include "app/apis/api_get_info_subscribe_podcast.h"

#include "app/apis/api_forms.h"
#include "app/managers/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoSubscribePodcast::baseUrl() const
{
    return APIManager::getInfoSubscribePodcastUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoSubscribePodcast::getData(int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelPodcastProgram>> APIGetInfoSubscribePodcast::getList(int userNo)
{
    co_return apiforms::listOrEmpty(co_await getData(userNo), "Subscribe_Podcast", &ModelPodcastProgram::fromJson);
}
