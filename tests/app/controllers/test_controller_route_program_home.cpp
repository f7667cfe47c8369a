#include "app/controllers/controller_route_program_home.h"
#include "app/services/write_read_back.h"
#include "testkit/fake_time.h"
#include "tests/app/widgets/chat_fixture.h"
#include "toolkit/fire_and_forget.h"

#include <QSignalSpy>

using namespace chat_testing;
using fakes::FakeReply;

namespace {

constexpr int kHomePid = 2005;

ModelProgram programmeWith(int music, int replayID, int pid = kHomePid)
{
    ModelProgram p;
    p.ch = 1;
    p.pid = pid;
    p.pName = QStringLiteral("런치 박스 라디오");
    p.dispTime = QStringLiteral("12:00 ~ 14:00");
    p.music = music;
    p.replayID = replayID;
    p.useHome = 1;
    p.start = 1200;
    p.end = 1400;
    return p;
}

const QString kSubscribedPrograms = QStringLiteral("/50/05/GetInfo_Subscribe_Prog.asp");
const QString kAttendCount = QStringLiteral("/50/05/GetInfo_Attend_My_Cnt.asp");

QByteArray resultOf(const QString &result)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), result}}).toJson(QJsonDocument::Compact);
}

TEST(RouteProgramHomeController, TabsFollowTheProgrammesMusicAndReplay)
{
    struct Case
    {
        int music;
        int replayID;
        QStringList titles;
        int attendIndex;
    };
    const Case cases[] = {
        {1, 0, {"From DJ", "게시판", "선곡표", "출석랭킹"}, 3},
        {2, 0, {"From DJ", "게시판", "출석랭킹"}, 2},
        {1, 5204, {"From DJ", "게시판", "선곡표", "팟캐스트", "출석랭킹"}, 4},
        {0, 5204, {"From DJ", "게시판", "팟캐스트", "출석랭킹"}, 3},
    };
    for (const Case &c : cases) {
        RouteProgramHomeController controller(programmeWith(c.music, c.replayID), {});
        EXPECT_EQ(controller.tabTitles(), c.titles) << c.music << "/" << c.replayID;
        EXPECT_EQ(controller.attendIndex(), c.attendIndex);
        EXPECT_EQ(controller.fromDJIndex(), 0);
        EXPECT_EQ(controller.toDJIndex(), 1);
        EXPECT_EQ(controller.showMusicSchedule(), c.music == 1);
        EXPECT_EQ(controller.showReplay(), c.replayID != 0);
    }
}

TEST(RouteProgramHomeController, HeaderSizesOfAWindow768High)
{
    const auto sizes = RouteProgramHomeController::headerSizes(768);
    EXPECT_NEAR(sizes.homeWidgetSize, 537.6, 1e-9);
    EXPECT_NEAR(sizes.appBarExpandedHeight, 358.4, 1e-9);
    EXPECT_NEAR(sizes.collapseTarget, 257.4, 1e-9);
    EXPECT_NEAR(sizes.lookSwitch, 188.16, 1e-9);

    struct Case
    {
        bool entryRunning;
        double remaining;
        double inset;
        double margin;
    };
    // clang-format off
    const Case cases[] = {{true, 0, 0, 0}, {false, 358.4, 0, 0}, {false, 101, 0, 0}, {false, 40, 0, 61}, {false, 0, 0, 101},
                          {false, 100, 30, 31}};
    // clang-format on
    for (const Case &c : cases)
        EXPECT_NEAR(RouteProgramHomeController::bodyTopMargin(c.entryRunning, c.remaining, c.inset), c.margin, 1e-9) << c.remaining;
}

