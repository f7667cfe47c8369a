/*
 * Requests a user's podcast subscriptions and turns the reply into models. getList calls
 * getListIfAnswered, which calls getData, so the request is built in one place.
 */
#include "app/apis/api_get_info_subscribe_podcast.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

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
    // A failed request and a user without subscriptions both come out as an empty list; a caller
    // that must tell them apart needs getListIfAnswered.
    co_return (co_await getListIfAnswered(userNo)).value_or(QList<ModelPodcastProgram>());
}

QCoro::Task<std::optional<QList<ModelPodcastProgram>>> APIGetInfoSubscribePodcast::getListIfAnswered(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    // The failure must be caught here, because listOrEmpty would turn it into an empty list.
    if (!response.success)
        co_return std::nullopt;
    co_return apiforms::listOrEmpty(response, "Subscribe_Podcast", &ModelPodcastProgram::fromJson);
}
