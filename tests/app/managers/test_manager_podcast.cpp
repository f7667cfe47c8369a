#include "app/managers/manager_podcast.h"
#include "tests/app/managers/personal_data_fixture.h"

#include <QJsonArray>

using namespace personal_data_testing;
using fakes::FakeReply;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// A reply that fails the call: a body that is not JSON.
FakeReply notJsonReply()
{
    return FakeReply::text("<html>busy</html>", 500, "text/html");
}

const QString kList = QStringLiteral("/50/03/GetInfo_Podcast_List.asp");
const QString kItem = QStringLiteral("/50/03/GetInfo_Podcast_Item.asp");
const QString kSubscribe = QStringLiteral("/50/05/SetInfo_Subscribe_Podcast.asp");

ModelPodcastProgram programme(int progID)
{
    ModelPodcastProgram program;
    program.progID = progID;
    program.category = 1;
    program.progName = QStringLiteral("프로그램 %1").arg(progID);
    return program;
}

ModelPodcastEpisode episodeItem(int itemID)
{
    ModelPodcastEpisode item;
    item.itemID = itemID;
    item.itemTitle = QStringLiteral("%1회").arg(itemID);
    return item;
}

// Pages of 10 episodes of one programme (itemIDs progID * 100 + n), totalPages of them;
// without "TotalPage" when totalPages is 0.
QByteArray page(int progID, int number, int totalPages)
{
    QJsonArray items;
    for (int n = 0; n < 10; ++n)
        items.append(QJsonObject{{"itemID", progID * 100 + (number - 1) * 10 + n}, {"itemTitle", QStringLiteral("회차")}});
    QJsonObject reply{{"progInfo", QJsonArray{QJsonObject{{"progID", progID}, {"progName", QStringLiteral("방송")}}}}, {"itemList", items}};
    if (totalPages > 0)
        reply.insert(QStringLiteral("TotalPage"), totalPages);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The demo member is signed in; the podcast service is the run's instance.
class PodcastManagerTest : public PersonalDataTest
{
protected:
    void SetUp() override
    {
        PersonalDataTest::SetUp();
        prefs->setBool(QStringLiteral("signOut"), false);
        runTask(AuthManager::initialize());
        AuthManager::setUserNo(10001);
        podcasts = std::make_unique<PodcastManager>(personalData());
        QObject::connect(&manager(), &PodcastManager::podcastChanged,
                         [this](const ModelPodcast &podcast) { published.append(podcast.itemList.size()); });
    }
    void TearDown() override
    {
        podcasts.reset();
        PersonalDataTest::TearDown();
    }

    PodcastManager &manager() { return *podcasts; }

    // Answers every programme's pages, each after delayMs of real time.
    void servePages(int totalPages, int delayMs = 0)
    {
        server.route(kList, [totalPages, delayMs](const fakes::RecordedRequest &request) {
            const int progID = request.queryValue(QStringLiteral("progID")).toInt();
            return FakeReply::json(page(progID, request.queryValue(QStringLiteral("bPage")).toInt(), totalPages)).delayed(delayMs);
        });
    }
    QStringList pagesAsked() const
    {
        QStringList asked;
        for (const auto &request : server.requestsTo(kList))
            asked.append(request.queryValue(QStringLiteral("progID")) + u'/' + request.queryValue(QStringLiteral("bPage")));
        return asked;
    }
    // Until the page's episodes are in (the service then waits, or has published).
    bool episodesIn(int count)
    {
        return waitUntil([&] { return manager().podcast() && manager().podcast()->itemList.size() == count; });
    }

    QList<qsizetype> published;
    std::unique_ptr<PodcastManager> podcasts;
};

TEST_F(PodcastManagerTest, PagesWaitHalfASecondAfterTheFirstAndStopAtTheLast)
{
    servePages(3);
    runTask(manager().fetchDataWithPage(11003));
    EXPECT_EQ(published, (QList<qsizetype>{10})); // the first page is published at once
    EXPECT_EQ(manager().totalPage(), 3);
    EXPECT_EQ(server.requestsTo(kList).first().queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));

    auto second = manager().fetchDataWithPage(11003);
    ASSERT_TRUE(episodesIn(20));
    // A call while the service fetches or waits is dropped: it asks for nothing.
    runTask(manager().fetchDataWithPage(11003));
    time.advance(PodcastManager::kNextPageWaitMs - 1);
    EXPECT_EQ(published.size(), 1);
    EXPECT_EQ(manager().page(), 2);
    time.advance(1);
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(published, (QList<qsizetype>{10, 20}));

    auto third = manager().fetchDataWithPage(11003);
    ASSERT_TRUE(episodesIn(30));
    time.advance(PodcastManager::kNextPageWaitMs);
    EXPECT_TRUE(third.isReady());
    runTask(manager().fetchDataWithPage(11003)); // past the last page: nothing asked
    EXPECT_EQ(pagesAsked(), (QStringList{"11003/1", "11003/2", "11003/3"}));
    EXPECT_EQ(published, (QList<qsizetype>{10, 20, 30}));
    EXPECT_EQ(manager().podcast()->progInfo.progID, 11003);
}

