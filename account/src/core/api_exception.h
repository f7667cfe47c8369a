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

// The text form of any failure: an account failure's own, otherwise what() as UTF-8.
QString failureText(const std::exception &e);

// A request that could not be completed, or an account operation refused.
class GeneralException : public AuthFailure
{
public:
    explicit GeneralException(const QString &message)
        : AuthFailure(QStringLiteral("Exception"), message)
    {
    }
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

// A page that this build does not offer yet was asked for.
class PageNotAvailable : public AuthFailure
{
public:
    explicit PageNotAvailable(const QString &page)
        : AuthFailure(QStringLiteral("Exception"), page + QStringLiteral(" is not available in this build"))
    {
    }
};

} // namespace vav_auth
