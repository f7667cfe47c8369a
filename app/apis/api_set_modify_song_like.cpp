/*
 * Sends the change of a song's existing like record and returns the raw reply.
 */
#include "app/apis/api_set_modify_song_like.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APISetModifySongLike::baseUrl() const
{
    return APIManager::setModifyMySongLikeUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APISetModifySongLike::getData(qint64 songProgPK, int userNo)
{
    // "SongProgPK" and "FeelType" start with capitals here, unlike the fields of
    // APISetInfoSongFeel. The feel type is fixed, so callers can't choose it.
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"SongProgPK"_s, QString::number(songProgPK)},
        {u"FeelType"_s, u"2"_s},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
