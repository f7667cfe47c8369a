/*
 * Unwraps a page's reply into its list and turns a failed call into an exception, so a failure
 * can't pass for an empty page.
 */
#include "app/apis/api_paged_list.h"

QJsonArray pagedList(const APIResponse<QJsonObject> &response, const QString &key)
{
    // A reply marked successful but holding no value counts as failed too; the dereference below
    // relies on this check.
    if (!response.success || !response.value)
        throw PageFailed(response.errorType);
    return response.value->value(key).toArray();
}

QJsonArray pagedList(const APIResponse<QJsonArray> &response)
{
    if (!response.success || !response.value)
        throw PageFailed(response.errorType);
    return *response.value;
}
