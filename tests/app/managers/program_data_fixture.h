#pragma once

#include "app/managers/manager_app.h"
#include "testkit/fake_http_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <functional>

namespace program_data_testing {

inline const QString kProgramPath = QStringLiteral("/50/01/InfoCache_Program.asp");
inline const QString kProgNowPath = QStringLiteral("/50/01/InfoCache_ProgNow.asp");
inline const QString kSongPath = QStringLiteral("/50/01/InfoCache_OnAirSong.asp");
inline const QString kPollPath = QStringLiteral("/50/01/InfoCache_Poll.asp");
inline const QString kNewPath = QStringLiteral("/50/01/InfoCache_New.asp");
inline const QString kVisibleRadioPath = QStringLiteral("/50/01/InfoCache_VisibleRadio.asp");
inline const QString kTermBannerPath = QStringLiteral("/InfoCache_Adver_Term_SubBanner.asp");

// Milliseconds since the epoch of a wall-clock moment in Korea.
inline qint64 koreaMs(int hour, int minute, int second = 0, QDate date = QDate(2026, 12, 14))
{
    return QDateTime(date, QTime(hour, minute, second), QTimeZone(AppManager::kKoreaUtcOffsetSeconds)).toMSecsSinceEpoch();
}

inline QJsonObject program(int ch, int pid, const QString &name, int start, int end, int urbanLocal = 0)
{
    return QJsonObject{{"CH", ch}, {"PID", pid}, {"PName", name}, {"Start", start}, {"End", end}, {"Urban_Local", urbanLocal}};
}

// A day of three programmes per channel and region: PIDs 1000 * region + 10 * channel + 1
// (00:00-10:00), + 2 (10:00-11:00) and + 3 (11:00-24:00). regionalAt10 makes the 10:00
// programme a regional one.
inline QJsonObject daySchedule(int ch, int station, bool regionalAt10 = false)
{
    const int base = 1000 * station + 10 * ch;
    return QJsonObject{{"ProgramList", QJsonArray{program(ch, base + 1, QStringLiteral("새벽"), 0, 1000),
                                                  program(ch, base + 2, QStringLiteral("오전"), 1000, 1100, regionalAt10 ? 1 : 0),
                                                  program(ch, base + 3, QStringLiteral("오후"), 1100, 2359)}}};
}

// Days whose last programme runs up to midnight or across it. The first ends at 24:00: 새벽
// 00:00-09:00 (PID 1), 낮 09:00-22:00 (2), 밤 22:00-24:00 (3). The second runs 심야 (PID 9)
// from 23:00 to 01:00, listed as its morning part and its evening part around 낮 01:00-23:00.
inline QJsonObject dayEndingAtMidnight(int ch)
{
    return QJsonObject{{"ProgramList", QJsonArray{program(ch, 1, QStringLiteral("새벽"), 0, 900),
                                                  program(ch, 2, QStringLiteral("낮"), 900, 2200),
                                                  program(ch, 3, QStringLiteral("밤"), 2200, 2359)}}};
}
inline QJsonObject dayAcrossMidnight(int ch)
{
    return QJsonObject{{"ProgramList", QJsonArray{program(ch, 9, QStringLiteral("심야"), 0, 100),
                                                  program(ch, 2, QStringLiteral("낮"), 100, 2300),
                                                  program(ch, 9, QStringLiteral("심야"), 2300, 2359)}}};
}

inline int intQuery(const fakes::RecordedRequest &request, const char *key)
{
    return request.queryValue(QString::fromLatin1(key)).toInt();
}

// Serves every channel's day as day makes it, the same for every region.
inline void serveDay(fakes::FakeHttpServer &server, std::function<QJsonObject(int channel)> day)
{
    server.route(kProgramPath, [day = std::move(day)](const fakes::RecordedRequest &request) {
        return fakes::FakeReply::json(QJsonDocument(day(intQuery(request, "ch"))).toJson(QJsonDocument::Compact));
    });
}

// Serves every channel's and region's day schedule.
inline void serveSchedules(fakes::FakeHttpServer &server, std::function<bool()> regionalAt10 = {})
{
    server.route(kProgramPath, [regionalAt10](const fakes::RecordedRequest &request) {
        const QJsonObject day = daySchedule(intQuery(request, "ch"), intQuery(request, "station"), regionalAt10 && regionalAt10());
        return fakes::FakeReply::json(QJsonDocument(day).toJson(QJsonDocument::Compact));
    });
}

} // namespace program_data_testing
