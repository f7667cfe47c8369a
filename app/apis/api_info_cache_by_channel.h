#pragma once

#include "app/apis/api_base.h"

// An information cache kept per channel: one GET with the query "ch". The endpoints that
// read such a document differ only in their address (and in what they read from it).
class APIInfoCacheByChannel : public API<>
{
public:
    using API::API;

    // ch: the channel, 0 to 2. The retry limit only reaches getResponse (one attempt).
    QCoro::Task<APIResponse<QJsonObject>> getData(int ch, int retryLimit = 3);
};
