#include "app/routes/program_date_picker.h"
#include "app/routes/route_program_list.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "tests/app/widgets/schedule/schedule_fixture.h"
#include "tests/support/machine_zone.h"

#include <QCalendarWidget>
#include <QScrollBar>
#include <QTimeZone>

#include <ctime>

using namespace schedule_testing;
using fakes::FakeReply;

namespace {

qint64 koreaInstant(const QDate &day, const QTime &time)
{
    return QDateTime(day, time, QTimeZone(9 * 3600)).toMSecsSinceEpoch();
}

// Korea 10:30 on Thursday 5 March 2026: the fourth of eight three-hour slots is on air.
const QDateTime kKoreaNow(QDate(2026, 3, 5), QTime(10, 30), QTimeZone(9 * 3600));
constexpr int kOnAirRow = 3;

QJsonArray daySlots(int ch, int count = 8)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const int start = i * 24 / count * 100;
        const int end = i == count - 1 ? 2359 : (i + 1) * 24 / count * 100;
        list.append(QJsonObject{{QStringLiteral("PID"), 1000 * (ch + 1) + i},
                                {QStringLiteral("PName"), QStringLiteral("채널%1 프로그램 %2").arg(ch).arg(i)},
                                {QStringLiteral("Start"), start},
                                {QStringLiteral("End"), end},
                                {QStringLiteral("DispTime"), QStringLiteral("%1 ~ %2").arg(start).arg(end)},
                                {QStringLiteral("UseHome"), 1},
                                {QStringLiteral("Music"), 1}});
    }
    return list;
}

class ProgramListTest : public ScheduleTest
{
public:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        time.clock.set(kKoreaNow.toMSecsSinceEpoch());
        server.route(kProgramDate, [this](const fakes::RecordedRequest &request) {
            if (failing)
                return FakeReply::closeWithoutAnswer();
            const int ch = request.queryValue(QStringLiteral("ch")).toInt();
            return FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("ProgramList"), daySlots(ch, slotsADay)}}).toJson());
        });
    }

    RouteProgramList *showList()
    {
        screen = show<RouteProgramList>([this] { return new RouteProgramList(context); });
        waitFor([this] { return !screen->isLoading(); });
        settle(0);
        return screen;
    }

    QList<std::pair<QString, QString>> scheduleRequests() const
    {
        QList<std::pair<QString, QString>> made;
        for (const fakes::RecordedRequest &request : server.requestsTo(kProgramDate))
            made.append({request.queryValue(QStringLiteral("ch")), request.queryValue(QStringLiteral("fetchDate"))});
        return made;
    }

    int scrollOf(int channel) const { return screen->listArea(channel)->verticalScrollBar()->value(); }

    void pick(const QDate &day)
    {
        QTest::mouseClick(screen->dateButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return dialog<ProgramDatePicker>() != nullptr; }));
        settle();
        dialog<ProgramDatePicker>()->calendar()->setSelectedDate(day);
        QTest::mouseClick(dialog<ProgramDatePicker>()->okButton(), Qt::LeftButton);
        settle();
        waitFor([this] { return !screen->isLoading(); });
        settle(0);
    }

    // The names on a list's tiles, top to bottom.
    QStringList tileNames(int channel) const
    {
        QStringList names;
        QLayout *layout = screen->listArea(channel)->widget()->layout();
        for (int i = 0; i < layout->count(); ++i) {
            if (auto *row = qobject_cast<TileProgram *>(layout->itemAt(i)->widget()))
                names.append(row->nameLabel()->text());
        }
        return names;
    }

    void tapTab(int index)
    {
        TabStrip *tabs = screen->tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(tabs->width() * (2 * index + 1) / 6, tabs->height() / 2));
    }

    // The rows of a list that show the on-air marks (the badge and the red time), once all its
    // rows are made.
    QList<int> markedRows(int channel)
    {
        QList<int> marked;
        if (!waitFor([&] { return tileNames(channel).size() == screen->list(channel).size(); }))
            return {-1};
        QLayout *layout = screen->listArea(channel)->widget()->layout();
        for (int i = 0; i < layout->count(); ++i) {
            auto *row = qobject_cast<TileProgram *>(layout->itemAt(i)->widget());
            if (!row)
                continue;
            row->timeLabel()->ensurePolished();
            const bool badge = row->onAirBadge() && row->onAirBadge()->isVisibleTo(row);
            const bool red = row->timeLabel()->palette().color(QPalette::WindowText) == QColor(0xEB, 0x44, 0x38);
            if (badge != red)
                return {-2}; // the two marks disagree
            if (badge)
                marked.append(i);
        }
        return marked;
    }

    QDate pickerLastDay()
    {
        QTest::mouseClick(screen->dateButton(), Qt::LeftButton);
        if (!waitFor([this] { return dialog<ProgramDatePicker>() != nullptr; }))
            return {};
        const QDate last = dialog<ProgramDatePicker>()->calendar()->maximumDate();
        QTest::mouseClick(dialog<ProgramDatePicker>()->cancelButton(), Qt::LeftButton);
        settle();
        return last;
    }

    bool failing = false;
    int slotsADay = 8;
    RouteProgramList *screen = nullptr;
};