TEST_F(PodcastManagerTest, AFirstPageWithoutTotalStopsAndAFailedPageIsAskedAgain)
{
    servePages(0);
    runTask(manager().fetchDataWithPage(12010));
    EXPECT_EQ(manager().totalPage(), 1);
    runTask(manager().fetchDataWithPage(12010));
    EXPECT_EQ(pagesAsked(), QStringList{"12010/1"});

    manager().dispose();
    EXPECT_EQ(manager().page(), 1);
    EXPECT_FALSE(manager().podcast());
    server.route(kList, notJsonReply());
    EXPECT_FALSE(runTask(manager().fetchDataWithPage(12010))); // the list hears of it
    EXPECT_EQ(manager().page(), 1);
    EXPECT_FALSE(manager().isFetching());
    servePages(2);
    runTask(manager().fetchDataWithPage(12010));
    EXPECT_EQ(pagesAsked(), (QStringList{"12010/1", "12010/1", "12010/1"}));
    EXPECT_EQ(manager().page(), 2);
}

TEST_F(PodcastManagerTest, AListClosedMidFetchNeverFillsTheNextOne)
{
    // Closed while its first page is on the way: the next list's call is not dropped, and
    // the late page goes nowhere.
    servePages(3, 300);
    auto closed = manager().fetchDataWithPage(11003);
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kList).size() == 1; }));
    manager().dispose();
    auto next = manager().fetchDataWithPage(10021);
    ASSERT_TRUE(waitUntil([&] { return closed.isReady() && next.isReady(); }));
    ASSERT_TRUE(manager().podcast());
    EXPECT_EQ(manager().podcast()->progInfo.progID, 10021);
    EXPECT_EQ(manager().podcast()->itemList.size(), 10);
    EXPECT_EQ(published, (QList<qsizetype>{10}));

    // Closed while waiting after its second page: nothing is published, the next list starts
    // at page 1.
    servePages(3);
    auto waiting = manager().fetchDataWithPage(10021);
    ASSERT_TRUE(episodesIn(20));
    manager().dispose();
    time.advance(PodcastManager::kNextPageWaitMs);
    EXPECT_TRUE(waiting.isReady());
    EXPECT_EQ(published.size(), 1);
    runTask(manager().fetchDataWithPage(11003));
    EXPECT_EQ(pagesAsked().last(), QStringLiteral("11003/1"));
    EXPECT_EQ(manager().podcast()->itemList.size(), 10);
}

TEST_F(PodcastManagerTest, AnotherProgrammesListTakesThePagingOver)
{
    // Over a list whose every page has come: the new programme starts at its first page.
    servePages(1);
    runTask(manager().fetchDataWithPage(11003));
    EXPECT_TRUE(runTask(manager().fetchDataWithPage(10021)));
    ASSERT_TRUE(manager().podcast());
    EXPECT_EQ(manager().podcast()->progInfo.progID, 10021);
    EXPECT_EQ(published, (QList<qsizetype>{10, 10}));

    // Over a list whose first page is on the way: that page is not fetched for its list, and
    // the new programme's comes.
    manager().dispose();
    servePages(3, 300);
    auto taken = manager().fetchDataWithPage(11003);
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kList).size() == 3; }));
    auto next = manager().fetchDataWithPage(10021);
    ASSERT_TRUE(waitUntil([&] { return taken.isReady() && next.isReady(); }));
    EXPECT_FALSE(runTask(std::move(taken)));
    EXPECT_TRUE(runTask(std::move(next)));
    EXPECT_EQ(manager().podcast()->progInfo.progID, 10021);
    EXPECT_EQ(manager().totalPage(), 3);
    EXPECT_EQ(published, (QList<qsizetype>{10, 10, 10}));
    EXPECT_EQ(pagesAsked(), (QStringList{"11003/1", "10021/1", "11003/1", "10021/1"}));
}

