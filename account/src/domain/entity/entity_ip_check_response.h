#pragma once

#include <QString>

namespace vav_auth {

struct EntityIPCheckResponse
{
    QString query;
    QString queryType;
    QString registry;
    QString countryCode;

    // The text form for the log.
    QString toString() const;
};

} // namespace vav_auth