TEST(RouteProgramHomeController, TheHeaderCollapsesAndExpandsOnlyFromItsEnds)
{
    fakes::VirtualTime time;
    RouteProgramHomeController controller(programmeWith(1, 5204), {});
    controller.setScreenSize(QSize(432, 768));
    controller.initState();
    time.advance(100);
    EXPECT_TRUE(controller.isEntryRunning());
    EXPECT_EQ(controller.bodyTopMargin(), 0);
    EXPECT_TRUE(controller.expandedLook());

    controller.collapseAppBar();
    time.advance(100);
    const double midway = controller.offset();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 257.4);
    controller.expandAppBar(); // below the collapse target: nothing
    time.advance(150);
    EXPECT_NEAR(controller.offset(), 257.4, 1e-9);
    EXPECT_FALSE(controller.expandedLook());
    EXPECT_NEAR(controller.headerHeight(), 101, 1e-9);
    controller.collapseAppBar(); // collapsed already: nothing
    EXPECT_FALSE(controller.isHeaderAnimating());

    controller.expandAppBar();
    time.advance(250);
    EXPECT_EQ(controller.offset(), 0);
    // A tab change collapses it.
    QSignalSpy tabs(&controller, &RouteProgramHomeController::tabChanged);
    controller.setTabIndex(2);
    time.advance(250);
    EXPECT_NEAR(controller.offset(), 257.4, 1e-9);
    EXPECT_EQ(tabs.count(), 1);
}

TEST(RouteProgramHomeController, HeroEndsAfterTheTransitionAndAPopStopsTheEntry)
{
    fakes::VirtualTime time;
    RouteProgramHomeController controller(programmeWith(1, 0), {});
    controller.setScreenSize(QSize(432, 768));
    controller.initState(); // no route: 500 ms
    time.advance(499);
    EXPECT_FALSE(controller.heroEnded());
    time.advance(1);
    EXPECT_TRUE(controller.heroEnded());

    RouteProgramHomeController popped(programmeWith(1, 0), {});
    popped.initState(300);
    time.advance(100);
    popped.onPopInvoked();
    EXPECT_FALSE(popped.isEntryRunning());
    EXPECT_EQ(popped.entryValue(), 0);
}

TEST(RouteProgramHomeController, DetailControlsComeWithADetailPageAndGoAtATabChange)
{
    RouteProgramHomeController controller(programmeWith(1, 0), {});
    int deletes = 0;
    controller.showContols(TextDetailControlType::my, [&deletes] { ++deletes; }, {}, {});
    EXPECT_TRUE(controller.controlsVisible());
    EXPECT_EQ(controller.controlType(), TextDetailControlType::my);
    controller.runDelete();
    controller.runEdit(nullptr); // none set: nothing
    EXPECT_EQ(deletes, 1);
    controller.hideContols();
    EXPECT_FALSE(controller.controlsVisible());
    controller.runDelete();
    EXPECT_EQ(deletes, 1);
}

class ProgramHomeButtonsTest : public ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        anchor = show<QWidget>([] { return new QWidget; });
        make();
    }
    void make()
    {
        RouteProgramHomeController::Services services;
        services.signIn = &account;
        services.myData = &myData;
        services.onair = &onair;
        services.dialogs = &dialogs;
        controller = std::make_unique<RouteProgramHomeController>(programmeWith(1, 5204), services);
    }
    void subscribeTap() { toolkit::fireAndForget(controller->onClickSubscribeBtn(anchor), QStringLiteral("test")); }
    void attendTap() { toolkit::fireAndForget(controller->onClickAttendBtn(anchor), QStringLiteral("test")); }
    int sent(const QString &path) const { return int(server.requestsTo(path).size()); }

    QWidget *anchor = nullptr;
    std::unique_ptr<RouteProgramHomeController> controller;
};

