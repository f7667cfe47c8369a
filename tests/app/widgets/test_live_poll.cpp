/*
 * Exercises the poll from its arithmetic up to the whole dialog. The first tests call the static
 * functions that turn counts and the listener's choice into rows, shares and marks. The later ones
 * drive a real LivePollDialog through PollScreen, which pushes it on a navigator, clicks its
 * buttons and answers its requests from a fake server. The counts that server reports live in
 * PollScreen::server, and a test changes them between requests to play other listeners. The
 * listener's own choice is kept in the data manager under poll 9102, so it outlives a dialog, and
 * -1 there means no vote is recorded.
 */
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/live_poll_dialog.h"
#include "app/widgets/tiles/tile_live_poll_result_view.h"
#include "app/widgets/tiles/tile_poll_info_view.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/double_click.h"
#include "tests/support/screen_services.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/page_route.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using Row = TileLivePollResultView::Row;

namespace {

// Both paths serve twice: to install the fake server's answers, and to pick the matching requests
// out of its record when a test counts them.
const QString kCountPath = QStringLiteral("/50/04/InfoCache_Poll_Count.asp");
const QString kVotePath = QStringLiteral("/50/04/SetInfo_Poll_Click.asp");

// The event number 9102 comes back in the tests as the poll_ID of a vote and as the key of the
// stored choice. Passing QString() as item3 makes a poll with two options.
ModelPoll poll(int c1, int c2, int c3, QString item3 = QStringLiteral("록"))
{
    ModelPoll p;
    p.ch = 1;
    p.eventID = 9102;
    p.eventTitle = QStringLiteral("오늘 듣고 싶은 장르는?");
    p.item1 = QStringLiteral("팝");
    p.item2 = QStringLiteral("재즈");
    p.item3 = std::move(item3);
    p.countItem1 = c1;
    p.countItem2 = c2;
    p.countItem3 = c3;
    return p;
}

// Goes through ModelPoll::toJson, so the served body has the field names the model itself writes
// and carries the option texts along with the counts.
QByteArray countsJson(int c1, int c2, int c3)
{
    return QJsonDocument(poll(c1, c2, c3).toJson()).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(TileLivePollResultView, CountsTheListenersVoteInAndMarksItsOption)
{
    // One call of resultFor: the server's counts, the listener's choice and the one before it,
    // then the expected total, rows and percentages. Options are numbered from 1 in mine and prev,
    // while the lists are indexed from 0.
    struct Case
    {
        const char *name;
        ModelPoll counts;
        std::optional<int> mine;
        std::optional<int> prev;
        int total;
        QList<int> shown; // counts of options 1..3
        QList<bool> marked;
        QStringList percents;
    };
    // The listener's vote is added to the server's counts, and an earlier, different vote is taken
    // away. With counts 3, 2, 0 and a change from 2 to 1 the rows become 4, 1, 0 of 5, so 80.0%
    // and 20.0%. When both choices are 2 nothing is taken away, which gives 3, 3, 0 of 6. With a
    // choice that option alone is marked; without one each option sharing the largest count is, so
    // three zeros mark three rows.
    const QList<Case> cases{
        {"first vote", poll(3, 1, 0), 2, std::nullopt, 5, {3, 2, 0}, {false, true, false}, {"60.0%", "40.0%", "0.0%"}},
        {"changed vote (counts hold the earlier one)", poll(3, 2, 0), 1, 2, 5, {4, 1, 0}, {true, false, false}, {"80.0%", "20.0%", "0.0%"}},
        {"same vote again", poll(3, 2, 0), 2, 2, 6, {3, 3, 0}, {false, true, false}, {"50.0%", "50.0%", "0.0%"}},
        // clang-format off
        {"no vote: every largest count is marked", poll(4, 4, 1), std::nullopt, std::nullopt, 9, {4, 4, 1}, {true, true, false},
         {"44.4%", "44.4%", "11.1%"}},
        {"nothing counted yet", poll(0, 0, 0), std::nullopt, std::nullopt, 0, {0, 0, 0}, {true, true, true}, {"0.0%", "0.0%", "0.0%"}},
        {"a changed vote on empty counts never goes below zero", poll(0, 0, 0), 1, 3, 0, {1, 0, -1}, {true, false, false},
         {"100.0%", "0.0%", "0.0%"}},
        // clang-format on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first poll supplies the option texts and the second the counts. The zeros in the
        // first do not reach the expected totals.
        const auto result = TileLivePollResultView::resultFor(poll(0, 0, 0), c.counts, c.mine, c.prev);
        EXPECT_TRUE(result.exists);
        EXPECT_EQ(result.total, c.total);
        // Stops the test here if the number of rows differs, because the loop below indexes three
        // of them.
        ASSERT_EQ(result.rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result.rows[i].item, i + 1);
            EXPECT_EQ(result.rows[i].count, c.shown[i]) << "option " << i + 1;
            EXPECT_EQ(result.rows[i].marked, c.marked[i]) << "option " << i + 1;
            EXPECT_EQ(TilePollInfoView::percentText(result.rows[i].share), c.percents[i]) << "option " << i + 1;
        }
    }
}

TEST(TileLivePollResultView, ShowsOnlyOptionsWithTextAndSaysWhenThePollDoesNotExist)
{
    // The third option has no text, so its row is dropped even though the counts give it 5 votes.
    const auto two = TileLivePollResultView::resultFor(poll(0, 0, 0, QString()), poll(1, 1, 5), std::nullopt, std::nullopt);
    ASSERT_EQ(two.rows.size(), 2);
    EXPECT_EQ(two.rows[1].text, QStringLiteral("재즈"));

    // A default-built poll stands for one that does not exist. Counts and a choice are passed with
    // it all the same, to show that they do not bring rows back.
    ModelPoll gone;
    const auto none = TileLivePollResultView::resultFor(gone, poll(1, 1, 1), 1, std::nullopt);
    EXPECT_FALSE(none.exists);
    EXPECT_TRUE(none.rows.isEmpty());
    TileLivePollResultView view(gone, poll(1, 1, 1), 1, std::nullopt);
    auto *text = view.findChild<QLabel *>(QStringLiteral("pollNotExisting"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("존재하지 않는 투표입니다."));
}

TEST(TilePollInfoView, SharesOfTheServersCountsWithOneDecimal)
{
    // Here counts is optional: std::nullopt is the state before an answer has arrived, and it has
    // to give the same 0.0% texts as a poll without votes.
    struct Case
    {
        const char *name;
        ModelPoll texts;
        std::optional<ModelPoll> counts;
        QStringList percents;
    };
    // In the first case the total is 83 + 32 + 50 = 165, and 83 / 165 gives 50.3%. With 1 and 3
    // votes the total is 4, hence 25.0% and 75.0%. No vote of the listener's is added here, unlike
    // in resultFor.
    const QList<Case> cases{
        {"counts", poll(0, 0, 0), poll(83, 32, 50), {"50.3%", "19.4%", "30.3%"}},
        {"no votes at all", poll(0, 0, 0), poll(0, 0, 0), {"0.0%", "0.0%", "0.0%"}},
        {"counts not (yet) there", poll(0, 0, 0), std::nullopt, {"0.0%", "0.0%", "0.0%"}},
        {"two options", poll(0, 0, 0, QString()), poll(1, 3, 0), {"25.0%", "75.0%"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = TilePollInfoView::rowsFor(c.texts, c.counts);
        ASSERT_EQ(rows.size(), c.percents.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(TilePollInfoView::percentText(rows[i].share), c.percents[i]);
    }
}

namespace {

// The poll dialog on a root navigator over a blank page, against the fake server.
class PollScreen
{
public:
    // Signs a member in before the dialog exists, since the votes carry this number as userNo. The
    // sign-in is static state, so the destructor sets it back to 0 for the tests that follow.
    PollScreen()
    {
        AuthManager::setUserNo(10001);
        // The handler reads the counts at the moment of each request, so a test can assign to
        // server[] and have the next answer show it without a new route.
        services.env.server.route(kCountPath, [this](const fakes::RecordedRequest &) {
            return fakes::FakeReply::json(countsJson(server[0], server[1], server[2]));
        });
        // This default answer accepts a vote but leaves server[] as it was. A test that wants the
        // vote counted has to change the array itself or install its own handler.
        services.env.server.route(kVotePath, fakes::FakeReply::json(R"({"Result": "SUC"})"));
        services.show([] { return new toolkit::PageRoute([] { return new QWidget; }); });
    }
    ~PollScreen() { AuthManager::setUserNo(0); }

    // Shows the dialog and remembers it in the dialog member, which the other helpers use, so this
    // has to be called before them. The result is null when the top route is not modal or holds
    // another widget; callers assert on it before going on.
    LivePollDialog *open(const ModelPoll &shown)
    {
        // The push is not awaited: the dialog has to stay open while the test works with it.
        toolkit::fireAndForget(services.window->push(LivePollDialog::route(services.context, shown)), QStringLiteral("test"));
        services.settle();
        auto *route = qobject_cast<toolkit::ModalRoute *>(services.window->currentRoute());
        dialog = route ? qobject_cast<LivePollDialog *>(route->content()) : nullptr;
        answered();
        return dialog;
    }
    // Lets the requests be answered and their answers be read.
    void answered()
    {
        // The wait runs settle(0) as it polls, so pending work goes on without moving the virtual
        // clock. The extra round afterwards handles what the last answer set off.
        EXPECT_TRUE(testing_support::waitForAnswers([this] { services.settle(0); }));
        services.settle(0);
    }
    // Clicks and then waits for the answers, so the caller can check the outcome at once. A test
    // that needs the vote still on its way clicks the button directly instead.
    void press(const QString &name)
    {
        auto *button = dialog->findChild<QAbstractButton *>(name);
        // A failed assertion leaves this helper but not the test that called it, which goes on to
        // its next statement.
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        answered();
    }
    // Changes the selection without waiting for requests; nothing is sent until the vote button is
    // pressed. Options count from 1.
    void choose(int item)
    {
        auto *radio = dialog->findChild<QRadioButton *>(QStringLiteral("pollOption%1").arg(item));
        ASSERT_NE(radio, nullptr);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->width() / 2, radio->height() / 2));
    }
    // Gathers the texts of the labels named prefix1 to prefix3 in that order. A missing label is
    // skipped, so the prefix of a view that is not showing gives a shorter list instead of a
    // failure.
    QStringList shown(const QString &prefix)
    {
        QStringList texts;
        for (int item = 1; item <= 3; ++item) {
            if (auto *label = dialog->findChild<QLabel *>(prefix + QString::number(item)))
                texts.append(label->text());
        }
        return texts;
    }
    // The record grows over the life of the screen and includes votes left unanswered, so tests
    // compare sizes or skip the earlier entries.
    QList<fakes::RecordedRequest> votes() const { return services.env.server.requestsTo(kVotePath); }

    testing_support::ScreenServices services{program_data_testing::koreaMs(12, 30)};
    // Votes for options 1, 2 and 3 as the server reports them. They start at 4 in total, which
    // gives the 75.0%, 25.0% and 0.0% first shown.
    int server[3] = {3, 1, 0};
    // Becomes null by itself when the dialog is destroyed, which lets a test wait for the dialog
    // to go and check that it is still there.
    QPointer<LivePollDialog> dialog;
};

} // namespace

TEST(LivePollDialog, VotesFirstWithoutAndThenWithThePreviousChoiceAndShowsTheResultsBeforeAndAfterAnUpdate)
{
    PollScreen screen;
    ASSERT_NE(screen.open(poll(0, 0, 0)), nullptr);
    EXPECT_TRUE(screen.dialog->isVotingView());
    EXPECT_EQ(screen.shown(QStringLiteral("pollShare")), (QStringList{"75.0%", "25.0%", "0.0%"}));

    screen.choose(2);
    screen.press(QStringLiteral("pollVoteButton"));
    ASSERT_EQ(screen.votes().size(), 1);
    const fakes::RecordedRequest first = screen.votes().constLast();
    EXPECT_EQ(first.queryValue(QStringLiteral("poll_ID")), QStringLiteral("9102"));
    EXPECT_EQ(first.queryValue(QStringLiteral("itemNo")), QStringLiteral("2"));
    EXPECT_EQ(first.queryValue(QStringLiteral("userNo")), QStringLiteral("10001"));
    // A first vote leaves the parameter out altogether instead of sending it empty.
    EXPECT_FALSE(first.queryKeys().contains(QStringLiteral("prevChoiceNo")));
    EXPECT_FALSE(screen.dialog->isVotingView());
    EXPECT_EQ(screen.services.root.myDataManager().getMyPollSelect(9102), 2);
    // The counts asked after the vote do not hold it yet: it is counted in.
    EXPECT_EQ(screen.shown(QStringLiteral("pollResultShare")), (QStringList{"60.0%", "40.0%", "0.0%"}));

    // "업데이트" asks again; the server now holds two more votes of others for option 3.
    screen.server[2] = 2;
    screen.press(QStringLiteral("pollUpdateButton"));
    // The listener's vote for 2 is still added to the fresh counts: 3, 1, 2 become 3, 2, 2 of 7,
    // so 42.9%, 28.6% and 28.6%.
    EXPECT_EQ(screen.shown(QStringLiteral("pollResultShare")), (QStringList{"42.9%", "28.6%", "28.6%"}));

    // Voting again: the earlier option is selected, the change names it.
    screen.server[0] = 3, screen.server[1] = 2, screen.server[2] = 0;
    screen.press(QStringLiteral("pollRevoteButton"));
    EXPECT_TRUE(screen.dialog->isVotingView());
    EXPECT_TRUE(screen.dialog->findChild<QRadioButton *>(QStringLiteral("pollOption2"))->isChecked());
    // Going back to the voting view does not drop the stored choice; the next vote needs it as
    // prevChoiceNo.
    EXPECT_EQ(screen.services.root.myDataManager().getMyPollSelect(9102), 2);
    screen.choose(1);
    screen.press(QStringLiteral("pollVoteButton"));
    ASSERT_EQ(screen.votes().size(), 2);
    EXPECT_EQ(screen.votes().constLast().queryValue(QStringLiteral("itemNo")), QStringLiteral("1"));
    EXPECT_EQ(screen.votes().constLast().queryValue(QStringLiteral("prevChoiceNo")), QStringLiteral("2"));
    // The server's 3, 2, 0 already holds the earlier vote for 2, so the change moves it: 4, 1, 0
    // of 5.
    EXPECT_EQ(screen.shown(QStringLiteral("pollResultShare")), (QStringList{"80.0%", "20.0%", "0.0%"}));
    EXPECT_EQ(screen.services.root.myDataManager().getMyPollSelect(9102), 1);

    // The same option again sends nothing.
    screen.press(QStringLiteral("pollRevoteButton"));
    // Option 1 is still selected from the vote before, so this press only leads back to the
    // results.
    screen.press(QStringLiteral("pollVoteButton"));
    EXPECT_EQ(screen.votes().size(), 2);
    EXPECT_FALSE(screen.dialog->isVotingView());
}

TEST(LivePollDialog, SendsAndRecordsNothingWithoutAChoiceAndKeepsVotingWithTheCountsReadAgainWhenTheVoteFails)
{
    PollScreen screen;
    ASSERT_NE(screen.open(poll(0, 0, 0)), nullptr);
    screen.press(QStringLiteral("pollVoteButton"));
    EXPECT_TRUE(screen.votes().isEmpty());
    EXPECT_TRUE(screen.dialog->isVotingView());
    EXPECT_EQ(screen.services.root.myDataManager().getMyPollSelect(9102), -1);

    // Without a readable answer the vote may have been counted all the same: the shares are
    // read again (here the server did count it).
    screen.services.env.server.route(kVotePath, fakes::FakeReply::text("busy", 500));
    screen.choose(3);
    screen.server[2] = 1;
    // Taken just before the press, so that the one extra request expected below is the reading set
    // off by the failed vote.
    const qsizetype countsAsked = screen.services.env.server.requestsTo(kCountPath).size();
    screen.press(QStringLiteral("pollVoteButton"));
    screen.services.settle();
    screen.answered();
    EXPECT_EQ(screen.services.env.server.requestsTo(kCountPath).size(), countsAsked + 1);
    // The served counts are now 3, 1, 1 of 5. The voting view shows them as they are, with no vote
    // of the listener's added.
    EXPECT_EQ(screen.shown(QStringLiteral("pollShare")), (QStringList{"60.0%", "20.0%", "20.0%"}));
    EXPECT_FALSE(screen.votes().isEmpty());
    EXPECT_EQ(screen.services.root.myDataManager().getMyPollSelect(9102), -1);
    ASSERT_FALSE(screen.dialog.isNull());
    EXPECT_TRUE(screen.dialog->isVotingView());
    // The message lies above the poll dialog on the navigator, so the current route is now the
    // message's, while screen.dialog still points to the poll underneath.
    auto *route = qobject_cast<toolkit::ModalRoute *>(screen.services.window->currentRoute());
    ASSERT_NE(route, nullptr);
    auto *failure = qobject_cast<OnebuttonDialog *>(route->content());
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->findChild<QLabel *>() != nullptr);
    bool said = false;
    for (QLabel *label : failure->findChildren<QLabel *>())
        said = said || label->text() == LivePollDialog::kUnsureVote;
    EXPECT_TRUE(said);
}

// A vote whose answer never came may have been counted: the listener hears that it is not sure,
// the voting view stays with the choice, and the next press goes as a change from that vote.
// The server here counts every vote that names no previous choice as a new one, and moves a
// member's counted vote that one names: a second fresh vote would count twice. Whether the
// server counted the first vote and answered late, or closed the connection without counting
// it, the member's vote counts once.
// Against a server that keeps one vote per member and refuses a change naming another vote
// than it holds (the rule the stand-in models): a vote whose answer never came, counted or not,
// is sent again as a change that counts once.
TEST(LivePollDialog, AVoteWithoutAnAnswerIsSentAgainAsAChangeAndCountsOnce)
{
    // Each case fixes what the server knows when the answer fails to come, and the chain of
    // prevChoiceNo values the dialog must then send to end with one counted vote.
    struct Case
    {
        const char *name;
        std::optional<int> before; // a vote answered first, then changed to 3
        bool counted;              // the server counts the unanswered vote (its answer comes after the 5 s wait)
        QStringList previousNamed; // "prevChoiceNo" of the votes sent again, in order ("" none)
    };
    // The repeated vote first names 3, the choice of the unanswered one. If the server counted
    // that, it holds 3 and says DUP, which ends the matter. If it did not, it refuses with ERR,
    // and the dialog sends again with the last confirmed choice: none for a first vote, 1 for the
    // change from 1 to 3.
    const Case cases[] = {
        {"first vote answered late, counted", std::nullopt, true, {"3"}},
        {"first vote's connection closed, not counted", std::nullopt, false, {"3", ""}},
        {"change 1 to 3 answered late, counted", 1, true, {"3"}},
        {"change 1 to 3 closed, the server still holding 1", 1, false, {"3", "1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PollScreen screen;
        ASSERT_NE(screen.open(poll(0, 0, 0)), nullptr);
        // Shared with the handler, which keeps its own copies of the pointers, so the test can
        // switch drop and read held while the route stays installed.
        auto held = std::make_shared<std::optional<int>>(); // the member's vote as the server holds it
        auto drop = std::make_shared<bool>(false);          // the next vote goes unanswered
        int *counts = screen.server;
        screen.services.env.server.route(kVotePath, [counts, held, drop, c](const fakes::RecordedRequest &request) {
            const int item = request.queryValue(QStringLiteral("itemNo")).toInt();
            // A vote without prevChoiceNo reads as 0 here, which matches held->value_or(0) for a
            // member who has no vote yet.
            const int previous = request.queryValue(QStringLiteral("prevChoiceNo")).toInt();
            const bool unanswered = *drop;
            // Returns before the vote is looked at, so held and the counts stay as they were.
            if (unanswered && !c.counted)
                return fakes::FakeReply::closeWithoutAnswer();
            fakes::FakeReply answer = fakes::FakeReply::json(R"({"Result": "SUC"})");
            // The order of the tests matters: a repeat of 3 while 3 is held has to be DUP, before
            // the previous choice is compared.
            if (*held == item) {
                answer = fakes::FakeReply::json(R"({"Result": "DUP"})");
            } else if (previous != held->value_or(0)) {
                answer = fakes::FakeReply::json(R"({"Result": "ERR"})");
            } else {
                // A change takes the vote from the option held so far, which keeps the total the
                // same; a first vote raises it by one.
                if (*held)
                    --counts[**held - 1];
                ++counts[item - 1];
                *held = item;
            }
            // The vote is already counted at this point; just its answer is held back by 8000 ms,
            // longer than the dialog waits.
            return unanswered ? answer.delayed(8000) : answer;
        });
        // Brings the server and the dialog to a confirmed vote for 1 and back to the voting view,
        // so that the next vote is a change.
        if (c.before) {
            screen.choose(*c.before);
            screen.press(QStringLiteral("pollVoteButton"));
            ASSERT_EQ(*held, c.before);
            screen.press(QStringLiteral("pollRevoteButton"));
        }
        *drop = true;
        const qsizetype before = screen.votes().size();
        screen.choose(3);
        // Not press(), which would go on to wait for the answers. The vote first has to reach the
        // server, and then the clock is moved past the 5 s wait.
        QTest::mouseClick(screen.dialog->findChild<QAbstractButton *>(QStringLiteral("pollVoteButton")), Qt::LeftButton);
        ASSERT_TRUE(testing_support::waitUntil([&] { return screen.votes().size() > before; }));
        screen.services.settle(5100); // past the wait
        screen.answered();
        *drop = false;
        // (The network layer may try a closed request once more by itself.)
        const qsizetype sent = screen.votes().size();
        auto *route = qobject_cast<toolkit::ModalRoute *>(screen.services.window->currentRoute());
        ASSERT_NE(route, nullptr);
        auto *unsure = qobject_cast<OnebuttonDialog *>(route->content());
        ASSERT_NE(unsure, nullptr);
        QStringList texts;
        for (QLabel *label : unsure->findChildren<QLabel *>())
            texts.append(label->text());
        EXPECT_TRUE(texts.contains(LivePollDialog::kUnsureVote)) << texts.join(u'|').toStdString();
        QTest::mouseClick(unsure->findChild<QAbstractButton *>(), Qt::LeftButton);
        screen.services.settle(400);
        EXPECT_TRUE(screen.dialog->isVotingView());
        // The unanswered vote is not stored as the listener's choice: the earlier one, or -1,
        // stays until the server confirms.
        EXPECT_EQ(screen.services.root.myDataManager().getMyPollSelect(9102), c.before.value_or(-1));

        // Option 3 is not chosen again: the voting view has kept it selected.
        screen.press(QStringLiteral("pollVoteButton"));
        QStringList named;
        // Skips the votes sent before this press, among them a repeat the network layer may have
        // made.
        for (const fakes::RecordedRequest &vote : screen.votes().mid(sent)) {
            EXPECT_EQ(vote.queryValue(QStringLiteral("itemNo")), QStringLiteral("3"));
            named.append(vote.queryValue(QStringLiteral("prevChoiceNo")));
        }
        EXPECT_EQ(named, c.previousNamed);
        EXPECT_FALSE(screen.dialog->isVotingView());
        EXPECT_EQ(screen.services.root.myDataManager().getMyPollSelect(9102), 3);
        EXPECT_EQ(*held, 3);
        EXPECT_EQ(counts[2], 1); // once
        // The starting 3, 1, 0 make 4 and the member adds one, whether as a first vote or as one
        // moved from 1 to 3. A vote counted twice would give 6.
        EXPECT_EQ(counts[0] + counts[1] + counts[2], 5);
    }
}

TEST(LivePollDialog, ReopensAnsweredPollsInTheResultViewAndShowsWhenTheCountsFail)
{
    PollScreen screen;
    // Has to be stored before the dialog is opened, which then starts in the result view with
    // option 3 as the listener's choice.
    screen.services.root.myDataManager().setMyPollSelect(9102, 3);
    ASSERT_NE(screen.open(poll(0, 0, 0)), nullptr);
    EXPECT_FALSE(screen.dialog->isVotingView());
    EXPECT_EQ(screen.dialog->mySelect(), 3);
    auto *mine = screen.dialog->findChild<QWidget *>(QStringLiteral("pollResult3"));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->property("marked").toBool());

    // Replaces the route after the counts have been read once, so the failure meets a dialog that
    // already has results to show.
    screen.services.env.server.route(kCountPath, fakes::FakeReply::text("down", 503));
    screen.press(QStringLiteral("pollUpdateButton"));
    screen.services.settle(6000);
    screen.answered();
    EXPECT_EQ(screen.dialog->resultCounts(), LivePollDialog::Counts::failed);
    auto *failed = screen.dialog->findChild<QLabel *>(QStringLiteral("pollCountsFailed"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->text(), QStringLiteral("서버와의 통신이 실패하였습니다."));
    // Opening an answered poll and asking for its counts again must not send a vote.
    EXPECT_TRUE(screen.votes().isEmpty());
}

TEST(LivePollDialog, KeepsAVoteTheServerCountedAfterTheDialogClosedWhileItWasOnItsWay)
{
    PollScreen screen;
    ASSERT_NE(screen.open(poll(0, 0, 0)), nullptr);
    // The vote's answer is slow: the listener closes the dialog on its barrier meanwhile.
    screen.services.env.server.route(kVotePath, fakes::FakeReply::json(R"({"Result": "SUC"})").delayed(300));
    screen.choose(2);
    QTest::mouseClick(screen.dialog->findChild<QAbstractButton *>(QStringLiteral("pollVoteButton")), Qt::LeftButton);
    // Waits until the server has the vote. Closing the dialog earlier would not show what happens
    // to a vote already on its way.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        screen.services.settle(0);
        return screen.votes().size() == 1;
    }));
    auto *route = qobject_cast<toolkit::ModalRoute *>(screen.services.window->currentRoute());
    ASSERT_NE(route, nullptr);
    // A point near the corner of the barrier, so that the click meets it and not the dialog.
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    // The dialog's way out (virtual time, well inside the vote's time-out).
    screen.services.settle(400);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        screen.services.settle(0);
        return screen.dialog.isNull();
    }));
    // Checked once the dialog is gone: the choice has to reach the data manager without a dialog
    // to receive the answer.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        screen.services.settle(0);
        return screen.services.root.myDataManager().getMyPollSelect(9102) == 2;
    }));

    // Opened again it shows the counted vote; a change names it as the previous choice.
    screen.services.env.server.route(kVotePath, fakes::FakeReply::json(R"({"Result": "SUC"})"));
    // Points screen.dialog at a new dialog, which learns of the vote from the data manager alone.
    ASSERT_NE(screen.open(poll(0, 0, 0)), nullptr);
    EXPECT_FALSE(screen.dialog->isVotingView());
    screen.press(QStringLiteral("pollRevoteButton"));
    screen.choose(1);
    screen.press(QStringLiteral("pollVoteButton"));
    ASSERT_EQ(screen.votes().size(), 2);
    EXPECT_EQ(screen.votes().constLast().queryValue(QStringLiteral("prevChoiceNo")), QStringLiteral("2"));
}

