#pragma once

#include <QString>

namespace vav_auth {

// The IP-to-country lookup. serviceKey is a secret from the configuration.
struct EntityIPCheckQuery
{
    QString serviceKey;
    QString answer = QStringLiteral("json");
    QString query; // the address to look up
};

} // namespace vav_auth
