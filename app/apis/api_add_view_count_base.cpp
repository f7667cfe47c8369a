/*
 * Sends the item number as the single query parameter, so item 42 goes out as itemID=42.
 */
#include "app/apis/api_add_view_count_base.h"

using namespace Qt::StringLiterals;

QCoro::Task<APIResponse<QJsonObject>> APIAddViewCountBase::getData(qint64 itemID)
{
    const QueryParams params{
        {u"itemID"_s, QString::number(itemID)},
    };
    co_return co_await getResponse(getRequest(std::nullopt, params), 3);
}
