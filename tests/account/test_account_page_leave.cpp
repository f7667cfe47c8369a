// The leave page against a fake member service, on virtual time.
#include "account/src/presentation/presenter/state_leave.h"
#include "account/src/presentation/view/page_leave.h"
#include "tests/account/account_test_fixture.h"
#include "tests/account/page_harness.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include <functional>
#include <memory>

using namespace account_testing;
using namespace vav_auth;
using fakes::FakeReply;

namespace {

const QString kLeavePath = QStringLiteral("/UserInfo_11_Leave.asp");
const QString kMemberRecordPath = QStringLiteral("/UserInfo_16_Find2.asp");

class LeavePageTest : public AccountTest
{
protected:
    // The base set-up comes first, because signing in already talks to the fake service.
    void SetUp() override
    {
        AccountTest::SetUp();
        signIn();
    }

    // The member 10001 signs in on device 5001.
    void signIn()
    {
        server.route(QStringLiteral("/UserInfo_06_Login2.asp"), FakeReply::json(jsonText(QJsonObject{{"UserInfo_Login", memberRecord()}})));
        testing_support::runTask(VAVAuthUsecase::instance().login(QStringLiteral("demo"), QStringLiteral("pw")));
        // App type 1 is the one the greeting test later finds on the page as "VAV dod".
        VAVAuthUsecase::instance().updateUserInfo({.reqAppType = 1});
    }

    LeavePage *openLeave()
    {
        return harness.open<LeavePage>([] { return new LeavePage; });
    }
    // The result is the text in the answer's Result field: "SUC" completes the leave, "ERR"
    // refuses it.
    void answerLeave(const QString &result)
    {
        server.route(kLeavePath, FakeReply::json(jsonText(QJsonObject{{"UserInfo_Leave", QJsonObject{{"Result", result}}}})));
    }
    // Ticks the agreement and taps "탈퇴하기".
    void tryLeave(LeavePage *page, bool agree = true)
    {
        // The click toggles the box, so a second call on the same page would take the agreement
        // back. Tests that press again on one page click the button directly.
        if (agree)
            QTest::mouseClick(PageHarness::child<QCheckBox>(page, "agreeCheck"), Qt::LeftButton);
        QTest::mouseClick(PageHarness::child<QPushButton>(page, "leaveButton"), Qt::LeftButton);
    }
    // Read from the shared account state and not from the page, so it can be asked after the page
    // has closed.
    int memberNumber() const { return VAVAuthUsecase::instance().loginQuery().userNo; }

    PageHarness harness{time};
};

TEST_F(LeavePageTest, NothingIsSentWithoutTheAgreementOrWithoutAConfirmation)
{
    // The service would accept a leave, so whatever holds the request back must be the page.
    answerLeave(QStringLiteral("SUC"));
    LeavePage *page = openLeave();
    tryLeave(page, false);
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("내용 확인후 체크해주세요."));

    // "뒤로", then a tap outside the dialog.
    tryLeave(page);
    ASSERT_TRUE(harness.waitFor([&] { return harness.dialog() != nullptr; }));
    EXPECT_EQ(harness.dialogMessage(), QStringLiteral("정말 탈퇴하시겠습니까?"));
    harness.answer(false);
    // The box is still ticked from the call above; just the button is pressed.
    QTest::mouseClick(PageHarness::child<QPushButton>(page, "leaveButton"), Qt::LeftButton);
    ASSERT_TRUE(harness.waitFor([&] { return harness.dialog() != nullptr; }));
    harness.settle(200);
    // Sent to the window and not to a widget, so the window decides what lies under the point near
    // its corner, away from the dialog.
    QTest::mouseClick(harness.navigator->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); // the barrier
    harness.settle();
    EXPECT_EQ(harness.dialog(), nullptr);
    // Covers all three attempts: no agreement, the answer "뒤로" and the tap outside.
    EXPECT_TRUE(server.requestsTo(kLeavePath).isEmpty());
    EXPECT_FALSE(harness.closed());
}

