/*
 * Supplies the photo address to the inherited getData, then converts the "Prog_Photo" list of the
 * reply into photo models.
 */
#include "app/apis/api_get_info_from_dj_photo_list.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIGetInfoFromDJPhotoList::baseUrl() const
{
    return APIManager::getInfoFromDJPhotoListUrl();
}

QCoro::Task<QList<ModelProgPhoto>> APIGetInfoFromDJPhotoList::getList(int ch, int pid, int station)
{
    co_return apiforms::listOrEmpty(co_await getData(ch, pid, station), "Prog_Photo", &ModelProgPhoto::fromJson);
}
