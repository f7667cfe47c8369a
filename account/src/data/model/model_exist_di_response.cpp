/*
 * Reads the reply of the existence check into a response record, in two degrees of strictness. The
 * user number and ID come first, and a failure there ends the reading. A failure over the result
 * is caught and logged, so the caller still gets a record.
 */
#include "account/src/data/model/model_exist_di_response.h"

#include "account/src/core/dev_log.h"
#include "account/src/core/json_read.h"

#include <QJsonDocument>

namespace vav_auth {

ModelExistDIResponse ModelExistDIResponse::fromJson(const QJsonObject &object)
{
    constexpr auto tag = "ModelExistDIResponse";
    ModelExistDIResponse response;
    response.userNo = json::requiredInt(object.value(QStringLiteral("userNo")), QStringLiteral("userNo"));
    response.userID = json::requiredString(object.value(QStringLiteral("userID")), QStringLiteral("userID"));
    // The reply's result and size only: the rest is the member's.
    const QJsonValue resultValue = object.value(QStringLiteral("Result"));
    // Logged before the result is read, so a reply with an unusable result is still on record.
    DevLog::log(tag, QStringLiteral("making instance.. json : Result ")
                         + (resultValue.isString() ? resultValue.toString() : QStringLiteral("none")) + QStringLiteral(", length ")
                         + QString::number(QJsonDocument(object).toJson(QJsonDocument::Compact).size()));
    try {
        const QString name = json::requiredString(object.value(QStringLiteral("Result")), QStringLiteral("Result"));
        const auto result = enumByName<DICheckResultEnum>(name);
        // An unknown name is thrown into the catch below, as a missing one is, and response.result
        // then keeps its initial value. "ERR" ends there too, because the enumeration spells it
        // "Err".
        if (!result)
            throw RecordReadError(("no DICheckResultEnum value is named \"" + name + "\"").toStdString());
        response.result = *result;
    } catch (const RecordReadError &e) {
        DevLog::log(tag, QStringLiteral("making instance RESULT parsing err : ") + QString::fromUtf8(e.what()));
    }
    return response;
}

} // namespace vav_auth
