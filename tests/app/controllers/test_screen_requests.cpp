// The controllers through which the screens ask the servers: each carries its request's values,
// gives the answer, and fails the way its screen expects when no answer comes.
#include "app/controllers/controller_panel_podcast_replay.h"
#include "app/controllers/controller_program_home_opener.h"
#include "app/controllers/controller_route_event.h"
#include "app/controllers/controller_route_podcast_program_list.h"
#include "app/controllers/controller_route_program_list.h"
#include "app/controllers/controller_route_splash.h"
#include "app/controllers/live_poll_controller.h"
#include "app/controllers/my_text_reply_controller.h"
#include "app/controllers/tile_my_reply_controller.h"
#include "tests/app/widgets/chat_fixture.h"
#include "toolkit/fire_and_forget.h"

using namespace chat_testing;
using fakes::FakeReply;
using testing_support::runTask;

namespace screen_requests {

// Each path serves two ends: a test hands it to server.route to set the answer, and to requestsTo
// or sentValue to read what was sent. A constant that differs from the path the controller asks
// breaks both at once: the answer is not used, and sentValue gives "<not sent>".
const QString kAppInfo = QStringLiteral("/50/01/AppInfo_Check.asp");
const QString kIntroImages = QStringLiteral("/InfoCache_Adver_Intro_Image.asp");
const QString kIntroVideos = QStringLiteral("/InfoCache_Adver_Intro_Video.asp");
const QString kMainAudio = QStringLiteral("/InfoCache_Adver_Main_Audio.asp");
const QString kProgramItem = QStringLiteral("/50/01/GetInfo_Program_Item.asp");
const QString kProgramDate = QStringLiteral("/50/01/GetInfo_Program_Date.asp");
const QString kSongList = QStringLiteral("/50/02/GetInfo_Song_List.asp");
const QString kPodcastPrograms = QStringLiteral("/50/03/GetInfo_Podcast_Program.asp");
const QString kEpisodes = QStringLiteral("/50/03/GetInfo_Podcast_List.asp");
const QString kEvents = QStringLiteral("/50/09/GetInfo_VAVEvent.asp");
const QString kPollCount = QStringLiteral("/50/04/InfoCache_Poll_Count.asp");
const QString kVote = QStringLiteral("/50/04/SetInfo_Poll_Click.asp");
const QString kToDjReplies = QStringLiteral("/50/07/GetInfo_ToDJ_Reply.asp");
const QString kWriteToDjReply = QStringLiteral("/50/07/Write_ToDJ_Reply.asp");
const QString kDelToDjReply = QStringLiteral("/50/07/Del_ToDJ_Reply.asp");
const QString kDelToDjItem = QStringLiteral("/50/07/Del_ToDJ_Item.asp");
const QString kWriteToDjItem = QStringLiteral("/50/07/Write_ToDJ_Item.asp");
const QString kOwnReplyList = QStringLiteral("/50/08/GetInfo_MyReply.asp");
const QString kOwnTextList = QStringLiteral("/50/08/GetInfo_MyText.asp");

class ScreenRequestsTest : public ChatTest
{
protected:
    // Looks at the newest request to the path, so where a path is asked several times the earlier
    // ones go unchecked. With no request it gives "<not sent>" instead of calling last() on an
    // empty list, and the comparison then fails with a readable text.
    QString sentValue(const QString &path, const QString &name) const
    {
        const QList<fakes::RecordedRequest> sent = server.requestsTo(path);
        return sent.isEmpty() ? QStringLiteral("<not sent>") : param(sent.last(), name);
    }
};

// Runs task in the background (time stands until the test moves it); its result lands in
// the answer.
template<typename T>
std::shared_ptr<std::optional<T>> started(QCoro::Task<T> task)
{
    // Shared by the background coroutine and the test, so it lives until both have let go of it.
    // It stays empty while the task runs. Where T is itself an optional there are two layers: the
    // outer one says the task has ended, the inner one what it gave.
    auto answer = std::make_shared<std::optional<T>>();
    // The lambda captures nothing and gets the task and the answer as parameters. A coroutine
    // keeps its parameters in its own frame, whereas captures would live in this temporary lambda,
    // which is gone once the statement ends, while the task may still be waiting.
    toolkit::fireAndForget(
        [](QCoro::Task<T> inner, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<void> {
            T value = co_await std::move(inner);
            *out = std::move(value);
        }(std::move(task), answer),
        QStringLiteral("test"));
    return answer;
}

TEST_F(ScreenRequestsTest, TheApplicationInformationIsAskedUpToThreeTimesASecondApart)
{
    const RouteSplashController splash{toolkit::AppContext()};
    server.route(kAppInfo, FakeReply::text("down", 500)); // answered, but unreadable
    // Up to 3 tries with 1000 ms between them. The task is started in the background because the
    // fake time moves only when the test moves it, and each pause has to be stepped through below.
    auto unanswered = started(splash.appInfo(3, 1000));
    // In each round the count must equal tries, stay so for 999 ms, and may grow with the last
    // millisecond: request 2 goes out 1000 ms after answer 1 was read, request 3 another 1000 ms
    // after answer 2. The third round moves the time on as well, so a fourth request would show in
    // the count after the loop.
    for (int tries = 1; tries <= 3; ++tries) {
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(kAppInfo).size() == tries; })) << tries;
        ASSERT_TRUE(testing_support::waitForAnswers()); // the answer is read: the pause starts now
        settle(999);
        // Lets any traffic under way finish before counting, so that a request sent too early is
        // seen here.
        ASSERT_TRUE(testing_support::waitForAnswers());
        EXPECT_EQ(server.requestsTo(kAppInfo).size(), tries);
        settle(1);
    }
    // The outer optional: the task has ended. The next check looks at the inner one, which is
    // empty because no try gave a readable answer.
    ASSERT_TRUE(waitFor([&] { return unanswered->has_value(); }));
    EXPECT_FALSE((*unanswered)->has_value());
    EXPECT_EQ(server.requestsTo(kAppInfo).size(), 3);

    // Without this the three requests above would still be counted, and the last check would find
    // 4 instead of 1.
    server.clearRequests();
    server.route(kAppInfo, FakeReply::json(R"({"AppInfo":{"severState":1}})"));
    // The first answer is readable, so there is no pause to step through and runTask is enough.
    const std::optional<QJsonObject> answered = runTask(splash.appInfo(3, 1000));
    ASSERT_TRUE(answered.has_value());
    EXPECT_TRUE(answered->contains(QStringLiteral("AppInfo")));
    EXPECT_EQ(server.requestsTo(kAppInfo).size(), 1);
}

