/*
 * Drives the music schedule tab against a fake server and a fake clock, checking what it shows and
 * which days it asks for. The fixture fixes the moment, answers song list requests with songs
 * built from the requested date, and keeps the tab shown last. A test shows a tab, which waits for
 * its first load, then clicks and calls arrive() before reading the controller, the rows or the
 * recorded requests. Because the number and titles of the songs follow from the date, a list
 * belonging to another day stands out.
 */
#include "app/controllers/controller_panel_tab_music_schedule.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/panels/panel_tab_music_schedule.h"
#include "app/widgets/tiles/tile_song.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "tests/app/widgets/schedule/schedule_fixture.h"
#include "tests/support/double_click.h"

#include <QPushButton>
#include <QTimeZone>

using namespace reply_testing;
using fakes::FakeReply;

namespace {

using schedule_testing::kSongList;
constexpr int kPid = 2101;

// Uses a fixed offset of 32400 seconds instead of the machine's zone, so the days come out the
// same wherever the tests run.
QDateTime koreaOn(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone(9 * 3600));
}

// A day's songs: as many as the day of the month, titled after the day.
QByteArray daySongs(const QString &fetchDate)
{
    QJsonArray list;
    // "2026-03-09" gives 9 songs and "2026-03-10" gives 10, so the row count alone tells which day
    // was loaded. A request without a date gives 0 and an empty list.
    const int count = fetchDate.right(2).toInt();
    for (int n = 1; n <= count; ++n) {
        // clang-format off
        list.append(QJsonObject{{QStringLiteral("SongProgPK"), n}, {QStringLiteral("SongID"), QString::number(100 + n)},
                                {QStringLiteral("Title"), fetchDate}, {QStringLiteral("StartTime"), QStringLiteral("09:0%1").arg(n % 10)}});
        // clang-format on
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")}}},
                                     {QStringLiteral("SongList"), list}})
        .toJson();
}

class MusicScheduleTest : public ReplyTest
{
public:
    void SetUp() override
    {
        ReplyTest::SetUp();
        // The clock has to stand before a tab is built, because the tab takes its opening day from
        // it. 10:00 in Korea is 01:00 UTC on the same date; the day-step test counts its hours
        // from this moment.
        time.clock.set(koreaOn(3, 10, 10).toMSecsSinceEpoch()); // a Tuesday
        // The answer is computed for each request, so one route serves whichever day the tab asks
        // for.
        server.route(kSongList, [](const fakes::RecordedRequest &request) {
            return FakeReply::json(daySongs(request.queryValue(QStringLiteral("fetchDate"))));
        });
    }

    // Assigns the tab before waiting, since arrive() reads it. Calling this again in one test
    // builds a new tab and points the fixture at that one.
    PanelTabMusicSchedule *showTab(const QString &source = QStringLiteral("home"), bool arrows = true)
    {
        tab = show<PanelTabMusicSchedule>([this, source, arrows] { return new PanelTabMusicSchedule(context, kPid, source, arrows); });
        arrive();
        return tab;
    }
    // Waits on the controller's loading flag only; other requests, such as the screen report or a
    // like, need their own wait. It returns void because gtest's fatal assertions demand it, and a
    // timeout ends this helper, not the calling test.
    void arrive()
    {
        ASSERT_TRUE(waitFor([this] { return !tab->controller()->isLoading(); }));
    }
    // Lists the days in the order the server recorded them, the opening load included and repeats
    // kept, so a reload shows up as the same day twice.
    QStringList askedDays() const
    {
        QStringList days;
        for (const fakes::RecordedRequest &request : server.requestsTo(kSongList))
            days.append(request.queryValue(QStringLiteral("fetchDate")));
        return days;
    }
    // The sheet variant has null arrow buttons, so the pointer is checked before the click would
    // use it.
    void tap(QPushButton *button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    PanelTabMusicSchedule *tab = nullptr;
};

} // namespace

// The March date proves the zero padding, "03" and not "3"; the December one a month that fills
// two digits by itself.
TEST(MusicScheduleDay, MonthAndDayOfTwoDigitsAndTheKoreanWeekday)
{
    EXPECT_EQ(PanelTabMusicScheduleController::dayText(QDate(2026, 3, 10)), QStringLiteral("03월 10일 (화)"));
    EXPECT_EQ(PanelTabMusicScheduleController::dayText(QDate(2026, 12, 13)), QStringLiteral("12월 13일 (일)"));
}

