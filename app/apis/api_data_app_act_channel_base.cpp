/*
 * Builds the one query that the channel reports share, while the virtual baseUrl lets a subclass
 * direct it to its own address.
 */
#include "app/apis/api_data_app_act_channel_base.h"

using namespace Qt::StringLiterals;

QCoro::Task<APIResponse<QJsonObject>> APIDataAppActChannelBase::getData(int ch, int pid, int userNo)
{
    const QueryParams params{
        {u"userNo"_s, QString::number(userNo)},
        {u"protoVer"_s, u"2"_s},
        {u"devType"_s, u"3"_s},
        {u"ch"_s, QString::number(ch)},
        {u"pid"_s, QString::number(pid)},
    };
    // The 3 adds no attempts, since getResponse ignores its limit and tries once.
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
