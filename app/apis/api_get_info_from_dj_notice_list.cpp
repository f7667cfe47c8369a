/*
 * Supplies the notice address to the inherited getData and converts the "Prog_Notice" list of its
 * reply into notice models.
 */
#include "app/apis/api_get_info_from_dj_notice_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoFromDJNoticeList::baseUrl() const
{
    return APIManager::getInfoFromDJNoticeListUrl();
}

QCoro::Task<QList<ModelProgNotice>> APIGetInfoFromDJNoticeList::getList(int ch, int pid, int station)
{
    co_return apiforms::listOrEmpty(co_await getData(ch, pid, station), "Prog_Notice", &ModelProgNotice::fromJson);
}