TEST(LivePollDialog, AnOptionIsChosenByItsTextAndADoubleClickOnVoteVotesOnceAndStaysOnTheResults)
{
    // Each gap gets its own screen, so the counts, the stored choice and the record of votes start
    // afresh.
    for (const int gap : testing_support::kDoubleClickGapsMs) {
        SCOPED_TRACE(gap);
        PollScreen screen;
        ASSERT_NE(screen.open(poll(0, 0, 0)), nullptr);
        QWidget *window = screen.dialog->window();
        // The option's text, not its radio, clicked as a listener clicks it.
        auto *text = screen.dialog->findChild<QWidget *>(QStringLiteral("pollOptionRow2"));
        ASSERT_NE(text, nullptr);
        // The point is mapped to window coordinates because the click goes to the native window,
        // which delivers it to whichever widget lies there, as a real click would be.
        const QPoint onText = text->mapTo(window, QPoint(text->width() / 2, text->height() / 4));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onText);
        EXPECT_TRUE(screen.dialog->findChild<QRadioButton *>(QStringLiteral("pollOption2"))->isChecked());

        auto *vote = screen.dialog->findChild<QWidget *>(QStringLiteral("pollVoteButton"));
        // The callback lets the screen's virtual time run for the gaps of the double click.
        testing_support::doubleClick(vote, gap, [&](int ms) { screen.services.settle(ms); });
        screen.answered();
        // The second click must neither send another vote nor lead from the results back to
        // voting.
        EXPECT_EQ(screen.votes().size(), 1);
        ASSERT_FALSE(screen.dialog.isNull());
        EXPECT_FALSE(screen.dialog->isVotingView());
    }
}