TEST_F(PodcastManagerTest, DurationStrings)
{
    const std::pair<int, const char *> cases[] = {
        {59, "59"},
        {130, "1:30"},
        {1230, "12:30"},
        {4530, "45:30"},
        {11230, "1:12:30"},
        {13045, "1:30:45"},
        {123456, "12:34:56"},
        {1234567, "1234567"},
        {0, "0"},
    };
    for (const auto &[duration, text] : cases)
        EXPECT_EQ(PodcastManager::getDurationString(duration), QString::fromLatin1(text)) << duration;
}

TEST_F(PodcastManagerTest, FetchEpisodeKeepsTheProgrammeAndLeavesOutWhatItCannotFetch)
{
    server.route(kItem, [](const fakes::RecordedRequest &request) {
        const int itemID = request.queryValue(QStringLiteral("itemID")).toInt();
        if (itemID == 2)
            return notJsonReply();
        if (itemID == 4) // an episode the server no longer has: an answer without one
            return FakeReply::json("{}");
        // clang-format off
        return FakeReply::json(QJsonDocument(QJsonObject{{"progID", 1}, {"progName", QStringLiteral("서버의 이름")}, {"itemID", itemID},
                                                         {"myLike", 1}})
                                   // clang-format on
                                   .toJson());
    });
    QList<ModelPodcast> list;
    for (int itemID : {1, 2, 0, 3, 4}) {
        ModelPodcast podcast;
        podcast.progInfo = programme(itemID + 10);
        if (itemID != 0)
            podcast.itemList = {episodeItem(itemID)};
        list.append(podcast);
    }
    const QList<ModelPodcast> fetched = runTask(PodcastManager::fetchEpisode(list, 10001));
    ASSERT_EQ(fetched.size(), 2);
    EXPECT_EQ(fetched[0].progInfo, programme(11)); // the given programme, not the reply's
    EXPECT_EQ(fetched[0].itemList.first().myLike, 1);
    EXPECT_EQ(fetched[1].itemList.first().itemID, 3);
    EXPECT_EQ(server.requestsTo(kItem).size(), 4);
    EXPECT_EQ(server.requestsTo(kItem).first().queryValue(QStringLiteral("progID")), QStringLiteral("11"));
    EXPECT_TRUE(log.contains(QStringLiteral("podcast 10 has no episode")));
    EXPECT_TRUE(runTask(PodcastManager::fetchEpisode(std::nullopt, 10001)).isEmpty());
}

TEST_F(PodcastManagerTest, SubscribingReadsTheLowerCaseResult)
{
    MyDataManager &personal = personalData();
    const ModelPodcastProgram program = programme(12010);
    const QString subscribed = QStringLiteral("/50/05/GetInfo_Subscribe_Podcast.asp");
    const auto change = [&](int subscribe) {
        return testing_support::runTaskAdvancing(PodcastManager::setSubscribeProgram(program, subscribe, personal), [this] { time.advance(100); });
    };
    server.route(subscribed, FakeReply::json(R"({"Subscribe_Podcast":[]})"));

    server.route(kSubscribe, FakeReply::json(R"({"result":"SUC"})"));
    EXPECT_EQ(change(1), WriteOutcome::done);
    EXPECT_TRUE(personal.checkSubscribedPodcasts(12010));
    EXPECT_EQ(server.requestsTo(kSubscribe).last().query,
              // clang-format off
              (QList<std::pair<QString, QString>>{{"userNo", "10001"}, {"category", "1"}, {"progID", "12010"}, {"subscribe", "1"},
                                                   {"protoVer", "2"}}));
    // clang-format on

    server.route(kSubscribe, FakeReply::json(R"({"result":"ERR"})"));
    EXPECT_EQ(change(0), WriteOutcome::refused);
    EXPECT_TRUE(personal.checkSubscribedPodcasts(12010));
    server.route(kSubscribe, FakeReply::json(R"({"result":"SUC"})"));
    EXPECT_EQ(change(0), WriteOutcome::done);
    EXPECT_FALSE(personal.checkSubscribedPodcasts(12010));

    // Without a readable answer (the other key names no result either) the change may have
    // been made: the member's subscriptions are read again (once more a moment later when they
    // do not hold it), and they decide.
    for (const FakeReply &unreadable : {notJsonReply(), FakeReply::json(R"({"Result":"SUC"})")}) {
        server.route(kSubscribe, unreadable);
        server.route(subscribed, FakeReply::json(R"({"Subscribe_Podcast":[{"progID":12010}]})"));
        EXPECT_EQ(change(1), WriteOutcome::done);
        EXPECT_TRUE(personal.checkSubscribedPodcasts(12010));
        const qsizetype reads = server.requestsTo(subscribed).size();
        EXPECT_EQ(change(0), WriteOutcome::refused);
        EXPECT_EQ(server.requestsTo(subscribed).size(), reads + 2);
        EXPECT_TRUE(personal.checkSubscribedPodcasts(12010));
    }
    // Nothing could tell: unknown, and the next change reads the list before it sends.
    server.route(subscribed, FakeReply::closeWithoutAnswer());
    EXPECT_EQ(change(0), WriteOutcome::unknown);
    EXPECT_TRUE(personal.checkSubscribedPodcasts(12010));
    const qsizetype writes = server.requestsTo(kSubscribe).size();
    server.route(subscribed, FakeReply::json(R"({"Subscribe_Podcast":[]})"));
    EXPECT_EQ(change(0), WriteOutcome::done);
    EXPECT_EQ(server.requestsTo(kSubscribe).size(), writes);
    EXPECT_FALSE(personal.checkSubscribedPodcasts(12010));

    prefs->setBool(QStringLiteral("signOut"), true);
    const qsizetype sent = server.requestsTo(kSubscribe).size();
    EXPECT_EQ(change(1), WriteOutcome::refused);
    EXPECT_EQ(server.requestsTo(kSubscribe).size(), sent);
}