TEST_F(ScreenRequestsTest, TheAdvertisementListsOfTheStart)
{
    const RouteSplashController splash{toolkit::AppContext()};
    server.route(kIntroImages, FakeReply::json(R"({"IntroImage":[{"adverID":1},{"adverID":2}]})"));
    server.route(kIntroVideos, FakeReply::json(R"({"IntroVideo":[{"adverID":3}]})"));
    server.route(kMainAudio, FakeReply::json(R"({"MainAudio":[]})"));
    // One call asks for both the images and the videos; the main audio has its own call below.
    const RouteSplashController::IntroAds ads = runTask(splash.introAds());
    EXPECT_EQ(ads.images.size(), 2);
    EXPECT_EQ(ads.videos.size(), 1);
    EXPECT_EQ(server.requestsTo(kIntroImages).size(), 1);
    EXPECT_EQ(server.requestsTo(kIntroVideos).size(), 1);
    // The list is empty, which is a valid answer. Checked are that nothing is thrown and that one
    // request went out, not what the call gives back.
    EXPECT_NO_THROW(runTask(splash.fetchMainAudio()));
    EXPECT_EQ(server.requestsTo(kMainAudio).size(), 1);

    // A list that cannot be had is empty; the others still come.
    server.route(kIntroImages, FakeReply::text("down", 500));
    // Only the images' route was replaced. The videos' route still gives its one entry, so the
    // failure of one list must not spoil the other.
    const RouteSplashController::IntroAds withoutImages = runTask(splash.introAds());
    EXPECT_TRUE(withoutImages.images.isEmpty());
    EXPECT_EQ(withoutImages.videos.size(), 1);
}

