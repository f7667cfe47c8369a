// The podcast pages end to end, the demo member stored: the on-air screen's podcast page turns
// its banners, a category's full list leads to a programme whose episodes come page by page
// (one request each), the programme is subscribed (the stand-in lists it), a short episode
// plays to its end, is liked and gets a reply in the podcast player, and then shows
// among the podcasts listened last; a programme home's replay tab plays its episode.
#include "app/routes/route_podcast_program_list.h"
#include "platform/app_config.h"
#include "tests/app/main/demo_member_app.h"
#include "tests/support/page_window.h"
#include "tests/support/standin_process.h"
#include "toolkit/others_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

namespace {

constexpr int kEpisodePlaybackWaitMs = 60000;

class PodcastsEndToEnd : public apprun::DemoMemberAppTest
{
protected:
    QList<QUrlQuery> sent(const QString &path) { return testing_support::queriesSentTo(run.standin.output(), path); }
    // Whether a request to path about episode itemID has reached the stand-in, once it has.
    bool sentForEpisode(const QString &path, const QString &itemID, int timeoutMs = kTimeoutMs)
    {
        const auto isSent = [&] {
            const QList<QUrlQuery> queries = sent(path);
            return std::any_of(queries.begin(), queries.end(),
                               [&](const QUrlQuery &query) { return query.queryItemValue(QStringLiteral("itemID")) == itemID; });
        };
        return testing_support::waitUntil([&] { return isSent() || !run.app.isRunning(); }, timeoutMs) && isSent();
    }
    // The pages of programme progID asked so far, in order.
    QStringList pagesAsked(int progID)
    {
        QStringList pages;
        for (const QUrlQuery &query : sent(QStringLiteral("/50/03/GetInfo_Podcast_List.asp"))) {
            if (query.queryItemValue(QStringLiteral("progID")) == QString::number(progID))
                pages.append(query.queryItemValue(QStringLiteral("bPage")));
        }
        return pages;
    }
    bool pagesBecome(int progID, const QStringList &pages)
    {
        return testing_support::waitUntil([&] { return pagesAsked(progID) == pages || !run.app.isRunning(); }, kTimeoutMs)
               && pagesAsked(progID) == pages;
    }
    bool textBecomes(const QString &name, const QString &text, int timeoutMs = kTimeoutMs)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("text ") + name) == text || !run.app.isRunning(); }, timeoutMs)
               && ask(QStringLiteral("text ") + name) == text;
    }
    bool scrollTo(const QString &name) { return ask(QStringLiteral("scrollto ") + name) == QLatin1String("ok"); }
    // The member's subscribed podcast programmes as the stand-in lists them.
    QList<int> subscribedPodcasts()
    {
        QNetworkAccessManager network;
        const QUrl origin = platform::AppConfig::loadFile(run.configPath()).appDataOrigin;
        const QString path = QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp?userNo=%1").arg(personal_data_testing::demoMember().userNo);
        std::unique_ptr<QNetworkReply> listed(network.get(QNetworkRequest(origin.resolved(QUrl(path)))));
        testing_support::waitUntil([&] { return listed->isFinished(); }, kTimeoutMs);
        QList<int> programmes;
        for (const QJsonValue &entry : QJsonDocument::fromJson(listed->readAll()).object().value(QStringLiteral("Subscribe_Podcast")).toArray())
            programmes.append(entry.toObject().value(QStringLiteral("progID")).toInt());
        return programmes;
    }
};

