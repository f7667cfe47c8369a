/*
 * Sends a support question together with the device's details and turns the reply into a record.
 * Unlike the endpoints that throw on a failed call, getModel answers with a fallback record, so
 * callers check the result and need no handler for a failed request.
 */
#include "app/apis/api_write_cs_question.h"

#include "app/apis/api_forms.h"
#include "app/apis/manager_api.h"

QUrl APIWriteCSQuestion::baseUrl() const
{
    return APIManager::writeCSQuestionUrl();
}

// devName, question and title are all strings, and question comes before title, so swapping them
// compiles and sends each under the other's name.
QCoro::Task<APIResponse<QJsonObject>> APIWriteCSQuestion::getData(int appVer, QString devName, int osVer, QString question,
                                                                  QString title, int userNo)
{
    QueryParams params{
        {QStringLiteral("appType"), QStringLiteral("1")},
        {QStringLiteral("userNo"), QString::number(userNo)},
        {QStringLiteral("protoVer"), QStringLiteral("2")},
        {QStringLiteral("askType"), QStringLiteral("0")},
        {QStringLiteral("title"), title},
        {QStringLiteral("question"), question},
        {QStringLiteral("devName"), devName},
        {QStringLiteral("devType"), QStringLiteral("3")},
        {QStringLiteral("appVer"), QString::number(appVer)},
        {QStringLiteral("osVer"), QString::number(osVer)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, std::move(params)), 1);
}

QCoro::Task<ModelRoziziReturn> APIWriteCSQuestion::getModel(int appVer, QString devName, int osVer, QString question,
                                                            QString title, int userNo)
{
    // The strings are moved into getData and must not be read after this call.
    const APIResponse<QJsonObject> response =
        co_await getData(appVer, std::move(devName), osVer, std::move(question), std::move(title), userNo);
    // The fallback is used when the call failed, so the caller sees "FAIL" there.
    co_return apiforms::recordOr(response, nullptr, &ModelRoziziReturn::fromJson, ModelRoziziReturn::fail());
}