// A change that got no answer is no refusal: the member's subscriptions are read back (once
// more two seconds later before a change is taken as not made) and decide what is told and
// shown; when they cannot be read either, the listener hears that it is not sure.
TEST_F(ProgramHomeButtonsTest, SubscribeAndCancelCountOnSucOrAnEarlierSubscriptionAndOnlyACancelSaysWhyItFailed)
{
    enum class Held {
        no,
        yes,
        unreadable
    };
    struct Case
    {
        const char *name;
        bool subscribedBefore;
        FakeReply reply;
        bool subscribedAfter;
        QString message; // "" for none
        Held held;       // the subscriptions read back after no answer
        int reads;       // how often they are read: twice when they do not hold the change
    };
    const QString unsure = QString::fromUtf8(kUnsureWriteText);
    const Case cases[] = {
        {"subscribe SUC", false, FakeReply::json(resultOf("SUC")), true, QStringLiteral("구독 설정했습니다."), Held::no, 0},
        // Subscribed already (elsewhere, or before the local list was loaded): the home follows.
        {"subscribe DUP", false, FakeReply::json(resultOf("DUP")), true, QStringLiteral("구독 설정했습니다."), Held::no, 0},
        {"subscribe ERR", false, FakeReply::json(resultOf("ERR")), false, QString(), Held::no, 0},
        {"subscribe HTTP error, not made", false, FakeReply::text("down", 500), false, QString(), Held::no, 2},
        {"subscribe timed out, made", false, FakeReply::never(), true, QStringLiteral("구독 설정했습니다."), Held::yes, 1},
        {"subscribe timed out, not made", false, FakeReply::never(), false, QString(), Held::no, 2},
        {"subscribe timed out, unreadable", false, FakeReply::never(), false, unsure, Held::unreadable, 1},
        {"cancel SUC", true, FakeReply::json(resultOf("SUC")), false, QStringLiteral("구독 해제했습니다."), Held::no, 0},
        {"cancel ERR", true, FakeReply::json(resultOf("ERR")), true,
         QStringLiteral("구독 해제에 실패하였습니다. 잠시 후 다시 시도해 주십시오.\n사유: ERR"), Held::yes, 0},
        {"cancel timed out, made", true, FakeReply::never(), false, QStringLiteral("구독 해제했습니다."), Held::no, 1},
        {"cancel timed out, not made", true, FakeReply::never(), true, QStringLiteral("구독 해제에 실패하였습니다. 잠시 후 다시 시도해 주십시오."),
         Held::yes, 2},
        {"cancel connection closed, unreadable", true, FakeReply::closeWithoutAnswer(), true, unsure, Held::unreadable, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteReadBack::resetForTesting();
        server.route(kSubscribeProgram, c.reply);
        const QJsonObject held{{QStringLiteral("ch"), 1}, {QStringLiteral("pid"), kHomePid}};
        const QJsonObject list{{QStringLiteral("Subscribe_Prog"), c.held == Held::yes ? QJsonArray{held} : QJsonArray{}}};
        server.route(kSubscribedPrograms, c.held == Held::unreadable ? FakeReply::closeWithoutAnswer()
                                                                     : FakeReply::json(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        if (c.subscribedBefore && !myData.checkSubscribedPrograms(kHomePid))
            myData.addSubscribedPrograms(ModelSubscribeProg{1, kHomePid, QStringLiteral("런치"), {}, {}});
        else if (!c.subscribedBefore)
            myData.removeSubscribedPrograms(kHomePid);
        make();
        ASSERT_EQ(controller->isSubscribed(), c.subscribedBefore);
        const int before = sent(kSubscribeProgram);
        const int reads = sent(kSubscribedPrograms);
        subscribeTap();
        subscribeTap(); // a double click asks once
        ASSERT_TRUE(waitFor([&] { return sent(kSubscribeProgram) > before; }));
        if (c.reply.kind == FakeReply::Kind::NeverAnswer)
            settle(5100); // the request's time-out
        if (c.reads > 0) {
            ASSERT_TRUE(waitFor([&] { return sent(kSubscribedPrograms) > reads; }));
            ASSERT_TRUE(testing_support::waitForAnswers()); // the read-back has told
        }
        if (c.reads > 1)
            settle(WriteReadBack::kSecondLookMs + 100); // the second look
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(waitForDialog(c.message)) << dialogText().toStdString();
            EXPECT_FALSE(dialogText().contains(QStringLiteral("APIErrorType")));
            // The button turns once the dialog has closed.
            EXPECT_TRUE(controller->isSubscribing());
        } else {
            ASSERT_TRUE(waitFor([&] { return !controller->isSubscribing(); }));
            settle(500);
            EXPECT_EQ(dialog(), nullptr) << dialogText().toStdString();
        }
        // One request (the network layer may try a closed one once more by itself).
        const int requests = sent(kSubscribeProgram) - before;
        if (c.reply.kind == FakeReply::Kind::CloseWithoutAnswer) {
            EXPECT_LE(requests, 2);
        } else {
            EXPECT_EQ(requests, 1);
        }
        EXPECT_EQ(param(server.requestsTo(kSubscribeProgram).last(), QStringLiteral("subscribe")), c.subscribedBefore ? "0" : "1");
        // A "not sure" stays until its "확인"; the others close by a tap beside them too.
        if (dialog() && !tapDialogButton(QStringLiteral("확인")))
            tapBarrier();
        settle(3000);
        ASSERT_TRUE(waitFor([&] { return !controller->isSubscribing(); }));
        EXPECT_EQ(controller->isSubscribed(), c.subscribedAfter);
        EXPECT_EQ(myData.checkSubscribedPrograms(kHomePid), c.subscribedAfter);
        if (c.held != Held::unreadable) {
            EXPECT_EQ(sent(kSubscribedPrograms) - reads, c.reads);
        }
    }
}

// After an outcome nothing could tell, the next press reads the subscriptions first: a change
// they hold already is not sent again.
TEST_F(ProgramHomeButtonsTest, ThePressAfterAnUnknownOutcomeReadsBackBeforeItSends)
{
    WriteReadBack::resetForTesting();
    myData.removeSubscribedPrograms(kHomePid);
    auto held = std::make_shared<bool>(false);
    auto readable = std::make_shared<bool>(false);
    server.route(kSubscribeProgram, [held](const fakes::RecordedRequest &) {
        *held = true; // made, but its answer never comes
        return FakeReply::never();
    });
    server.route(kSubscribedPrograms, [held, readable](const fakes::RecordedRequest &) {
        if (!*readable)
            return FakeReply::closeWithoutAnswer();
        const QJsonObject entry{{QStringLiteral("ch"), 1}, {QStringLiteral("pid"), kHomePid}};
        const QJsonObject list{{QStringLiteral("Subscribe_Prog"), *held ? QJsonArray{entry} : QJsonArray{}}};
        return FakeReply::json(QJsonDocument(list).toJson(QJsonDocument::Compact));
    });
    make();
    subscribeTap();
    ASSERT_TRUE(waitFor([&] { return sent(kSubscribeProgram) == 1; }));
    settle(5100);
    ASSERT_TRUE(waitFor([&] { return sent(kSubscribedPrograms) > 0; }));
    ASSERT_TRUE(waitForDialog(QString::fromUtf8(kUnsureWriteText)));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
    settle(3000);
    ASSERT_TRUE(waitFor([&] { return !controller->isSubscribing(); }));
    EXPECT_FALSE(controller->isSubscribed());

    // The server can be read again: the press finds the subscription made and sends nothing.
    *readable = true;
    subscribeTap();
    ASSERT_TRUE(waitForDialog(QStringLiteral("구독 설정했습니다.")));
    EXPECT_EQ(sent(kSubscribeProgram), 1);
    tapBarrier();
    settle(3000);
    ASSERT_TRUE(waitFor([&] { return !controller->isSubscribing(); }));
    EXPECT_TRUE(controller->isSubscribed());
    EXPECT_TRUE(myData.checkSubscribedPrograms(kHomePid));
}

TEST_F(ProgramHomeButtonsTest, SignedOutTheQuestionComesFirstAndDecliningSendsNothing)
{
    signIn(false);
    server.route(kSubscribeProgram, FakeReply::json(resultOf("SUC")));
    subscribeTap();
    ASSERT_TRUE(waitForDialog(QStringLiteral("로그인이 필요합니다.")));
    ASSERT_TRUE(tapDialogButton(QStringLiteral("취소")));
    settle(500);
    EXPECT_EQ(sent(kSubscribeProgram), 0);
    EXPECT_FALSE(controller->isSubscribed());
    EXPECT_FALSE(controller->isSubscribing());
}

TEST_F(ProgramHomeButtonsTest, ASubscriptionAnsweredAfterThePageClosedStillReachesTheLocalList)
{
    server.route(kSubscribeProgram, FakeReply::json(resultOf("SUC")).delayed(300));
    subscribeTap();
    ASSERT_TRUE(waitFor([&] { return sent(kSubscribeProgram) == 1; }));
    controller.reset();
    delete anchor; // the page is gone
    ASSERT_TRUE(waitFor([&] { return myData.checkSubscribedPrograms(kHomePid); }));
    settle(500);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ProgramHomeButtonsTest, AttendanceTellsWhetherItWasTodaysFirstAndRenewsTheRankingTab)
{
    struct Case
    {
        QString result;
        QString message;
    };
    const Case cases[] = {{QStringLiteral("SUC"), QStringLiteral("오늘의 출석체크를 완료했습니다.")},
                          {QStringLiteral("DUP"), QStringLiteral("이미 출석체크를 완료했습니다.")}};
    for (const Case &c : cases) {
        testing_support::runTask(myData.reset()); // not attended today
        make();
        server.route(kAttend, FakeReply::json(resultOf(c.result)));
        QSignalSpy toRanking(controller.get(), &RouteProgramHomeController::showAttendTabRequested);
        const int key = controller->attendKey();
        attendTap();
        attendTap(); // a double click asks once
        ASSERT_TRUE(waitForDialog(c.message)) << dialogText().toStdString();
        EXPECT_FALSE(controller->isAttended()); // until the dialog closes
        ASSERT_TRUE(tapDialogButton(QStringLiteral("출석랭킹 보기")));
        settle(500);
        ASSERT_EQ(toRanking.count(), 1);
        EXPECT_EQ(toRanking.at(0).at(0).toInt(), 4);
        EXPECT_TRUE(controller->isAttended());
        EXPECT_NE(controller->attendKey(), key);
        // The programme's home opened again knows today's attendance without asking.
        make();
        EXPECT_TRUE(controller->isAttended());
    }
    EXPECT_EQ(sent(kAttend), 2);
}

// A check-in whose answer never came is read back: the member's count, read before it, is read
// again (once more two seconds later before the check-in is taken as not made). One more is
// today's check-in taken; the same is a failure; a count that cannot be read says that it is
// not sure. No name of an internal error reaches the listener, and a second tap is safe: the
// server takes one check-in a day.
TEST_F(ProgramHomeButtonsTest, ACheckInWithoutAnAnswerIsReadBackFromTheMembersCount)
{
    struct Case
    {
        const char *name;
        FakeReply reply; // the check-in's answer, when it is made
        bool made;       // the server takes the check-in
        bool countable;  // the count can be read
        QString message;
        bool attended;
    };
    const Case cases[] = {
        {"late answer, taken", FakeReply::json(resultOf("SUC")).delayed(8000), true, true, QStringLiteral("오늘의 출석체크를 완료했습니다."), true},
        {"connection closed, not taken", FakeReply::closeWithoutAnswer(), false, true,
         QStringLiteral("출석체크에 실패하였습니다. 잠시 후 다시 시도해 주십시오."), false},
        {"late answer, count unreadable", FakeReply::json(resultOf("SUC")).delayed(8000), true, false, QString::fromUtf8(kUnsureWriteText),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::runTask(myData.reset()); // not attended today
        make();
        auto count = std::make_shared<int>(15);
        server.route(kAttend, [count, c](const fakes::RecordedRequest &) {
            if (c.made)
                ++*count;
            return c.reply;
        });
        server.route(kAttendCount, [count, c](const fakes::RecordedRequest &) {
            if (!c.countable)
                return FakeReply::closeWithoutAnswer();
            return FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("result"), QStringLiteral("SUC")}, {QStringLiteral("myAttendCnt"), *count}})
                                       .toJson(QJsonDocument::Compact));
        });
        const int key = controller->attendKey();
        const int checks = sent(kAttend);
        const int counts = sent(kAttendCount);
        attendTap();
        ASSERT_TRUE(waitFor([&] { return sent(kAttend) > checks; }));
        if (c.reply.kind == FakeReply::Kind::Respond)
            settle(5100); // past the wait of the late answer
        // The count read before the check-in, and again after it.
        ASSERT_TRUE(waitFor([&] { return sent(kAttendCount) >= counts + 2; }));
        if (c.countable && !c.made) {
            ASSERT_TRUE(testing_support::waitForAnswers()); // the read-back has told
            settle(WriteReadBack::kSecondLookMs + 100);     // the second look
        }
        ASSERT_TRUE(waitForDialog(c.message)) << dialogText().toStdString();
        EXPECT_FALSE(dialogText().contains(QStringLiteral("APIErrorType")));
        // Taken, or not known (a "not sure" stays until its "확인"); a failure closes itself.
        if (c.attended || c.message == QString::fromUtf8(kUnsureWriteText))
            ASSERT_TRUE(tapDialogButton(QStringLiteral("확인")));
        else
            settle(3000);
        settle(500);
        EXPECT_EQ(controller->isAttended(), c.attended);
        EXPECT_NE(controller->attendKey(), key); // the ranking tab reads the count anew
        EXPECT_LE(sent(kAttend), checks + 2);    // (a closed request may be tried once more by the network layer)
    }
    // A second tap hears the server's answer.
    server.route(kAttend, FakeReply::json(resultOf(QStringLiteral("DUP"))));
    attendTap();
    ASSERT_TRUE(waitForDialog(QStringLiteral("이미 출석체크를 완료했습니다.")));
}

