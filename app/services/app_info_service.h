#pragma once

#include <QCoroTask>
#include <QJsonObject>

#include <optional>

// The application information the server gives at start (server state, socket address,
// which data come only from the web, heartbeat period, advertisement mode).
class AppInfoService
{
public:
    AppInfoService() = delete;

    struct Answer
    {
        bool success = false;             // the call was answered
        std::optional<QJsonObject> value; // the reply, present only on success
    };

    static QCoro::Task<Answer> fetch();
};
