/*
 * Sends both subscribing and unsubscribing through one request, told apart by a single field.
 */
#include "app/apis/api_set_info_subscribe_podcast.h"

#include "app/apis/manager_api.h"

QUrl APISetInfoSubscribePodcast::baseUrl() const
{
    return APIManager::setInfoSubscribePodcastUrl();
}

// All four arguments are int and none is checked here, so their order matters: getData(4, 120, 1,
// 77) sends category=4, progID=120, subscribe=1 and userNo=77.
QCoro::Task<APIResponse<QJsonObject>> APISetInfoSubscribePodcast::getData(int category, int progID, int subscribe, int userNo)
{
    QueryParams params{
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("category"), QString::number(category)},
        {QStringLiteral("progID"), QString::number(progID)},
        {QStringLiteral("subscribe"), QString::number(subscribe)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}
