#include "app/managers/manager_cs.h"

#include "app/apis/api_del_cs_question.h"
#include "app/apis/api_forms.h"
#include "app/apis/api_get_cs_tips_list.h"
#include "app/apis/api_get_info_cs_faq.h"
#include "app/apis/api_get_info_cs_my_question.h"
#include "app/apis/api_write_cs_question.h"
#include "app/models/model_rozizi_return.h"

CsManager::CsManager(QObject *parent)
    : ChangeNotifier(parent)
{
}

QCoro::Task<QList<ModelCSQuestion>> CsManager::getTipList()
{
    APIGetCSTipsList api;
    auto request = api.getData();
    const APIResponse<QJsonObject> response = co_await std::move(request);
    co_return apiforms::listRequired(api, response, "VAV_Tips", &ModelCSQuestion::fromJson);
}

QCoro::Task<QList<ModelCSQuestion>> CsManager::getFaqList()
{
    APIGetInfoCSFAQ api;
    auto request = api.getData();
    const APIResponse<QJsonObject> response = co_await std::move(request);
    co_return apiforms::listRequired(api, response, "CS_FAQ", &ModelCSQuestion::fromJson);
}

QCoro::Task<QList<ModelCSQuestion>> CsManager::getOneToOneList(int userNo)
{
    APIGetInfoCSMyQuestion api;
    auto request = api.getData(userNo);
    const APIResponse<QJsonObject> response = co_await std::move(request);
    co_return apiforms::listRequired(api, response, "My_CS_List", &ModelCSQuestion::fromJson);
}

QCoro::Task<bool> CsManager::writeOneToOneQuestion(int appVer, QString devName, int osVer, QString question, QString title,
                                                   int userNo)
{
    APIWriteCSQuestion api;
    auto request = api.getData(appVer, std::move(devName), osVer, std::move(question), std::move(title), userNo);
    const APIResponse<QJsonObject> response = co_await std::move(request);
    // A question that got no reply was not stored either: the form offers the e-mail.
    co_return apiforms::recordOrNone(response, nullptr, &ModelRoziziReturn::fromJson).value_or(ModelRoziziReturn{}).isSuccess();
}

QCoro::Task<bool> CsManager::delOneToOneQuestion(int itemID, int userNo)
{
    APIDelCSQuestion api;
    auto request = api.getData(itemID, userNo);
    const APIResponse<QJsonObject> response = co_await std::move(request);
    co_return apiforms::recordRequired(api, response, nullptr, &ModelRoziziReturn::fromJson).isSuccess();
}