TEST(ProgramListTexts, DateRowAndPickerBounds)
{
    EXPECT_EQ(RouteProgramList::dateText(QDate(2024, 3, 5)), QStringLiteral("3월 5일 화요일"));
    EXPECT_EQ(RouteProgramList::dateText(QDate(2026, 12, 20)), QStringLiteral("12월 20일 일요일"));
    for (const QDate today : {QDate(2026, 1, 1), QDate(2026, 12, 31)}) {
        const auto [first, last] = RouteProgramList::pickerBounds(today);
        EXPECT_EQ(first, QDate(2024, 1, 1));
        EXPECT_EQ(last, today);
    }
}

TEST_F(ProgramListTest, EachChannelIsAskedOnlyAfterThePreviousAnswer)
{
    server.route(kProgramDate, FakeReply::never());
    screen = show<RouteProgramList>([this] { return new RouteProgramList(context); });
    ASSERT_TRUE(waitFor([this] { return server.requestsTo(kProgramDate).size() == 1; }));
    settle();
    EXPECT_EQ(server.requestsTo(kProgramDate).size(), 1);
    EXPECT_TRUE(screen->isLoading());
}

TEST_F(ProgramListTest, AsksChannelOneZeroTwoWithOneDateAndStation)
{
    stations.setCurrentStationIndex(3);
    showList();
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("1"), QStringLiteral("2026-03-05")},
        {QStringLiteral("0"), QStringLiteral("2026-03-05")},
        {QStringLiteral("2"), QStringLiteral("2026-03-05")},
    };
    EXPECT_EQ(scheduleRequests(), expected);
    for (const fakes::RecordedRequest &request : server.requestsTo(kProgramDate))
        EXPECT_EQ(request.queryValue(QStringLiteral("station")), QStringLiteral("3"));
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(screen->list(ch).size(), 8);
        EXPECT_EQ(screen->onAirIndex(ch), kOnAirRow);
    }
    // The demo member's subscriptions were asked for.
    EXPECT_FALSE(server.requestsTo(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp")).isEmpty());
}

TEST_F(ProgramListTest, StartsOnTheCurrentChannelAndBringsTheRowOnAirToTheTopASecondLater)
{
    stations.setCurrentChannelIndex(1);
    showList();
    EXPECT_EQ(screen->tabs()->currentIndex(), 1);
    EXPECT_EQ(screen->tabs()->titles(), QStringList({"zeVU", "riZU", "VOVE7"}));
    EXPECT_EQ(scrollOf(1), 0);
    settle(RouteProgramList::kMoveDelayMs);
    QWidget *onAir = screen->listArea(1)->widget()->layout()->itemAt(kOnAirRow)->widget();
    EXPECT_GT(scrollOf(1), 0);
    EXPECT_EQ(scrollOf(1), onAir->y());
    // Switching tabs today moves the new tab's list to its programme on air.
    screen->tabs()->setCurrentIndex(2);
    settle(0);
    EXPECT_EQ(scrollOf(2), screen->listArea(2)->widget()->layout()->itemAt(kOnAirRow)->widget()->y());
}

// A day of hourly programmes is more than a window's worth of tiles: they come a few at a time,
// and the list still ends on the programme on air, on the starting tab and on one tapped while
// its tiles were coming.
TEST_F(ProgramListTest, ALongDaysTilesComeInOrderAndTheListEndsOnTheProgrammeOnAir)
{
    slotsADay = 24;
    constexpr int onAirRow = 10; // 10:30
    stations.setCurrentChannelIndex(1);
    showList();
    const auto expectedNames = [](int channel) {
        QStringList names;
        for (int i = 0; i < 24; ++i)
            names.append(QStringLiteral("채널%1 프로그램 %2").arg(channel).arg(i));
        return names;
    };
    const auto endsOnTheProgrammeOnAir = [this](int channel) {
        QWidget *onAir = screen->listArea(channel)->widget()->layout()->itemAt(onAirRow)->widget();
        return onAir && scrollOf(channel) > 0 && scrollOf(channel) == onAir->y();
    };
    ASSERT_TRUE(waitFor([&] { return tileNames(1).size() == 24; }));
    EXPECT_EQ(tileNames(1), expectedNames(1));
    settle(RouteProgramList::kMoveDelayMs);
    EXPECT_TRUE(endsOnTheProgrammeOnAir(1));

    tapTab(2);
    ASSERT_EQ(screen->tabs()->currentIndex(), 2);
    EXPECT_LT(tileNames(2).size(), 24); // the rest are still to come
    ASSERT_TRUE(waitFor([&] { return tileNames(2).size() == 24; }));
    settle(0);
    EXPECT_EQ(tileNames(2), expectedNames(2));
    EXPECT_TRUE(endsOnTheProgrammeOnAir(2));
}

TEST_F(ProgramListTest, TheFirstRowOnAirIsNotMoved)
{
    time.clock.set(QDateTime(QDate(2026, 3, 5), QTime(1, 0), QTimeZone(9 * 3600)).toMSecsSinceEpoch());
    showList();
    settle(RouteProgramList::kMoveDelayMs);
    EXPECT_EQ(screen->onAirIndex(0), 0);
    EXPECT_EQ(scrollOf(0), 0);
}

// Another day: tabs show their lists from the top, and the picked tab stays at every rebuild.
TEST_F(ProgramListTest, APickedDayLoadsItsDateAndKeepsThePickedTab)
{
    showList();
    screen->tabs()->setCurrentIndex(2);
    settle(RouteProgramList::kMoveDelayMs);
    server.clearRequests();
    pick(QDate(2026, 3, 4));
    // The loading state can end before the last request reaches the server: wait for them.
    ASSERT_TRUE(waitFor([this] { return scheduleRequests().size() == 3; }));
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("1"), QStringLiteral("2026-03-04")},
        {QStringLiteral("0"), QStringLiteral("2026-03-04")},
        {QStringLiteral("2"), QStringLiteral("2026-03-04")},
    };
    EXPECT_EQ(scheduleRequests(), expected);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp")).isEmpty());
    EXPECT_EQ(screen->dateButton()->text(), QStringLiteral("3월 4일 수요일"));
    EXPECT_EQ(screen->tabs()->currentIndex(), 2);
    EXPECT_TRUE(screen->datePicked());
    settle(RouteProgramList::kMoveDelayMs);
    EXPECT_EQ(scrollOf(2), 0);
    screen->listArea(2)->verticalScrollBar()->setValue(100);
    screen->tabs()->setCurrentIndex(0);
    settle(0);
    EXPECT_EQ(scrollOf(0), 0);
}