// The day bar's icons at their designed sizes (the arrows 20, the refresh icon 25), each drawn
// from its file of the window's ratio pixel for pixel: the same size at ratio 1 and 2 (the
// suite runs again at 2), never a smaller file scaled up.
TEST_F(MusicScheduleTest, TheDayBarsIconsAreTheirFilesAtTheWindowsRatio)
{
    showTab();
    struct Icon
    {
        QPushButton *button;
        const char *asset;
        QSize designed;
    };
    const Icon icons[] = {
        {tab->backwardButton(), PanelTabMusicSchedule::kBackwardIcon, QSize(20, 20)},
        {tab->forwardButton(), PanelTabMusicSchedule::kForwardIcon, QSize(20, 20)},
        {tab->refreshButton(), PanelTabMusicSchedule::kRefreshIcon, QSize(25, 25)},
    };
    // Taken from the shown tab, so the same expectations hold whichever ratio the suite runs at.
    const qreal ratio = tab->devicePixelRatioF();
    for (const Icon &icon : icons) {
        SCOPED_TRACE(icon.asset);
        ASSERT_NE(icon.button, nullptr);
        EXPECT_EQ(icon.button->iconSize(), icon.designed);
        const QImage file = assetImage(QLatin1String(icon.asset), ratio);
        // Compares the size after dividing by the ratio: at ratio 2 a 20 by 20 icon needs a file
        // of 40 by 40 pixels. Without this check a wrongly sized file could pass as its own
        // reference.
        ASSERT_EQ(file.deviceIndependentSize(), QSizeF(icon.designed));
        const QPixmap drawn = icon.button->icon().pixmap(icon.button->iconSize(), ratio);
        EXPECT_EQ(drawn.devicePixelRatio(), ratio);
        // QImage's comparison also looks at the pixel format, so both sides are converted to one
        // format before their pixels are compared.
        EXPECT_EQ(drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

// Whole 24-hour steps from the moment it opened: today is reached but never passed, also
// when the tab stays open past midnight.
TEST_F(MusicScheduleTest, TheDayStepsBackAndForwardButNeverPastNow)
{
    showTab();
    EXPECT_EQ(tab->dayLabel()->text(), QStringLiteral("03월 10일 (화)"));
    struct Step
    {
        const char *what;
        qint64 advanceMs;
        QString shown;
    };
    const Step steps[] = {
        {"forward today", 0, QStringLiteral("2026-03-10")},
        {"back", 0, QStringLiteral("2026-03-09")},
        {"forward", 0, QStringLiteral("2026-03-10")},
        {"forward after midnight", 15 * 3600 * 1000, QStringLiteral("2026-03-10")},
        {"back after midnight", 0, QStringLiteral("2026-03-09")},
        {"forward once", 0, QStringLiteral("2026-03-10")},
        {"forward before a day has passed", 0, QStringLiteral("2026-03-10")},
        {"forward a day after opening", 9 * 3600 * 1000 + 1, QStringLiteral("2026-03-11")},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        time.advance(step.advanceMs);
        tap(QString::fromLatin1(step.what).startsWith(QLatin1String("back")) ? tab->backwardButton() : tab->forwardButton());
        arrive();
        EXPECT_EQ(tab->controller()->fetchDate(), step.shown);
        EXPECT_EQ(askedDays().last(), step.shown);
    }
    // Eight clicks leave six requests: the opening load and the five steps that changed the day.
    // The three refused forward steps ask for nothing.
    EXPECT_EQ(askedDays(), (QStringList{"2026-03-10", "2026-03-09", "2026-03-10", "2026-03-09", "2026-03-10", "2026-03-11"}));
}

// The day arrows are steppers: a double click through the window is two days.
TEST_F(MusicScheduleTest, ADoubleClickOnADayArrowIsTwoDays)
{
    showTab();
    // The helper gets a callback that moves the fake clock, so time passes between the clicks as
    // the window sees them. Two steps back from 10 March give 8 March.
    testing_support::doubleClick(tab->backwardButton(), 60, [this](int ms) { time.advance(ms); });
    arrive();
    EXPECT_EQ(tab->controller()->fetchDate(), QStringLiteral("2026-03-08"));
    EXPECT_EQ(askedDays().last(), QStringLiteral("2026-03-08"));
}

// Quick steps: the list shown is always the day shown, whatever order the answers come in.
TEST_F(MusicScheduleTest, QuickStepsShowOnlyTheLastDaysSongs)
{
    showTab();
    // Replaced only after the opening day has loaded. The answer for the 9th is held back 400 ms
    // while the one for the 8th comes at once, so the answers arrive in the opposite order to the
    // taps.
    server.route(kSongList, [](const fakes::RecordedRequest &request) {
        const QString day = request.queryValue(QStringLiteral("fetchDate"));
        return FakeReply::json(daySongs(day)).delayed(day.endsWith(QLatin1String("09")) ? 400 : 0);
    });
    tap(tab->backwardButton());
    tap(tab->backwardButton());
    arrive();
    // The loading flag may already be down with the 9th still on its way; checking at that point
    // would miss a late answer overwriting the newer list.
    ASSERT_TRUE(testing_support::waitForAnswers()); // the older answer comes too
    settle();
    EXPECT_EQ(tab->controller()->songsDate(), QStringLiteral("2026-03-08"));
    const QList<TileSong *> rows = tab->rows();
    // Eight rows titled with the 8th; had the late answer won, there would be nine.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.first()->song()->title, QStringLiteral("2026-03-08"));
}

// A long day's rows, which come a slice at a time, stand one under the other in the list's
// order, each as tall as its title (a long one wraps to two lines), inside the list.
TEST_F(MusicScheduleTest, ALongDaysRowsStandInOrderEachAsTallAsItsTitle)
{
    constexpr int kSongs = 21;
    // The 13th song sits in the middle of the list, so a wrong height for it would also disturb
    // the rows below.
    constexpr int kLong = 13;
    server.route(kSongList, [](const fakes::RecordedRequest &) {
        QJsonArray list;
        for (int n = 1; n <= kSongs; ++n) {
            const QString title = n == kLong ? QStringLiteral("아주 긴 제목의 노래는 두 줄까지 보이고 그 뒤는 말줄임표로 끝납니다 정말로 그렇습니다")
                                             : QStringLiteral("노래 %1").arg(n);
            QJsonObject song{{QStringLiteral("SongProgPK"), n}, {QStringLiteral("SongID"), QString::number(100 + n)}, {QStringLiteral("Title"), title}};
            song.insert(QStringLiteral("Artist"), QStringLiteral("가수"));
            song.insert(QStringLiteral("StartTime"), QStringLiteral("09:30"));
            list.append(song);
        }
        return FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")}}},
                                                         {QStringLiteral("SongList"), list}})
                                   .toJson());
    });
    showTab();
    // The end of loading does not mean that every slice of rows has been built, so the layout gets
    // time to finish before the rows are counted.
    settle();
    const QList<TileSong *> rows = tab->rows();
    ASSERT_EQ(rows.size(), kSongs);
    int below = 0;
    for (int n = 1; n <= kSongs; ++n) {
        SCOPED_TRACE(n);
        const TileSong *row = rows.at(n - 1);
        EXPECT_EQ(row->song()->songProgPK, n);
        EXPECT_TRUE(row->isVisible());
        EXPECT_GE(row->y(), below);
        EXPECT_EQ(row->height(), row->heightForWidth(row->width()));
        EXPECT_EQ(row->width(), rows.first()->width());
        // QRect::bottom() is the last pixel row inside the rectangle, so one is added to get the
        // first free line. A row at y 0 with height 60 makes the next one start at 60 or lower.
        below = row->geometry().bottom() + 1;
    }
    // Compares the 13th row with the 12th, whose title is short.
    EXPECT_GT(rows.at(kLong - 1)->height(), rows.at(kLong - 2)->height());
    EXPECT_LE(below, rows.first()->parentWidget()->height());
}

