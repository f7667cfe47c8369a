/*
 * Reads one page of a programme's texts: getData puts the five numbers into the query and getList
 * parses "ToDJ_Text" from the reply.
 */
#include "app/apis/api_get_info_to_dj_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoToDJList::baseUrl() const
{
    return APIManager::getInfoToDJListWithPageByTextTypeUrl();
}

// All five parameters are int and their order differs from the query's, so swapped arguments still
// compile and ask for another page or programme.
QCoro::Task<APIResponse<QJsonObject>> APIGetInfoToDJList::getData(int ch, int page, int pid, int reqSongOnly,
                                                                  int station)
{
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
        {u"page"_s, QString::number(page)},
        {u"reqSongOnly"_s, QString::number(reqSongOnly)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelToDJText>> APIGetInfoToDJList::getList(int ch, int page, int pid, int reqSongOnly, int station)
{
    const APIResponse<QJsonObject> response = co_await getData(ch, page, pid, reqSongOnly, station);
    // A failed call also ends as an empty list, so emptiness alone does not prove that the last
    // page was passed.
    co_return apiforms::listOrEmpty(response, "ToDJ_Text", &ModelToDJText::fromJson);
}
