#pragma once

#include <QHashFunctions>
#include <QString>

// A screen's name for the screen-view reports. Two codes are the same screen when their
// names are equal; the identifier does not take part.
class ScreenCode
{
public:
    ScreenCode() = default;
    ScreenCode(QString screenID, QString screenName)
        : m_screenID(std::move(screenID))
        , m_screenName(std::move(screenName))
    {
    }

    const QString &screenID() const { return m_screenID; }
    const QString &screenName() const { return m_screenName; }

    bool operator==(const ScreenCode &other) const { return m_screenName == other.m_screenName; }
    bool operator!=(const ScreenCode &other) const { return !(*this == other); }

    QString toString() const
    {
        return QStringLiteral("ScreenCode Object: {screenID: ") + m_screenID + QStringLiteral(", screenName: ")
               + m_screenName + QLatin1Char('}');
    }

private:
    QString m_screenID;
    QString m_screenName;
};

inline size_t qHash(const ScreenCode &code, size_t seed = 0) noexcept
{
    return qHash(code.screenName(), seed);
}