TEST_F(ScreenRequestsTest, AProgrammeItsDaysAndItsSongs)
{
    server.route(kProgramItem, FakeReply::json(R"({"PID":2005,"CH":1,"PName":"런치 박스 라디오","UseHome":1})"));
    const ProgramHomeOpenerController opener{};
    const ProgramHomeOpenerController::Opening opening = runTask(opener.find(2005));
    EXPECT_EQ(sentValue(kProgramItem, QStringLiteral("progID")), QStringLiteral("2005"));
    EXPECT_EQ(opening.found, ProgramHomeOpenerController::Found::home);
    EXPECT_EQ(opening.program.pName, QStringLiteral("런치 박스 라디오"));
    // The same record but for UseHome, so the change from home to noHome can come from that value
    // alone.
    server.route(kProgramItem, FakeReply::json(R"({"PID":2005,"CH":1,"PName":"런치 박스 라디오","UseHome":0})"));
    EXPECT_EQ(runTask(opener.find(2005)).found, ProgramHomeOpenerController::Found::noHome);

    // The day's slots of the channels (channel 2 asked last), with the row on air now by the
    // Korea time of day.
    time.clock.set(QDateTime(QDate(2026, 12, 14), QTime(3, 30), Qt::UTC).toMSecsSinceEpoch()); // 12:30 in Korea
    // Start and End are hours and minutes written as one number. At 12:30 in Korea the time is
    // 1230, which lies in 1200 to 1400 (PID 2005) and past 900 to 1200 (PID 2004).
    server.route(kProgramDate, FakeReply::json(R"({"ProgramList":[{"PID":2004,"Start":900,"End":1200},)"
                                               R"({"PID":2005,"Start":1200,"End":1400}]})"));
    // Four days before the clock's date: the row on air is found by the time of day, whichever day
    // is listed. Of this value the date alone is sent, not the 8:00.
    const QDateTime day(QDate(2026, 12, 10), QTime(8, 0));
    RouteProgramListController schedule(context);
    // Every channel asked gets this same answer. sentValue sees the last request, which is why the
    // checks below are about channel 2.
    EXPECT_EQ(runTask(schedule.load(day, 3, false)), RouteProgramListController::Loaded::taken);
    EXPECT_EQ(sentValue(kProgramDate, QStringLiteral("ch")), QStringLiteral("2"));
    EXPECT_EQ(sentValue(kProgramDate, QStringLiteral("fetchDate")), QStringLiteral("2026-12-10"));
    EXPECT_EQ(sentValue(kProgramDate, QStringLiteral("station")), QStringLiteral("3"));
    // An ASSERT, because the next line reaches into the list by index and must not run on an empty
    // one.
    ASSERT_EQ(schedule.list(2).size(), 2);
    EXPECT_EQ(schedule.list(2).at(schedule.onAirIndex(2))->program.pid, 2005);

    server.route(kSongList, FakeReply::json(R"({"Result":{"Result":"SUC"},"SongList":[{"SongProgPK":7001,"myLike":1}]})"));
    const QList<ModelSong> songs = runTask(schedule.songs(day, 2005));
    ASSERT_EQ(songs.size(), 1);
    EXPECT_EQ(songs.first().myLike, 1);
    EXPECT_EQ(sentValue(kSongList, QStringLiteral("userNo")), QString::number(kMe));
    EXPECT_EQ(sentValue(kSongList, QStringLiteral("fetchDate")), QStringLiteral("2026-12-10"));

    // From here on the connection is closed without an answer on all three paths. The failures
    // differ by method: find and load return failed, while songs throws, so its caller has to
    // catch.
    for (const QString &path : {kProgramItem, kProgramDate, kSongList})
        server.route(path, FakeReply::closeWithoutAnswer());
    // Kept apart from noHome: here it is not known whether the programme has a home.
    EXPECT_EQ(runTask(opener.find(2005)).found, ProgramHomeOpenerController::Found::failed);
    EXPECT_EQ(runTask(schedule.load(day, 3, false)), RouteProgramListController::Loaded::failed);
    EXPECT_EQ(schedule.list(2).size(), 2); // what was held stays
    EXPECT_ANY_THROW(runTask(schedule.songs(day, 2005)));
}

