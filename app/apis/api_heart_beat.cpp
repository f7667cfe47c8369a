/*
 * Reports what a user is listening to, and on which device and version, as one GET whose query
 * holds nine values.
 */
#include "app/apis/api_heart_beat.h"

#include "app/apis/manager_api.h"

using namespace Qt::StringLiterals;

QUrl APIHeartBeat::baseUrl() const
{
    return APIManager::appActionheartBeatUrl();
}

// The seven int parameters are in alphabetical order, not query order, so a swapped pair compiles
// and reports wrong values under valid names.
QCoro::Task<APIResponse<QJsonObject>> APIHeartBeat::getData(int appVer, int listenCH, int listenPID, int osVer,
                                                            int pause, int userDevID, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"userDevID"_s, QString::number(userDevID)},
        {u"devType"_s, u"3"_s},
        {u"osVer"_s, QString::number(osVer)},
        {u"appVer"_s, QString::number(appVer)},
        {u"listenCH"_s, QString::number(listenCH)},
        {u"listenPID"_s, QString::number(listenPID)},
        {u"pause"_s, QString::number(pause)},
        {u"protoVer"_s, u"2"_s},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
