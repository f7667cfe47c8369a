#include "app/models/model_my_chat.h"
#include "tests/support/machine_zone.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

QDateTime korea(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(9 * 3600));
}

// A chat line's stamp is Korea's time wherever the machine is, written and read alike: in
// Berlin, 02:30 on the night its clocks skip from 02:00 to 03:00 is a moment like any other;
// midnight and noon on the 12-hour dial; what is not a stamp reads as none.
TEST(ModelMyChat, StampsAreKoreaTimeWhereverTheMachineIs)
{
    for (const char *zone : {"Europe/Berlin", "America/Los_Angeles", "Asia/Seoul"}) {
        SCOPED_TRACE(zone);
        const testing_support::MachineZone machine(zone);
        const struct
        {
            QDateTime moment;
            const char *stamp;
        } stamps[] = {
            {korea(2026, 3, 29, 2, 30), "2026-03-29 오전 2:30"},
            {korea(2026, 3, 29, 0, 10), "2026-03-29 오전 12:10"},
            {korea(2026, 3, 29, 12, 5), "2026-03-29 오후 12:05"},
            {korea(2026, 10, 25, 2, 30), "2026-10-25 오전 2:30"},
            {korea(2024, 3, 19, 15, 7), "2024-03-19 오후 3:07"},
        };
        for (const auto &[moment, stamp] : stamps) {
            SCOPED_TRACE(stamp);
            EXPECT_EQ(ModelMyChat::stampFor(moment.toUTC()), QString::fromUtf8(stamp));
            const std::optional<QDateTime> read = ModelMyChat::momentOf(QString::fromUtf8(stamp));
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->toMSecsSinceEpoch(), moment.toMSecsSinceEpoch());
        }
        for (const char *unreadable : {"어제", "2026-03-29 2:30", "2026-03-29 오전 13:00", "2026-02-30 오전 2:30", "2026-03-29 저녁 2:30", ""}) {
            SCOPED_TRACE(unreadable);
            EXPECT_FALSE(ModelMyChat::momentOf(QString::fromUtf8(unreadable)).has_value());
        }
    }
}

} // namespace