TEST_F(LeavePageTest, ARefusedOrUnansweredLeaveKeepsTheMemberAndThePage)
{
    answerLeave(QStringLiteral("ERR"));
    LeavePage *page = openLeave();
    tryLeave(page);
    harness.answer(true);
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("탈퇴에 실패하였습니다. 나중에 다시 시도하세요."));
    EXPECT_EQ(memberNumber(), 10001);

    // Unanswered, and the member record still names the member (read twice, two seconds
    // apart): the failure, without the name of any internal error.
    server.route(kLeavePath, FakeReply::never());
    server.route(kMemberRecordPath, FakeReply::json(jsonText(QJsonObject{{"UserInfo_Find", memberRecord()}})));
    QTest::mouseClick(PageHarness::child<QPushButton>(page, "leaveButton"), Qt::LeftButton);
    harness.answer(true);
    // The refused leave was the first request, this one is the second.
    ASSERT_TRUE(harness.waitFor([&] { return server.requestsTo(kLeavePath).size() == 2; }));
    EXPECT_TRUE(page->busyLayer()->isBusy());
    // Uses up the waits for the unanswered leave; the page turns to the member record after them.
    harness.settle(15000);
    ASSERT_TRUE(harness.waitFor([&] { return server.requestsTo(kMemberRecordPath).size() == 1; }));
    ASSERT_TRUE(testing_support::waitForAnswers()); // the first read has told
    // The wait for the second look starts once the first read is answered, which is why the answer
    // is awaited before the clock moves. The extra 100 ms carry it past the moment the look is
    // due.
    harness.settle(StatePage::kSecondLookMs + 100);
    EXPECT_EQ(harness.closeMessage(),
              QStringLiteral("오류가 발생하였습니다:\n통신 허용시간 초과.\n인터넷 연결상태를 확인후\n재시도하세요."));
    // Two reads that both name the member settle it as a failure; there is no third.
    EXPECT_EQ(server.requestsTo(kMemberRecordPath).size(), 2);
    EXPECT_FALSE(page->busyLayer()->isBusy());
    EXPECT_FALSE(harness.closed());
    EXPECT_EQ(memberNumber(), 10001);
    EXPECT_EQ(VAVAuthUsecase::instance().loginQuery().userID, QStringLiteral("demo"));
}

// A leave the member service carried out without a readable answer is read back: the member
// record names nobody any more, and the leave is complete. When nothing can be read the
// member hears that it is not sure, and the next press reads the record before it sends.
TEST_F(LeavePageTest, AnUnansweredLeaveIsReadBackFromTheMemberRecord)
{
    // Both handlers and the test body share these flags. They are held by shared pointers copied
    // into the handlers, which the fixture's server may keep after the test body's locals have
    // gone.
    auto gone = std::make_shared<bool>(false);
    auto readable = std::make_shared<bool>(false);
    server.route(kLeavePath, [gone](const fakes::RecordedRequest &) {
        *gone = true; // carried out; the connection closes unanswered
        return FakeReply::closeWithoutAnswer();
    });
    // Two switches give three answers: unreadable closes the connection, readable before the leave
    // names the member, and readable after it says "NoUser" with number 0.
    server.route(kMemberRecordPath, [gone, readable](const fakes::RecordedRequest &) {
        if (!*readable)
            return FakeReply::closeWithoutAnswer();
        return FakeReply::json(jsonText(QJsonObject{{"UserInfo_Find", *gone ? memberRecord({{"Result", "NoUser"}, {"userNo", 0}}) : memberRecord()}}));
    });
    server.route(kCheckPath, FakeReply::json(jsonText(QJsonObject{
                                 {"UserInfo_Check", memberRecord({{"Result", "New"}, {"userNo", 900002}, {"userID", ""}})}})));
    LeavePage *page = openLeave();
    tryLeave(page);
    harness.answer(true);
    // The leave was carried out but neither its answer nor the record could be read, so the page
    // claims neither success nor failure, stays open and keeps the member signed in.
    EXPECT_EQ(harness.closeMessage(), StateLeavePage::kUnsureLeave);
    EXPECT_FALSE(harness.closed());
    EXPECT_EQ(memberNumber(), 10001);

    // Readable again: the press finds the account gone and sends nothing more.
    *readable = true;
    // Counted before the press, so the later comparison shows whether this press added a leave,
    // however many went before.
    const qsizetype leaves = server.requestsTo(kLeavePath).size();
    QTest::mouseClick(PageHarness::child<QPushButton>(page, "leaveButton"), Qt::LeftButton);
    // The confirmation is asked again, even though this press ends up sending no leave.
    harness.answer(true);
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("정상적으로 탈퇴되었습니다."));
    ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
    EXPECT_EQ(server.requestsTo(kLeavePath).size(), leaves);
    // The page closes with the record from the check, not with the member record it read back.
    EXPECT_EQ(harness.closedWith->value().value<VAVUserData>().Result, QStringLiteral("New"));
    EXPECT_NE(memberNumber(), 10001);
}

// A page closed while it waits for its second look reads nothing more.
TEST_F(LeavePageTest, APageClosedBeforeTheSecondLookReadsNoMore)
{
    // The leave fails unanswered while the record still names the member, which is the case that
    // calls for a second look.
    server.route(kLeavePath, FakeReply::closeWithoutAnswer());
    server.route(kMemberRecordPath, FakeReply::json(jsonText(QJsonObject{{"UserInfo_Find", memberRecord()}})));
    tryLeave(openLeave());
    harness.answer(true);
    ASSERT_TRUE(harness.waitFor([&] { return server.requestsTo(kMemberRecordPath).size() == 1; }));
    ASSERT_TRUE(testing_support::waitForAnswers()); // the first read has told
    // Popped between the two looks: the first has been answered and the clock has not yet reached
    // the second.
    harness.navigator->pop();
    harness.settle(StatePage::kSecondLookMs + 100);
    // A read that had started after all would be recorded by now, so the count below is final.
    ASSERT_TRUE(testing_support::waitForAnswers());
    EXPECT_EQ(server.requestsTo(kMemberRecordPath).size(), 1);
    EXPECT_EQ(memberNumber(), 10001);
}

