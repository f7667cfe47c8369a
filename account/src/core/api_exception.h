#pragma once

#include <QString>

#include <exception>
#include <string>

namespace vav_auth {

// A failure of the account package. Pages show it as its text form: the kind's name, ": "
// and the message.
class AuthFailure : public std::exception
{
public:
    AuthFailure(QString kindName, QString message);

    const QString &kindName() const { return m_kindName; }
    const QString &message() const { return m_message; }
    QString text() const { return m_kindName + QStringLiteral(": ") + m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_kindName;
    QString m_message;
    std::string m_what;
};

// The text form of any failure: an account failure's own, otherwise what() as UTF-8. For the
// developer log; pages show listenerText.
QString failureText(const std::exception &e);
// Whether a failure leaves a write's outcome unknown: the request went out and no readable
// answer came back (no answer, or one that could not be read).
bool outcomeUnknown(const std::exception &e);
// What a page tells a listener of a failure: an account failure's message without the name
// of its kind; a transport failure, whose message carries the system's own error text, as
// the connection message; any other failure as the message of a reply that could not be read.
QString listenerText(const std::exception &e);

// A request that could not be completed, or an account operation refused.
class GeneralException : public AuthFailure
{
public:
    explicit GeneralException(const QString &message)
        : AuthFailure(QStringLiteral("Exception"), message)
    {
    }
};

// The request went out and no wait brought a readable answer (time-outs, a broken
// connection, an undecodable reply): what it asked may have been carried out or not. Its text
// form is a general failure's.
class UnansweredRequest : public GeneralException
{
public:
    using GeneralException::GeneralException;
};

// The reply arrived but could not be turned into what the caller reads.
class FormatException : public AuthFailure
{
public:
    explicit FormatException(const QString &message)
        : AuthFailure(QStringLiteral("FormatException"), message)
    {
    }
};

// The plain-text request failed on the transport.
class HttpException : public AuthFailure
{
public:
    explicit HttpException(const QString &message)
        : AuthFailure(QStringLiteral("HttpException"), message)
    {
    }
};

// The reply is valid JSON but not an object. It ends a call at once, without further waits.
class ReplyKindError : public AuthFailure
{
public:
    explicit ReplyKindError(const QString &message)
        : AuthFailure(QStringLiteral("Error"), message)
    {
    }
};

} // namespace vav_auth
