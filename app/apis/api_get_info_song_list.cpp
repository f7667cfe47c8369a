/*
 * Fetches the songs of one programme on one date and splits the reply into a result record and a
 * song list. getModels awaits getData, which sends the query, and parses only a successful reply.
 */
#include "app/apis/api_get_info_song_list.h"

#include "app/apis/manager_api.h"
#include "app/models/model_utils.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoSongList::baseUrl() const
{
    return APIManager::getInfoSongListUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoSongList::getData(QString fetchDate, int pid, int userNo)
{
    const QueryParams params{
        {u"pid"_s, QString::number(pid)},
        {u"fetchDate"_s, fetchDate},
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}

QCoro::Task<APIGetInfoSongList::Models> APIGetInfoSongList::getModels(QString fetchDate, int pid, int userNo)
{
    // The text is moved because this coroutine owns its by-value copy and does not read it again.
    const APIResponse<QJsonObject> response = co_await getData(std::move(fetchDate), pid, userNo);
    // Both tests must precede the dereference below; the empty Models pairs nullopt with an empty
    // list.
    if (!response.success || !response.value)
        co_return Models{};
    const QJsonObject &value = *response.value;
    // "Result" is read before "SongList", so a reply lacking it throws before any song is parsed.
    ModelRoziziReturn result = ModelUtils::modelCreater(value.value("Result"_L1), &ModelRoziziReturn::fromJson);
    QList<ModelSong> songs = ModelUtils::modelListCreater(value.value("SongList"_L1), &ModelSong::fromJson);
    co_return Models{std::move(result), std::move(songs)};
}