TEST_F(LeavePageTest, ACompletedLeaveClosesWithTheDevicesFreshRecord)
{
    answerLeave(QStringLiteral("SUC"));
    server.route(kCheckPath, FakeReply::json(jsonText(QJsonObject{
                                 {"UserInfo_Check", memberRecord({{"Result", "New"}, {"userNo", 900002}, {"userID", ""}})}})));
    LeavePage *page = openLeave();
    tryLeave(page);
    harness.answer(true);
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("정상적으로 탈퇴되었습니다."));
    ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
    const VAVUserData record = harness.closedWith->value().value<VAVUserData>();
    EXPECT_EQ(record.Result, QStringLiteral("New"));
    EXPECT_EQ(record.userNo, 900002);
    // The check went out without a stored member number.
    EXPECT_FALSE(keys(form(server.requestsTo(kCheckPath).last())).contains(QStringLiteral("userNo_PC")));
    // The one pair is the number of the member who was signed in when the leave was sent, though
    // the check afterwards no longer carries it.
    EXPECT_EQ(form(server.requestsTo(kLeavePath).last()), (QList<std::pair<QString, QString>>{{"userNo", "10001"}}));
}

TEST_F(LeavePageTest, ACompletedLeaveWhoseCheckFailsStillClosesSignedOut)
{
    answerLeave(QStringLiteral("SUC"));
    // A check answering member number 0 fails, as does one that never comes.
    for (const FakeReply &check : {FakeReply::json(jsonText(QJsonObject{{"UserInfo_Check", memberRecord({{"userNo", 0}})}})),
                                   FakeReply::closeWithoutAnswer()}) {
        // The round before ended with member number 0, so each one has to sign in anew to have
        // somebody who can leave.
        signIn();
        server.route(kCheckPath, check);
        tryLeave(openLeave());
        harness.answer(true);
        // The leave itself succeeded, so the member hears the same message as when the check works
        // too.
        EXPECT_EQ(harness.closeMessage(), QStringLiteral("정상적으로 탈퇴되었습니다."));
        ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
        const QVariant closed = harness.closedWith->value();
        // A page can also close with an invalid value, so the type is checked before the record is
        // read.
        ASSERT_EQ(closed.metaType(), QMetaType::fromType<VAVUserData>());
        const VAVUserData record = closed.value<VAVUserData>();
        EXPECT_EQ(record.Result, QStringLiteral("New"));
        EXPECT_EQ(record.userNo, 0);
        EXPECT_TRUE(record.userID.isEmpty());
        // The device number from the sign-in stays, while the member's own number and ID are
        // cleared. With no usable check, the closing record has to carry it over.
        EXPECT_EQ(record.userDeviceID, 5001);
        EXPECT_EQ(memberNumber(), 0);
    }
}

// The agreement's box is the application's: its grey outline unticked, its blue box ticked
// (the stock box draws its tick in the text's colour).
TEST_F(LeavePageTest, TheAgreementBoxHasTheApplicationsLook)
{
    LeavePage *page = openLeave();
    auto *box = PageHarness::child<QCheckBox>(page, "agreeCheck");
    // Draws the box afresh at each call and stops at the first matching pixel, so the same helper
    // serves before and after the click.
    const auto shows = [box](const std::function<bool(QColor)> &matches) {
        const QImage drawn = box->grab().toImage();
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (matches(drawn.pixelColor(x, y)))
                    return true;
            }
        }
        return false;
    };
    const auto blue = [](QColor c) { return c == QColor(0x00, 0x7F, 0xE1); };
    // Grey means three equal channels; the range from 176 to 216 leaves out white at 255 and dark
    // text, so neither can pass for the outline.
    const auto outline = [](QColor c) { return c.red() == c.green() && c.green() == c.blue() && c.red() >= 0xB0 && c.red() <= 0xD8; };
    EXPECT_TRUE(shows(outline));
    // Shows that the blue found later comes from the tick and was not there from the start.
    EXPECT_FALSE(shows(blue));
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(shows(blue));
}

TEST_F(LeavePageTest, TheGreetingNamesTheAppByItsCode)
{
    const struct
    {
        int appType;
        // Codes are matched whole: 3 gets an empty name and not those of 1 and 2 together.
        QString name;
    } cases[] = {{1, "VAV dod"}, {2, "VAV 다온"}, {4, "VAV 온새"}, {8, "VAV 하람"}, {3, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(StateLeavePage::appName(c.appType), c.name) << c.appType;
    LeavePage *page = openLeave();
    const QString greeting = PageHarness::child<QLabel>(page, "greeting")->text();
    // The text spans the end of the name's span and the start of the next, so the name must stand
    // directly before the words that follow it.
    EXPECT_TRUE(greeting.contains(QStringLiteral(">VAV dod</span><span style=\"font-size: 18px;\"> 앱을<br>")));
}

} // namespace
