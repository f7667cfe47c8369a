#include "app/models/model_my_chat.h"

#include "app/models/model_json.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

using namespace jsonread;

ModelMyChat ModelMyChat::fromJson(const QJsonObject &json)
{
    ModelMyChat r;
    r.textID = integer64(json, "textID");
    r.textType = integer(json, "textType");
    r.station = integer(json, "station");
    r.ch = integer(json, "ch");
    r.progID = integer(json, "progID");
    r.progName = text(json, "progName");
    r.regDate = text(json, "regDate");
    r.content = text(json, "content");
    r.reqSong = text(json, "reqSong");
    r.userID = text(json, "userID");
    r.dispName = text(json, "dispName");
    r.blocked = integer(json, "blocked");
    r.emoClass = integer(json, "emoClass");
    r.emoCode = integer(json, "emoCode");
    return r;
}

ModelFields ModelMyChat::fields() const
{
    ModelFields kept{
        {QStringLiteral("textID"), textID},
        {QStringLiteral("textType"), textType},
        {QStringLiteral("station"), station},
        {QStringLiteral("ch"), ch},
        {QStringLiteral("progID"), progID},
        {QStringLiteral("progName"), progName},
        {QStringLiteral("regDate"), regDate},
        {QStringLiteral("content"), content},
        {QStringLiteral("reqSong"), reqSong},
        {QStringLiteral("userID"), userID},
        {QStringLiteral("dispName"), dispName},
        {QStringLiteral("blocked"), blocked},
    };
    if (emoClass != 0 || emoCode != 0) {
        kept.append({QStringLiteral("emoClass"), emoClass});
        kept.append({QStringLiteral("emoCode"), emoCode});
    }
    return kept;
}

ModelMyChat ModelMyChat::copyWith(const QString &newContent) const
{
    ModelMyChat copy = *this;
    copy.content = newContent;
    return copy;
}

namespace {

// Korea is UTC+9 all year.
QTimeZone koreaTime()
{
    return QTimeZone(9 * 3600);
}

} // namespace

QString ModelMyChat::stampFor(const QDateTime &moment)
{
    return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(moment.toTimeZone(koreaTime()), QStringLiteral("yyyy-MM-dd AP h:mm"));
}

std::optional<QDateTime> ModelMyChat::momentOf(const QString &stamp)
{
    const QStringList parts = stamp.split(QLatin1Char(' '));
    if (parts.size() != 3)
        return std::nullopt;
    const QDate day = QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(parts.at(2), QStringLiteral("h:mm"));
    const bool morning = parts.at(1) == QStringLiteral("오전");
    if (!day.isValid() || !clock.isValid() || clock.hour() > 12 || (!morning && parts.at(1) != QStringLiteral("오후")))
        return std::nullopt;
    const int hour = clock.hour() % 12 + (morning ? 0 : 12);
    return QDateTime(day, QTime(hour, clock.minute()), koreaTime());
}