// The first load carries the time of day, a picked day is midnight: today reloads once.
TEST_F(ProgramListTest, TheFirstPickOfTodayReloadsAndTheSameDayAgainDoesNothing)
{
    showList();
    server.clearRequests();
    pick(QDate(2026, 3, 5));
    ASSERT_TRUE(waitFor([this] { return scheduleRequests().size() == 3; }));
    pick(QDate(2026, 3, 5));
    EXPECT_EQ(scheduleRequests().size(), 3);
}

TEST_F(ProgramListTest, PickerOffersFromTheYearBeforeLastUpToToday)
{
    showList();
    QTest::mouseClick(screen->dateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dialog<ProgramDatePicker>() != nullptr; }));
    QCalendarWidget *calendar = dialog<ProgramDatePicker>()->calendar();
    EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 5));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 5));
    QTest::mouseClick(dialog<ProgramDatePicker>()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(screen->datePicked());
}

// Left open across the top of an hour, the on-air marks move to the programme that begins
// as it begins; across midnight (here after the clock was set on by hours, as after a resume),
// the schedule that showed today shows the new day with its programme on air.
TEST_F(ProgramListTest, TheOnAirMarksFollowTheHourAndTheDayFollowsMidnight)
{
    time.clock.set(koreaInstant(QDate(2026, 3, 5), QTime(5, 59, 50)));
    showList();
    EXPECT_EQ(markedRows(0), QList<int>{1}); // 03:00-06:00
    settle(10 * 1000);
    EXPECT_EQ(markedRows(0), QList<int>{2});
    EXPECT_EQ(screen->onAirIndex(0), 2);
    screen->tabs()->setCurrentIndex(1);
    settle(0);
    EXPECT_EQ(markedRows(1), QList<int>{2});

    time.clock.set(koreaInstant(QDate(2026, 3, 5), QTime(23, 59, 59)));
    server.clearRequests();
    // Stepped until the new day is asked for, so that its answers come on time.
    const auto newDayAsked = [this] { return screen->isLoading() || screen->selectedDate().date() == QDate(2026, 3, 6); };
    for (qint64 waited = 0; waited <= RouteProgramList::kClockCheckMs && !newDayAsked(); waited += 1000)
        settle(1000);
    ASSERT_TRUE(newDayAsked());
    ASSERT_TRUE(waitFor([this] { return scheduleRequests().size() == 3 && screen->selectedDate().date() == QDate(2026, 3, 6); }));
    settle(0);
    for (const auto &[channel, date] : scheduleRequests())
        EXPECT_EQ(date, QStringLiteral("2026-03-06")) << channel.toStdString();
    EXPECT_EQ(screen->dateButton()->text(), QStringLiteral("3월 6일 금요일"));
    EXPECT_FALSE(screen->datePicked());
    EXPECT_EQ(markedRows(screen->tabs()->currentIndex()), QList<int>{0});
    EXPECT_EQ(pickerLastDay(), QDate(2026, 3, 6));

    // Another day picked stays when midnight passes.
    pick(QDate(2026, 3, 2));
    ASSERT_TRUE(waitFor([this] { return screen->selectedDate().date() == QDate(2026, 3, 2); }));
    time.clock.set(koreaInstant(QDate(2026, 3, 6), QTime(23, 59, 30)));
    settle(2 * RouteProgramList::kClockCheckMs);
    EXPECT_EQ(screen->dateButton()->text(), QStringLiteral("3월 2일 월요일"));
    EXPECT_EQ(markedRows(screen->tabs()->currentIndex()), QList<int>{});
}

