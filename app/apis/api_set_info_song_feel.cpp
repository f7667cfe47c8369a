/*
 * Sends a like for one played song and returns the raw reply, so the caller must look into its
 * "Result" object itself.
 */
#include "app/apis/api_set_info_song_feel.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APISetInfoSongFeel::baseUrl() const
{
    return APIManager::setInfoSongFeelUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APISetInfoSongFeel::getData(int PID, qint64 songID, qint64 songProgPK,
                                                                  QString songProgPKDate, int userNo)
{
    // feelType is fixed at 0, so this call can't take a like back. songProgPKDate goes out exactly
    // as the caller formatted it.
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"PID"_s, QString::number(PID)},
        {u"songID"_s, QString::number(songID)},
        {u"songProgPK"_s, QString::number(songProgPK)},
        {u"songProgPKDate"_s, songProgPKDate},
        {u"feelType"_s, u"0"_s},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
