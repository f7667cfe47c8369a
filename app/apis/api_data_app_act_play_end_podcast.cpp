/*
 * Reports the end of an episode's playback in one GET, with the position reached and the length as
 * separate parameters.
 */
#include "app/apis/api_data_app_act_play_end_podcast.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIDataAppActPlayEndPodcast::baseUrl() const
{
    return APIManager::appActionPodcastPlayEnd();
}

// endTC comes before startTC here, and swapped ints would still compile. Stopping 90 seconds into
// a 600-second episode needs endTC 600 and startTC 90.
QCoro::Task<APIResponse<QJsonObject>> APIDataAppActPlayEndPodcast::getData(int category, int endTC, qint64 itemID, int pid,
                                                                           int startTC, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
        {u"devType"_s, u"3"_s},
        {u"category"_s, QString::number(category)},
        {u"pid"_s, QString::number(pid)},
        {u"itemID"_s, QString::number(itemID)},
        {u"startTC"_s, QString::number(startTC)},
        {u"endTC"_s, QString::number(endTC)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
