#include "app/apis/api_get_info_from_dj_photo_list.h"

#include "app/apis/api_forms.h"
#include "app/managers/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoFromDJPhotoList::baseUrl() const
{
    return APIManager::getInfoFromDJPhotoListUrl();
}

QCoro::Task<APIResponse<QJsonObject>> APIGetInfoFromDJPhotoList::getData(int ch, int pid, int station)
{
    const QueryParams params{
        {u"station"_s, QString::number(station)},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelProgPhoto>> APIGetInfoFromDJPhotoList::getList(int ch, int pid, int station)
{
    co_return apiforms::listOrEmpty(co_await getData(ch, pid, station), "Prog_Photo", &ModelProgPhoto::fromJson);
}

