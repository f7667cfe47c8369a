/*
 * Deletes a photo reply with one GET that names both the photo and the reply; getModel builds its
 * record on getData.
 */
#include "app/apis/api_del_from_dj_photo_reply.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIDelFromDJPhotoReply::baseUrl() const
{
    return APIManager::delFromDJPhotoReplyUrl();
}

// photoID and replyID have the same type, so the compiler does not notice when a caller swaps
// them.
QCoro::Task<APIResponse<QJsonObject>> APIDelFromDJPhotoReply::getData(qint64 photoID, qint64 replyID, int userNo)
{
    const QueryParams params{
        {u"photoID"_s, QString::number(photoID)},
        {u"replyID"_s, QString::number(replyID)},
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params));
}

QCoro::Task<ModelRoziziReturn> APIDelFromDJPhotoReply::getModel(qint64 photoID, qint64 replyID, int userNo)
{
    const APIResponse<QJsonObject> response = co_await getData(photoID, replyID, userNo);
    // The result fields are read from the top level of the reply, hence the null key.
    co_return apiforms::recordRequired(*this, response, nullptr, &ModelRoziziReturn::fromJson);
}
