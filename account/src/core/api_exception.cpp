#include "account/src/core/api_exception.h"

namespace vav_auth {

AuthFailure::AuthFailure(QString kindName, QString message)
    : m_kindName(std::move(kindName))
    , m_message(std::move(message))
    , m_what(text().toStdString())
{
}

} // namespace vav_auth