TEST_F(PodcastsEndToEnd, FromThePodcastPageToAProgrammesEpisodesAndBack)
{
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnair")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("mainGuide")));
    ASSERT_TRUE(click(QStringLiteral("guideCloseIcon")));
    ASSERT_TRUE(click(QStringLiteral("onairTab3")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RouteOnairPodcast")));

    // The banners turn: the first, then the second.
    ASSERT_TRUE(textBecomes(QStringLiteral("podcastBannerImage"), QStringLiteral("오리지널 라디오 드라마")));
    ASSERT_TRUE(textBecomes(QStringLiteral("podcastBannerImage"), QStringLiteral("아침 뉴스 브리핑")));

    // "시사" in full, and its programme.
    ASSERT_TRUE(scrollTo(QStringLiteral("seeAllCategory1")));
    ASSERT_TRUE(click(QStringLiteral("seeAllCategory1")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RoutePodcastProgramList")));
    ASSERT_TRUE(textBecomes(QStringLiteral("programName"), QStringLiteral("아침 뉴스 브리핑")));
    ASSERT_TRUE(click(QStringLiteral("programName")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("RoutePodcastEpisodeList")));
    ASSERT_TRUE(pagesBecome(11003, {"1"}));

    // Subscribed: the button turns and the stand-in lists the programme.
    ASSERT_TRUE(textBecomes(QStringLiteral("episodeListSubscribe"), QStringLiteral("구독")));
    ASSERT_TRUE(click(QStringLiteral("episodeListSubscribe")));
    ASSERT_TRUE(textBecomes(QStringLiteral("episodeListSubscribe"), QStringLiteral("구독중")));
    EXPECT_TRUE(subscribedPodcasts().contains(11003));

    // The further pages, each asked once as the end of the list is reached.
    for (const QStringList &pages : {QStringList{"1", "2"}, QStringList{"1", "2", "3"}}) {
        ASSERT_TRUE(testing_support::waitUntil([&] { return scrollTo(QStringLiteral("episodeLoadingRow")) && pagesAsked(11003) == pages; }, kTimeoutMs))
            << pagesAsked(11003).join(u',').toStdString();
    }
    ASSERT_TRUE(becomesHidden(QStringLiteral("episodeLoadingRow")));

    // The newest episode, a short one, double clicked: it plays to its end (the second click
    // pauses nothing).
    ASSERT_TRUE(scrollTo(QStringLiteral("podcastItemPlay")));
    ASSERT_EQ(ask(QStringLiteral("dclick podcastItemPlay 60")), QStringLiteral("ok"));
    ASSERT_TRUE(textBecomes(QStringLiteral("podcastItemPlay"), QStringLiteral("❚❚"), kEpisodePlaybackWaitMs));
    ASSERT_TRUE(sentForEpisode(QStringLiteral("/50/99/Data_AppAct_PlayEnd_Podcast.asp"), QStringLiteral("30026"), kEpisodePlaybackWaitMs));
    // No page was asked again while the episode played through.
    EXPECT_EQ(pagesAsked(11003), (QStringList{"1", "2", "3"}));

    // In the podcast player the episode's like reaches the stand-in, and its replies open and
    // close again.
    ASSERT_TRUE(click(QStringLiteral("podcastDetailLike")));
    ASSERT_TRUE(sentForEpisode(QStringLiteral("/50/03/SetInfo_Podcast_Item_Feel.asp"), QStringLiteral("30026")));
    ASSERT_TRUE(click(QStringLiteral("podcastDetailReply")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("PanelPodReplyList")));
    // A reply written there is in the stand-in's next list.
    const QString reply = QStringLiteral("짧아서좋아요");
    ASSERT_TRUE(testing_support::waitUntil([&] { return ask(QStringLiteral("type textFieldAreaInput ") + reply) == QLatin1String("ok"); }, kTimeoutMs));
    ASSERT_TRUE(click(QStringLiteral("textFieldAreaSend")));
    ASSERT_TRUE(sentForEpisode(QStringLiteral("/50/03/Write_Podcast_Item_Reply.asp"), QStringLiteral("30026")));
    // Its row shows it as an isolated run.
    ASSERT_TRUE(becomesVisible(toolkit::others_text::isolated(reply)));
    ASSERT_TRUE(click(QStringLiteral("podReplyClose")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("PanelPodReplyList")));

    // The podcast player dragged down to its bar; back on the podcast page, the episode is the
    // first of those listened last.
    ASSERT_EQ(ask(QStringLiteral("drag ControlSlidingUpPanel 0.5,0.02 0.5,1.5")), QStringLiteral("ok"));
    ASSERT_TRUE(click(QStringLiteral("episodeListBack")));
    ASSERT_TRUE(becomesHidden(QStringLiteral("RoutePodcastEpisodeList")));
    ASSERT_TRUE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("podcastListenSection")));
    EXPECT_TRUE(textBecomes(QStringLiteral("listenTitle"), QStringLiteral("26회 짧은 속보")));

    // A programme home's replay tab plays its programme's episode.
    ASSERT_TRUE(click(QStringLiteral("onairTab1")));
    ASSERT_TRUE(click(QStringLiteral("onairChannelPage1")));
    ASSERT_TRUE(becomesVisible(QStringLiteral("programHomePage")));
    // Every programme of channel 1 has songs and a replay: the replay tab is the fourth of five.
    ASSERT_TRUE(clickAcross(QStringLiteral("TabStrip"), 0.7));
    ASSERT_TRUE(becomesVisible(QStringLiteral("replayPlay")));
    const qsizetype before = run.standin.output().size();
    ASSERT_TRUE(click(QStringLiteral("replayPlay")));
    EXPECT_TRUE(testing_support::waitUntil([&] { return run.standin.output().mid(before).contains("/podcast/"); }, kEpisodePlaybackWaitMs));
}

} // namespace
