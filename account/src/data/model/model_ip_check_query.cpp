/*
 * Lists the lookup's service key, answer format and queried address as request parameters.
 */
#include "account/src/data/model/model_ip_check_query.h"

namespace vav_auth {

Params ModelIPCheckQuery::toJson() const
{
    return {{QStringLiteral("serviceKey"), serviceKey}, {QStringLiteral("answer"), answer}, {QStringLiteral("query"), query}};
}

} // namespace vav_auth