TEST_F(ScreenRequestsTest, PodcastListsAndTheEventList)
{
    // The programmes come marked as of the category asked, whatever their records say.
    const RoutePodcastProgramListController programList(1);
    // No route is set in this test for the programmes, so the fixture's own answer is used. The
    // check for an empty list matters: without it the loop below could pass without looking at
    // anything.
    const QList<ModelPodcastProgram> programs = runTask(programList.programs());
    ASSERT_FALSE(programs.isEmpty());
    for (const ModelPodcastProgram &program : programs)
        EXPECT_EQ(program.category, 1) << program.progID;
    EXPECT_EQ(sentValue(kPodcastPrograms, QStringLiteral("category")), QStringLiteral("1"));
    // Both pages get this same answer, so two pages of 2 items make 4 rows. The itemIDs 1 and 2
    // come twice, and repeated ones are not dropped.
    server.route(kEpisodes, FakeReply::json(R"({"TotalPage":3,"progID":14001,"progName":"에피소드","itemList":[{"itemID":1},{"itemID":2}]})"));
    PanelPodcastReplayController replay(14001);
    replay.loader().reload();
    // reload and loadMore give no task to await, so the test waits for the page number to move.
    // The next page is asked for once the first is in.
    ASSERT_TRUE(waitFor([&] { return replay.loader().page() == 1; }));
    replay.loader().loadMore();
    ASSERT_TRUE(waitFor([&] { return replay.loader().page() == 2; }));
    EXPECT_EQ(replay.loader().rows().size(), 4);
    EXPECT_FALSE(replay.loader().atEnd()); // page 2 of 3
    ASSERT_TRUE(replay.program().has_value());
    EXPECT_EQ(replay.program()->progName, QStringLiteral("에피소드"));
    EXPECT_EQ(sentValue(kEpisodes, QStringLiteral("bPage")), QStringLiteral("2"));
    EXPECT_EQ(sentValue(kEpisodes, QStringLiteral("progID")), QStringLiteral("14001"));
    EXPECT_EQ(sentValue(kEpisodes, QStringLiteral("userNo")), QString::number(kMe));
    RouteEventController events;
    EXPECT_TRUE(runTask(events.load()));
    // Remembered rather than written as a number, since the events come from the fixture's answer.
    // The failed reload at the end is compared with it.
    const qsizetype eventCount = events.events().size();
    EXPECT_GT(eventCount, 0);

    for (const QString &path : {kPodcastPrograms, kEpisodes, kEvents})
        server.route(path, FakeReply::closeWithoutAnswer());
    EXPECT_ANY_THROW(runTask(programList.programs()));
    replay.loader().loadMore();
    // Waits for the loading to end, not for a page number: a failed page 3 leaves page() where it
    // was.
    ASSERT_TRUE(waitFor([&] { return !replay.loader().isLoading(); }));
    // The failure is marked as one of loading more, so the screen can keep the 4 rows and tell it
    // apart from a failed first load.
    EXPECT_EQ(replay.loader().failure(), PagedLoaderBase::Failure::more);
    EXPECT_EQ(replay.loader().rows().size(), 4);
    // A failed reload keeps the list that was there.
    EXPECT_FALSE(runTask(events.load()));
    EXPECT_EQ(events.events().size(), eventCount);
}