TEST_F(ProgramHomeButtonsTest, AttendanceIsGreyedUntilTheProgrammeIsOnAir)
{
    EXPECT_FALSE(controller->attendEnabled()); // kOnair is on air, not this programme
    int notified = 0;
    QObject::connect(controller.get(), &RouteProgramHomeController::changed, [&notified] { ++notified; });
    onair.checkUpdate(1, {ProgramTimeInfo::fromModelProgram(programmeWith(1, 5204))});
    EXPECT_TRUE(controller->attendEnabled());
    EXPECT_GT(notified, 0);
}

// The home reads again whether the listener is blocked on its own programme's boards, and
// reads nothing without the member's blocked authors.
TEST_F(ProgramHomeButtonsTest, BlockedStateIsReadForTheHomesProgramme)
{
    for (const bool isBlocked : {true, false}) {
        setBlocked(isBlocked);
        RouteProgramHomeController::Services services;
        services.dialogs = &dialogs;
        services.blocked = &blocked;
        RouteProgramHomeController home(programmeWith(1, 5204), services);
        const int before = sent(kCheckBlocked);
        int told = 0;
        QObject::connect(&blocked, &MyBlockedInfoProvider::changed, &home, [&told] { ++told; });
        toolkit::fireAndForget(home.updateBlocked(), QStringLiteral("test"));
        ASSERT_TRUE(waitFor([&] { return told > 0; })) << isBlocked;
        EXPECT_EQ(blocked.isBlocked(), isBlocked);
        const QList<fakes::RecordedRequest> asked = server.requestsTo(kCheckBlocked);
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_EQ(asked.last().queryValue(QStringLiteral("ch")), QStringLiteral("1"));
        EXPECT_EQ(asked.last().queryValue(QStringLiteral("pid")), QString::number(kHomePid));
    }
    // Made without them: done at once, nothing asked.
    const QCoro::Task<void> without = controller->updateBlocked();
    EXPECT_TRUE(without.isReady());
}

} // namespace
