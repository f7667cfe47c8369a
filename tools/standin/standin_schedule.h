#pragma once

#include <QDate>
#include <QJsonArray>

// The schedule of a channel on a date, from the channel's one day schedule: today and later
// days are that schedule; a past day ends with a special of its own in place of the day's last
// programme (no home, no songs); and channel 2 has no programme on the day before yesterday.
namespace standin_schedule {

constexpr int kEmptyChannel = 2;
constexpr int kEmptyDaysAgo = 2;
// The past days' special: a programme number the day schedules never use.
constexpr int kPastSpecialPid = 2990;

QJsonArray dayOf(const QJsonArray &daySchedule, int ch, const QDate &date, const QDate &koreaToday);

} // namespace standin_schedule