TEST_F(ScreenRequestsTest, ThePollsCountsAndAVoteRecordedOnlyWhenAnswered)
{
    ModelPoll shown;
    shown.ch = 1;
    shown.eventID = 77;
    LivePollController poll(context, shown);
    // Nothing is recorded yet for event 77, so the poll opens for voting.
    EXPECT_TRUE(poll.isVotingView());
    server.route(kPollCount, FakeReply::json(R"({"CH":1,"eventID":77,"count_item1":3,"count_item2":1})"));
    runTask(poll.loadCountPoll());
    ASSERT_TRUE(poll.countPoll().has_value());
    EXPECT_EQ(poll.countPoll()->countItem1, 3);
    EXPECT_EQ(sentValue(kPollCount, QStringLiteral("ch")), QStringLiteral("1"));

    server.route(kVote, FakeReply::json(R"({"Result":"SUC"})"));
    // The route would answer SUC, yet nothing may be sent: the missing choice is noticed before
    // any request is made.
    EXPECT_EQ(runTask(poll.vote()), LivePollController::Vote::notSent); // nothing chosen
    EXPECT_TRUE(server.requestsTo(kVote).isEmpty());
    poll.setChoice(2);
    EXPECT_EQ(runTask(poll.vote()), LivePollController::Vote::counted);
    // A counted vote is held in two places, the member's data under the event's ID and the
    // controller, and both must say 2.
    EXPECT_EQ(myData.getMyPollSelect(77), 2);
    EXPECT_EQ(poll.mySelect(), 2);
    EXPECT_EQ(sentValue(kVote, QStringLiteral("userNo")), QString::number(kMe));
    // On a first vote the key is left out altogether, not sent empty, so the keys are checked and
    // not a value.
    EXPECT_FALSE(server.requestsTo(kVote).last().queryKeys().contains(QStringLiteral("prevChoiceNo")));
    runTask(poll.loadResultCounts());
    EXPECT_EQ(poll.resultState(), LivePollController::Counts::loaded);
    poll.voteAgain();
    poll.setChoice(1);
    EXPECT_EQ(runTask(poll.vote()), LivePollController::Vote::counted);
    // The second vote carries the recorded choice, 2, beside the new one.
    EXPECT_EQ(sentValue(kVote, QStringLiteral("prevChoiceNo")), QStringLiteral("2"));

    // No answer: the vote may have been counted or not; nothing is recorded (the choice is
    // kept in doubt), and the counts shown stay.
    server.route(kPollCount, FakeReply::closeWithoutAnswer());
    server.route(kVote, FakeReply::closeWithoutAnswer());
    // A failed reading of the counts neither throws nor clears: countItem1 is still 3.
    // loadResultCounts asks the same path but reports its failure through resultState.
    runTask(poll.loadCountPoll());
    EXPECT_EQ(poll.countPoll()->countItem1, 3);
    runTask(poll.loadResultCounts());
    EXPECT_EQ(poll.resultState(), LivePollController::Counts::failed);
    // A new event ID, because 77 already has a recorded vote. For 78 nothing is recorded, which
    // getMyPollSelect gives as -1.
    shown.eventID = 78;
    LivePollController other(context, shown);
    other.setChoice(3);
    EXPECT_EQ(runTask(other.vote()), LivePollController::Vote::unsure);
    EXPECT_EQ(myData.getMyPollSelect(78), -1);
    // The choice in doubt is held apart from the recorded vote, so 3 is remembered while the poll
    // still counts as not voted and stays open for voting.
    EXPECT_EQ(myData.pollVoteInDoubt(78), std::optional<int>(3));
    EXPECT_TRUE(other.isVotingView());
}

// A write of the listener's own text run to its end: what it answered, its result text or
// none when the call failed.
std::optional<QString> answerOf(const std::function<QCoro::Task<void>(MyTextReplyController::Answered)> &write)
{
    // Three outcomes stay distinct: this text if the callback never ran, nullopt if it ran without
    // a result, and otherwise the server's result text. A write that ends without answering
    // therefore fails either kind of check.
    auto answer = std::make_shared<std::optional<QString>>(QStringLiteral("<not answered>"));
    runTask(write([answer](std::optional<QString> result) -> QCoro::Task<void> {
        *answer = result;
        // There is no co_await in this body, so co_return is what makes the lambda a coroutine, as
        // its return type needs.
        co_return;
    }));
    return *answer;
}

