/*
 * Builds the one log request its subclasses share; the query does not name the anomaly, so only
 * the address tells them apart.
 */
#include "app/apis/api_intro_log_base.h"

using namespace Qt::StringLiterals;

QCoro::Task<APIResponse<QJsonObject>> APIIntroLogBase::getData(int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
        {u"devType"_s, u"3"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
