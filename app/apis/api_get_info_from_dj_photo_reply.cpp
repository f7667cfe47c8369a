/*
 * Fetches the replies to one photo: getList awaits getData and converts the "Photo_Reply" list
 * into reply models.
 */
#include "app/apis/api_get_info_from_dj_photo_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIGetInfoFromDJPhotoReply::baseUrl() const
{
    return APIManager::getInfoFromDJPhotoReplyUrl();
}

// The photo number is 64 bits wide all the way to the query text; narrowing it to int would cut
// large numbers.
QCoro::Task<APIResponse<QJsonObject>> APIGetInfoFromDJPhotoReply::getData(qint64 photoID)
{
    const QueryParams params{
        {u"photoID"_s, QString::number(photoID)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<QList<ModelReply>> APIGetInfoFromDJPhotoReply::getList(qint64 photoID)
{
    co_return apiforms::listOrEmpty(co_await getData(photoID), "Photo_Reply", &ModelReply::fromJson);
}