TEST_F(PodcastManagerTest, LikeSendsOneRequestForTwoQuickPressesAndIsUsableAfterAnyEnd)
{
    server.route(kLikedPodcasts, FakeReply::json(R"({"MyPodcast":[]})"));
    const ModelPodcastProgram program = programme(11003);

    struct Case
    {
        const char *name;
        FakeReply reply;
    };
    const Case cases[] = {
        {"success", FakeReply::json(R"({"Result":"SUC"})").delayed(100)},
        {"refused", FakeReply::json(R"({"Result":"ERR"})").delayed(100)},
        // A list where an object is due: no readable answer, so the liked list is read again.
        {"an unreadable answer", FakeReply::json(R"([1,2])").delayed(100)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.route(kEpisodeFeel, c.reply);
        const qsizetype before = server.requestsTo(kEpisodeFeel).size();
        auto first = manager().onClickLikeBtn(false, program, episodeItem(7));
        EXPECT_TRUE(manager().likeBusy());
        EXPECT_EQ(runTask(manager().onClickLikeBtn(false, program, episodeItem(7))), WriteOutcome::refused); // ignored
        // An unreadable answer reads the liked list back, a moment later once more.
        testing_support::runTaskAdvancing(std::move(first), [this] { time.advance(100); });
        EXPECT_EQ(server.requestsTo(kEpisodeFeel).size(), before + 1);
        EXPECT_FALSE(manager().likeBusy());
    }

    // Liked now: the press unlikes.
    server.route(kEpisodeLike, FakeReply::json(R"({"Result":"SUC"})"));
    runTask(manager().onClickLikeBtn(true, program, episodeItem(7)));
    ASSERT_EQ(server.requestsTo(kEpisodeLike).size(), 1);
    EXPECT_EQ(server.requestsTo(kEpisodeLike).first().queryValue(QStringLiteral("feelType")), QStringLiteral("2"));
}

TEST_F(PodcastManagerTest, TheDummyPodcastIsProgramme11003WithoutEpisodesAndLoginCheckAsksTheDialog)
{
    const ModelPodcast dummy = PodcastManager::dummyPodcast();
    EXPECT_EQ(dummy.progInfo.progID, 11003);
    EXPECT_EQ(dummy.progInfo.progName, QStringLiteral("dode du"));
    EXPECT_TRUE(dummy.progInfo.img.endsWith(QStringLiteral("/img/img_11003.jpg"))) << dummy.progInfo.img.toStdString();
    EXPECT_TRUE(dummy.progInfo.thumb.endsWith(QStringLiteral("/img/thumb_11003.jpg")));
    EXPECT_TRUE(dummy.itemList.isEmpty());

    EXPECT_TRUE(runTask(manager().checkLogin(nullptr))); // signed in, no dialog layer
    int asked = 0;
    manager().setLoginCheck([&asked](QPointer<QWidget>) -> QCoro::Task<bool> {
        ++asked;
        co_return false;
    });
    EXPECT_FALSE(runTask(manager().checkLogin(nullptr)));
    EXPECT_EQ(asked, 1);
}

} // namespace