// Whatever the machine's zone, the schedule shows Korea's day: the day asked and shown, the
// programme on air and the picker's last day (the machine's date is Korea's yesterday in Los
// Angeles and UTC in Korea's morning, its tomorrow in Kiritimati in Korea's evening).
TEST_F(ProgramListTest, ShowsKoreasDayWhateverTheMachinesZone)
{
    const struct
    {
        const char *zone;
        QTime korea;
        int onAirRow;
    } cases[] = {
        {"America/Los_Angeles", QTime(8, 30), 2},
        {"UTC", QTime(8, 30), 2},
        {"Pacific/Kiritimati", QTime(22, 30), 7},
        {"Asia/Seoul", QTime(22, 30), 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        testing_support::MachineZone zone(c.zone);
        time.clock.set(koreaInstant(QDate(2026, 3, 5), c.korea));
        server.clearRequests();
        showList();
        ASSERT_TRUE(waitFor([this] { return scheduleRequests().size() == 3; }));
        for (const auto &[channel, date] : scheduleRequests())
            EXPECT_EQ(date, QStringLiteral("2026-03-05")) << channel.toStdString();
        EXPECT_EQ(screen->dateButton()->text(), QStringLiteral("3월 5일 목요일"));
        EXPECT_EQ(markedRows(screen->tabs()->currentIndex()), QList<int>{c.onAirRow});
        settle(RouteProgramList::kMoveDelayMs);
        EXPECT_GT(scrollOf(screen->tabs()->currentIndex()), 0); // today's list stands on its programme on air
        EXPECT_EQ(pickerLastDay(), QDate(2026, 3, 5));
    }
}

TEST_F(ProgramListTest, AFailureAtTheStartOffersRetry)
{
    failing = true;
    screen = show<RouteProgramList>([this] { return new RouteProgramList(context); });
    ASSERT_TRUE(waitFor([this] { return screen->body()->state() == LoadState::error; }));
    // The first channel's failure ends the load: the others are not asked.
    for (const fakes::RecordedRequest &request : server.requestsTo(kProgramDate))
        EXPECT_EQ(request.queryValue(QStringLiteral("ch")), QStringLiteral("1"));
    failing = false;
    QTest::mouseClick(screen->body()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return screen->body()->state() == LoadState::ready; }));
    EXPECT_EQ(screen->list(1).size(), 8);
}