// Each row likes the song of the day shown, and the tab's banners are the music schedule's.
TEST_F(MusicScheduleTest, RowsCarryTheProgrammeAndTheirDay)
{
    showTab();
    // Moves off the opening day first, so that the date sent with the like can be told apart from
    // today's.
    tap(tab->backwardButton());
    arrive();
    settle();
    ASSERT_EQ(tab->rows().size(), 9);
    server.route(QStringLiteral("/50/02/SetInfo_Song_Feel.asp"), FakeReply::json(R"({"Result":{"RetVal":"SUC"}})"));
    TileSong *row = tab->rows().at(2);
    QTest::mouseClick(row->heart(), Qt::LeftButton);
    // The heart turns only after the server's answer, so the like request is recorded by the time
    // first() reads it below.
    ASSERT_TRUE(waitFor([row] { return row->isLiked(); }));
    const fakes::RecordedRequest like = server.requestsTo(QStringLiteral("/50/02/SetInfo_Song_Feel.asp")).first();
    EXPECT_EQ(like.queryValue(QStringLiteral("PID")), QString::number(kPid));
    EXPECT_EQ(like.queryValue(QStringLiteral("songProgPKDate")), QStringLiteral("2026-03-09"));
    EXPECT_EQ(tab->rotator()->adverType(), 8);
}