TEST_F(ScreenRequestsTest, TheListenersOwnTextItsRepliesAndTheRepliesOfTheHistory)
{
    ModelMyText text;
    text.textID = 88;
    text.ch = 1;
    text.progID = 1008;
    text.station = 0;
    text.title = QStringLiteral("제목");
    text.content = QStringLiteral("본문");
    text.userID = QStringLiteral("demo");
    text.dispName = QStringLiteral("데모");
    // Stands in for a listener who agrees to the question, so that the removals and the change go
    // ahead without a dialog.
    const MyTextReplyController::Confirm yes = []() -> QCoro::Task<bool> { co_return true; };
    MyTextReplyController controller(text, nullptr);
    server.route(kToDjReplies, FakeReply::json(R"({"ToDJ_Reply":[{"replyID":5,"content":"안녕"}]})"));
    EXPECT_TRUE(runTask(controller.loadReplies()));
    EXPECT_EQ(controller.replies().size(), 1);
    EXPECT_EQ(sentValue(kToDjReplies, QStringLiteral("textID")), QStringLiteral("88"));

    for (const QString &path : {kWriteToDjReply, kDelToDjReply, kDelToDjItem, kWriteToDjItem})
        server.route(path, FakeReply::json(R"({"Result":"SUC"})"));
    EXPECT_EQ(answerOf([&](auto answered) { return controller.writeReply(QStringLiteral("댓글"), answered); }), QStringLiteral("SUC"));
    EXPECT_EQ(sentValue(kWriteToDjReply, QStringLiteral("textID")), QStringLiteral("88"));
    EXPECT_EQ(sentValue(kWriteToDjReply, QStringLiteral("pid")), QStringLiteral("1008"));
    EXPECT_EQ(answerOf([&](auto answered) { return controller.removeReply(5, yes, answered); }), QStringLiteral("SUC"));
    EXPECT_EQ(sentValue(kDelToDjReply, QStringLiteral("replyID")), QStringLiteral("5"));
    EXPECT_TRUE(controller.replies().isEmpty()); // deleted, it leaves at once
    EXPECT_EQ(answerOf([&](auto answered) { return controller.removeText(yes, answered); }), QStringLiteral("SUC"));
    EXPECT_EQ(sentValue(kDelToDjItem, QStringLiteral("textID")), QStringLiteral("88"));
    ModelMyText edited = text;
    edited.title = QStringLiteral("새 제목");
    // The controller gets the changed text from a function, not as a value. This one hands back
    // the prepared copy in place of an editing screen.
    const auto rewrite = [edited] { return edited; };
    EXPECT_EQ(answerOf([&](auto answered) { return controller.modifyText(yes, rewrite, answered); }), QStringLiteral("SUC"));
    EXPECT_EQ(sentValue(kWriteToDjItem, QStringLiteral("textID")), QStringLiteral("88"));
    EXPECT_EQ(sentValue(kWriteToDjItem, QStringLiteral("title")), QStringLiteral("새 제목"));
    // The controller's own text takes the new title after the SUC. The failed change at the end
    // must leave this title standing.
    EXPECT_EQ(controller.text().title, QStringLiteral("새 제목"));
    EXPECT_FALSE(controller.isBusy());

    // A reply of the history is deleted where it was written.
    ModelMyReply reply;
    // With replyType 4 the removal goes to the same path as the controller's removeReply, and
    // parentID is sent as the textID.
    reply.replyID = 9;
    reply.parentID = 88;
    reply.replyType = 4;
    TileMyReplyController tile(reply);
    EXPECT_EQ(runTask(tile.remove(yes)), TileMyReplyController::Removal::removed);
    EXPECT_EQ(sentValue(kDelToDjReply, QStringLiteral("replyID")), QStringLiteral("9"));
    EXPECT_EQ(sentValue(kDelToDjReply, QStringLiteral("textID")), QStringLiteral("88"));

    // The two lists of the member's own replies and texts are closed too. An unanswered write is
    // read back, and a list that still answered could settle what has to stay unknown here.
    for (const QString &path : {kToDjReplies, kWriteToDjReply, kDelToDjReply, kDelToDjItem, kWriteToDjItem, kOwnReplyList, kOwnTextList})
        server.route(path, FakeReply::closeWithoutAnswer());
    // A failed loading of the replies is told by false, not by an exception.
    EXPECT_FALSE(runTask(controller.loadReplies()));
    // Neither the reply's answer nor the read-back came: not taken as made, nor as refused.
    EXPECT_EQ(answerOf([&](auto answered) { return controller.writeReply(QStringLiteral("댓글"), answered); }), std::nullopt);
    EXPECT_EQ(answerOf([&](auto answered) { return controller.removeReply(5, yes, answered); }), std::nullopt);
    EXPECT_EQ(answerOf([&](auto answered) { return controller.removeText(yes, answered); }), std::nullopt);
    ModelMyText again = edited;
    again.title = QStringLiteral("또 새 제목");
    const auto rewriteAgain = [again] { return again; };
    EXPECT_EQ(answerOf([&](auto answered) { return controller.modifyText(yes, rewriteAgain, answered); }), std::nullopt);
    // The title of the unanswered change is not taken over; the one from the last answered change
    // stays.
    EXPECT_EQ(controller.text().title, QStringLiteral("새 제목"));
    // Neither removed nor refused: with no answer and no read-back, the tile has to say that it
    // does not know.
    EXPECT_EQ(runTask(tile.remove(yes)), TileMyReplyController::Removal::unsure);
}

} // namespace screen_requests
