/*
 * Fetches the songs a user likes: getData asks for them, getListIfAnswered parses the "MySongList"
 * list or reports failure, and getList hides that failure behind an empty list.
 */
#include "app/apis/api_get_info_my_song_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoMySongList::baseUrl() const
{
    return APIManager::getInfoMySongListUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoMySongList::getData(int userNo)
{
    // The count is fixed in the request, so a user with more than 50 liked songs cannot get the
    // rest through this class.
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
        {u"ReqCnt"_s, u"50"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}

QCoro::Task<QList<ModelSong>> APIGetInfoMySongList::getList(int userNo)
{
    co_return (co_await getListIfAnswered(userNo)).value_or(QList<ModelSong>());
}

QCoro::Task<std::optional<QList<ModelSong>>> APIGetInfoMySongList::getListIfAnswered(int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(userNo);
    // A failed call ends here, before the body is read as a list.
    if (!response.success)
        co_return std::nullopt;
    co_return apiforms::listOrEmpty(response, "MySongList", &ModelSong::fromJson);
}