// A failed pick keeps the day, lists and tab shown with an error line; its retry loads the day.
TEST_F(ProgramListTest, AFailedPickKeepsWhatWasShownUntilItsRetry)
{
    showList();
    screen->tabs()->setCurrentIndex(2);
    failing = true;
    pick(QDate(2026, 3, 1));
    ASSERT_TRUE(waitFor([this] { return screen->pickErrorLine()->isVisible(); }));
    EXPECT_EQ(screen->selectedDate().date(), QDate(2026, 3, 5));
    EXPECT_EQ(screen->dateButton()->text(), QStringLiteral("3월 5일 목요일"));
    EXPECT_FALSE(screen->datePicked());
    EXPECT_EQ(screen->list(0).size(), 8);
    failing = false;
    QTest::mouseClick(screen->pickErrorLine()->findChild<QPushButton *>(QStringLiteral("programListRetry")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return screen->selectedDate().date() == QDate(2026, 3, 1); }));
    settle(0);
    EXPECT_EQ(screen->dateButton()->text(), QStringLiteral("3월 1일 일요일"));
    EXPECT_EQ(screen->tabs()->currentIndex(), 2);
}

TEST_F(ProgramListTest, SignedOutNoSubscriptionsAreAskedAndButtonsStartOff)
{
    signIn(false);
    myData.addSubscribedPrograms(ModelSubscribeProg::fromJson(QJsonObject{{QStringLiteral("pid"), 1001}}));
    showList();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp")).isEmpty());
    auto *first = screen->listArea(0)->widget()->layout()->itemAt(0)->widget();
    auto *shownTile = qobject_cast<TileProgram *>(first);
    ASSERT_NE(shownTile, nullptr);
    EXPECT_FALSE(shownTile->subscribeButton()->state());
}

// A login made from a tile's subscribe button reloads the lists and the subscriptions.
TEST_F(ProgramListTest, ALoginFromATileReloadsEverything)
{
    signIn(false);
    login.signedIn = false;
    showList();
    server.clearRequests();
    auto *shownTile = qobject_cast<TileProgram *>(screen->listArea(0)->widget()->layout()->itemAt(0)->widget());
    ASSERT_NE(shownTile, nullptr);
    QTest::mouseClick(shownTile->subscribeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    signIn(true); // what the login page's record does
    window->pop(QVariant(QVariantMap{{QStringLiteral("Result"), QStringLiteral("SUC")}}));
    ASSERT_TRUE(waitFor([this] { return scheduleRequests().size() == 3 && !screen->isLoading(); }));
    ASSERT_TRUE(waitFor([this] { return !server.requestsTo(QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp")).isEmpty(); }));
    EXPECT_TRUE(server.requestsTo(kSubscribeProgram).isEmpty());
}

} // namespace
