#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// A listener whom the signed-in listener has hidden.
class ModelBlockedUser
{
public:
    int hideUserNo = 0;
    int hideProtoVer = 0;
    QString hideDispName;

    static ModelBlockedUser fromJson(const QJsonObject &json);
    // For log lines only.
    QString toString() const;

    bool operator==(const ModelBlockedUser &) const = default;
};
