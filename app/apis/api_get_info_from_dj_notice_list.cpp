#include "app/apis/api_get_info_from_dj_notice_list.h"

#include "app/apis/api_forms.h"
#include "app/managers/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoFromDJNoticeList::baseUrl() const
{
    return APIManager::getInfoFromDJNoticeListUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoFromDJNoticeList::getData(int ch, int pid, int station)
{
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelProgNotice>> APIGetInfoFromDJNoticeList::getList(int ch, int pid, int station)
{
    co_return apiforms::listOrEmpty(co_await getData(ch, pid, station), "Prog_Notice", &ModelProgNotice::fromJson);
}

