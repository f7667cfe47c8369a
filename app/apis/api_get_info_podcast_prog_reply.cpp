/*
 * Fetches the replies to a podcast programme as a whole: getList awaits getData and converts the
 * "Podcast_Prog_Reply" list into reply models.
 */
#include "app/apis/api_get_info_podcast_prog_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoPodcastProgReply::baseUrl() const
{
    return APIManager::getInfoPodcastProgReplyUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoPodcastProgReply::getData(int progID, std::optional<int> reqSize)
{
    // The key is spelled "ProgID" here but "progID" in the episode and page requests, so do not
    // copy it from one to the other.
    const QueryParams params{
        {u"ProgID"_s, QString::number(progID)},
        {u"reqSize"_s, QString::number(reqSize.value_or(40))},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelReply>> APIGetInfoPodcastProgReply::getList(int progID, std::optional<int> reqSize)
{
    co_return apiforms::listOrEmpty(co_await getData(progID, reqSize), "Podcast_Prog_Reply", &ModelReply::fromJson);
}