// The sheet of the player bar: no arrows, its refresh reloads the day, and its report comes
// from 0; the home's tab reports from 1.
TEST_F(MusicScheduleTest, TheSheetHasNoArrowsAndReportsFromZero)
{
    for (const auto &[source, arrows, from] : {std::tuple{"main", false, "0"}, std::tuple{"home", true, "1"}}) {
        SCOPED_TRACE(source);
        // The request list outlives a tab; without clearing it the second round would count the
        // first round's days and report as well.
        server.clearRequests();
        showTab(QString::fromLatin1(source), arrows);
        EXPECT_EQ(tab->backwardButton() != nullptr, arrows);
        EXPECT_EQ(tab->forwardButton() != nullptr, arrows);
        tap(tab->refreshButton());
        arrive();
        // The day appears twice, once for opening and once for the refresh, which keeps the date.
        EXPECT_EQ(askedDays(), (QStringList{"2026-03-10", "2026-03-10"}));
        // The report is a request apart from the song list, so arrive() says nothing about whether
        // it has been sent.
        ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kScreenAccess).isEmpty(); }));
        const fakes::RecordedRequest access = server.requestsTo(kScreenAccess).first();
        EXPECT_EQ(param(access, QStringLiteral("screen")), QStringLiteral("5"));
        EXPECT_EQ(param(access, QStringLiteral("from")), QString::fromLatin1(from));
    }
}

// A day without songs says so; a failed request or a reply without its result shows the
// error, whose retry asks again.
TEST_F(MusicScheduleTest, AnEmptyDayAndAFailedDay)
{
    struct Case
    {
        const char *name;
        FakeReply reply;
        LoadState state;
    };
    const Case cases[] = {
        {"empty day", FakeReply::json(R"({"Result":{"Result":"SUC"},"SongList":[]})"), LoadState::empty},
        {"server error", FakeReply::text("down", 500), LoadState::error},
        {"no result", FakeReply::json(R"({"SongList":[]})"), LoadState::error},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.route(kSongList, c.reply);
        showTab();
        EXPECT_EQ(tab->content()->state(), c.state);
        if (c.state == LoadState::empty) {
            const QList<QLabel *> labels = tab->findChildren<QLabel *>();
            // Visibility is checked along with the text, because a label that exists but is hidden
            // would tell the listener nothing.
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
                return label->isVisible() && label->text() == PanelTabMusicSchedule::kNoSongs;
            }));
        }
        // The working route goes in after the failure has been shown, so the retry click finds a
        // server that answers.
        server.route(kSongList, [](const fakes::RecordedRequest &request) {
            return FakeReply::json(daySongs(request.queryValue(QStringLiteral("fetchDate"))));
        });
        if (c.state == LoadState::error) {
            QTest::mouseClick(tab->content()->retryButton(), Qt::LeftButton);
            arrive();
            EXPECT_EQ(tab->content()->state(), LoadState::ready);
        }
    }
}
