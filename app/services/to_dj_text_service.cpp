#include "app/services/to_dj_text_service.h"

#include "app/apis/api_del_to_dj_item.h"
#include "app/apis/api_write_to_dj_item.h"

QCoro::Task<QString> ToDjTextService::write(ToDjText text, QString dispName, QString userID, int userNo)
{
    APIWriteToDJItem api;
    const ModelRoziziReturn answer = co_await api.getModel(text.ch, text.body, dispName, text.pid, text.reqSong, text.station,
                                                           text.textID, text.textType, text.title, userID, userNo);
    co_return answer.result;
}

QCoro::Task<QString> ToDjTextService::remove(int textID, int userNo)
{
    APIDelToDJItem api;
    const ModelRoziziReturn answer = co_await api.getModel(textID, userNo);
    co_return answer.result;
}
