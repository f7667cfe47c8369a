/*
 * Sorts a caught exception by its dynamic type into a text for the log, a text for the listener
 * and whether a write may have happened.
 */
#include "account/src/core/api_exception.h"

namespace vav_auth {

// text() reads the first two members, so m_what must stay declared after them.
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

bool outcomeUnknown(const std::exception &e)
{
    return dynamic_cast<const UnansweredRequest *>(&e) || dynamic_cast<const FormatException *>(&e)
           || dynamic_cast<const ReplyKindError *>(&e);
}

QString listenerText(const std::exception &e)
{
    // Tested before its base AuthFailure, whose branch would show the transport's own error text.
    if (dynamic_cast<const HttpException *>(&e))
        return QStringLiteral("통신 연결 실패.\n인터넷 연결상태를 확인후\n재시도하세요.");
    if (const auto *failure = dynamic_cast<const AuthFailure *>(&e))
        return failure->message();
    return QStringLiteral("통신후 데이터 처리 실패.");
}

} // namespace vav_auth
