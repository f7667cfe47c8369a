/*
 * Reads the four texts of an IP lookup reply into a response record.
 */
#include "account/src/data/model/model_ip_check_response.h"

#include "account/src/core/json_read.h"

namespace vav_auth {

ModelIPCheckResponse ModelIPCheckResponse::fromJson(const QJsonObject &object)
{
    // The key is used twice, to find the value and to tell requiredString() which key it is
    // reading.
    const auto text = [&object](const char *name) {
        const QString key = QString::fromLatin1(name);
        return json::requiredString(object.value(key), key);
    };
    ModelIPCheckResponse response;
    response.query = text("query");
    response.queryType = text("queryType");
    response.countryCode = text("countryCode");
    response.registry = text("registry");
    return response;
}

} // namespace vav_auth
