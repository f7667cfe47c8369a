// The programme schedule end to end, the demo member stored: tab 1 asks the three channels'
// day schedules in turn; the search finds a programme by part of its name; its subscribe
// button, its songs and its picture reach the stand-in.
#include "platform/app_config.h"
#include "platform/preferences.h"
#include "tests/app/main/driven_app.h"
#include "tests/app/managers/personal_data_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

namespace {

class ScheduleEndToEnd : public apprun::DrivenAppTest
{
protected:
    ScheduleEndToEnd()
    {
        const QString folder = QDir(run.home()).filePath(QStringLiteral(".local/share/VAV dod"));
        QDir().mkpath(folder);
        platform::Preferences prefs(QDir(folder).filePath(QStringLiteral("preferences.json")));
        const QJsonObject demo = personal_data_testing::demoMember().toJson();
        prefs.setString(QStringLiteral("user"), QString::fromUtf8(QJsonDocument(demo).toJson(QJsonDocument::Compact)));
        prefs.setBool(QStringLiteral("signOut"), false);
    }

    // The queries of the stand-in's logged GETs of path on the app-data server, in order.
    QList<QUrlQuery> queries(const char *path)
    {
        const QRegularExpression request(QStringLiteral("\\[standin appData\\] GET ") + QRegularExpression::escape(QLatin1String(path))
                                         + QStringLiteral("\\?(\\S*)"));
        QList<QUrlQuery> found;
        auto it = request.globalMatch(QString::fromUtf8(run.standin.output()));
        while (it.hasNext())
            found.append(QUrlQuery(it.next().captured(1)));
        return found;
    }
    bool logged(const char *path, int count)
    {
        return testing_support::waitUntil([&] { return queries(path).size() >= count || !run.app.isRunning(); }, kTimeoutMs)
               && queries(path).size() >= count;
    }
};

TEST_F(ScheduleEndToEnd, TheScheduleAndItsSearchReachTheStandin)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
    ASSERT_TRUE(click(QStringLiteral("bottomTab1")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programListTabs")));

    // Channel 1, 0, 2, one date, the same station.
    ASSERT_TRUE(logged("/50/01/GetInfo_Program_Date.asp", 3));
    const QList<QUrlQuery> days = queries("/50/01/GetInfo_Program_Date.asp");
    QStringList channels;
    for (const QUrlQuery &day : days.mid(0, 3)) {
        channels.append(day.queryItemValue(QStringLiteral("ch")));
        EXPECT_EQ(day.queryItemValue(QStringLiteral("fetchDate")), days.first().queryItemValue(QStringLiteral("fetchDate")));
        EXPECT_EQ(day.queryItemValue(QStringLiteral("station")), QStringLiteral("0"));
    }
    EXPECT_EQ(channels, QStringList({"1", "0", "2"}));
    // The programme on air carries its mark.
    EXPECT_TRUE(becomesVisible(QStringLiteral("programOnAirBadge")));

    // Another day from the calendar: the 1st of the month shown (of the month before on a
    // 1st), asked of the three channels again.
    const QDate today = QDate::fromString(days.first().queryItemValue(QStringLiteral("fetchDate")), QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(today.isValid());
    ASSERT_TRUE(click(QStringLiteral("programDate")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("ProgramDatePicker")));
    QDate picked(today.year(), today.month(), 1);
    if (today.day() == 1) {
        picked = picked.addMonths(-1);
        ASSERT_EQ(ask(QStringLiteral("click qt_calendar_prevmonth")), QStringLiteral("ok"));
    }
    ASSERT_EQ(ask(QStringLiteral("clickcell qt_calendar_calendarview 1")), QStringLiteral("ok"));
    ASSERT_TRUE(click(QStringLiteral("programDateOk")));
    ASSERT_TRUE(logged("/50/01/GetInfo_Program_Date.asp", 6));
    for (const QUrlQuery &day : queries("/50/01/GetInfo_Program_Date.asp").mid(3, 3))
        EXPECT_EQ(day.queryItemValue(QStringLiteral("fetchDate")), picked.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return ask(QStringLiteral("text programDate")).startsWith(picked.toString(QStringLiteral("M월 d일 "))); }, kTimeoutMs))
        << ask(QStringLiteral("text programDate")).toStdString();
    // No programme is on air on a past day.
    EXPECT_EQ(ask(QStringLiteral("visible programOnAirBadge")), QStringLiteral("no"));

    // The search by part of a name: channel 1's lunch programme alone.
    ASSERT_TRUE(click(QStringLiteral("programSearchButton")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteProgramSearch")));
    ASSERT_EQ(ask(QStringLiteral("type programSearchField 런치")), QStringLiteral("ok"));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return ask(QStringLiteral("text programName")) == QStringLiteral("런치 박스 라디오"); }, kTimeoutMs));

    // Subscribing is sent on its channel.
    ASSERT_TRUE(click(QStringLiteral("programSubscribe")));
    ASSERT_TRUE(logged("/50/05/SetInfo_Subscribe_Prog.asp", 1));
    const QUrlQuery subscribed = queries("/50/05/SetInfo_Subscribe_Prog.asp").first();
    EXPECT_EQ(subscribed.queryItemValue(QStringLiteral("pid")), QStringLiteral("2005"));
    EXPECT_EQ(subscribed.queryItemValue(QStringLiteral("subscribe")), QStringLiteral("1"));
    ASSERT_TRUE(becomesVisible(QStringLiteral("dialogButton")));
    ASSERT_TRUE(click(QStringLiteral("dialogButton")));
    // The stand-in now lists it among the member's subscriptions.
    QNetworkAccessManager network;
    const QUrl origin = platform::AppConfig::loadFile(run.configPath()).appDataOrigin;
    const QString listPath = QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp?userNo=%1").arg(personal_data_testing::demoMember().userNo);
    std::unique_ptr<QNetworkReply> listed(network.get(QNetworkRequest(origin.resolved(QUrl(listPath)))));
    ASSERT_TRUE(testing_support::waitUntil([&] { return listed->isFinished(); }, kTimeoutMs));
    const QJsonArray subscriptions = QJsonDocument::fromJson(listed->readAll()).object().value(QStringLiteral("Subscribe_Prog")).toArray();
    EXPECT_TRUE(std::any_of(subscriptions.begin(), subscriptions.end(),
                            [](const QJsonValue &entry) { return entry.toObject().value(QStringLiteral("pid")).toInt() == 2005; }));

    // Expanding asks for today's songs of the programme.
    ASSERT_TRUE(click(QStringLiteral("programExpandIcon")));
    ASSERT_TRUE(logged("/50/02/GetInfo_Song_List.asp", 1));
    EXPECT_EQ(queries("/50/02/GetInfo_Song_List.asp").last().queryItemValue(QStringLiteral("pid")), QStringLiteral("2005"));

    // The picture opens the programme's home.
    ASSERT_TRUE(click(QStringLiteral("programPicture")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    ASSERT_TRUE(logged("/50/01/GetInfo_Program_Item.asp", 1));
    EXPECT_EQ(queries("/50/01/GetInfo_Program_Item.asp").last().queryItemValue(QStringLiteral("progID")), QStringLiteral("2005"));
}

} // namespace
