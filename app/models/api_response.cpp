/*
 * Spells an endpoint error as its enumerator name behind the type's name, as in
 * "APIErrorType.timeout"; a value that matches no enumerator falls out of the switch and gives a
 * null string.
 */
#include "app/models/api_response.h"

QString toString(APIErrorType type)
{
    switch (type) {
    case APIErrorType::none: return QStringLiteral("APIErrorType.none");
    case APIErrorType::timeout: return QStringLiteral("APIErrorType.timeout");
    case APIErrorType::httpError: return QStringLiteral("APIErrorType.httpError");
    case APIErrorType::invalidResponse: return QStringLiteral("APIErrorType.invalidResponse");
    case APIErrorType::unstableNetwork: return QStringLiteral("APIErrorType.unstableNetwork");
    }
    return {};
}
