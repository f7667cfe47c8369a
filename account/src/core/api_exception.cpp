#include "account/src/core/api_exception.h"

namespace vav_auth {

AuthFailure::AuthFailure(QString kindName, QString message)
    : m_kindName(std::move(kindName))
    , m_message(std::move(message))
    , m_what(text().toStdString())
{
}

QString failureText(const std::exception &e)
{
    if (const auto *failure = dynamic_cast<const AuthFailure *>(&e))
        return failure->text();
    return QString::fromUtf8(e.what());
}

} // namespace vav_auth
