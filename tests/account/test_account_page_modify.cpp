// The member-data page against a fake member service, on virtual time.
#include "account/src/presentation/presenter/state_modify.h"
#include "account/src/presentation/view/page_certi_email.h"
#include "account/src/presentation/view/page_leave.h"
#include "account/src/presentation/view/page_modify.h"
#include "account/src/presentation/view/page_modify_p.h"
#include "account/src/presentation/view/page_webview.h"
#include "tests/account/account_test_fixture.h"
#include "tests/account/fake_web_view.h"
#include "tests/account/page_harness.h"
#include "tests/support/wheel.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace account_testing;
using namespace vav_auth;
using fakes::FakeReply;
using Form = QList<std::pair<QString, QString>>;

namespace {

// Drives the page where a signed-in member edits their own data, from the opening checks to the
// save, with the service's answers scripted per path. A test signs in through the shared use case,
// opens the page in the harness, and types and taps through child widgets found by name. It then
// judges the message shown, the requests the fake server recorded and the value the page closed
// with. The page reads the member and the country from the use case, so signing in comes before
// opening. Because the use case is a singleton, a loop that needs a clean member resets it between
// rows.
const QString kModifyPath = QStringLiteral("/UserInfo_09_Modify.asp");
const QString kFindPath = QStringLiteral("/UserInfo_16_Find2.asp");

// Signing in, opening and saving are separate steps, so that a test can replace a route in
// between. The helpers look the page up through the harness on every call, so they need a
// ModifyPage on top; server and time are inherited.
class ModifyPageTest : public AccountTest
{
protected:
    // The member signs in (a full member: grade 10, no church) and the country is known.
    void signIn(const QJsonObject &overrides = {}, const QString &country = QStringLiteral("KR"))
    {
        // The overrides are laid over a complete record, so a test names just the fields it is
        // about. A JSON null, as used for phoneNo, replaces the default value; it does not mean
        // "keep".
        QJsonObject record = memberRecord({{"userGrade", 10}, {"church", ""}});
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            record.insert(it.key(), it.value());
        server.route(QStringLiteral("/UserInfo_06_Login2.asp"), FakeReply::json(jsonText(QJsonObject{{"UserInfo_Login", record}})));
        testing_support::runTask(VAVAuthUsecase::instance().login(QStringLiteral("demo"), QStringLiteral("pw")));
        // This value comes back as the last field of the change request, "reqAppType" = "1".
        VAVAuthUsecase::instance().updateUserInfo({.reqAppType = 1});
        server.route(QStringLiteral("/mobile/get_client_ip.asp"), FakeReply::text("203.0.113.7"));
        // The country check needs both answers: the address from the route above, then the country
        // code registered for it. "KR" makes the member domestic and "US" makes them a member
        // abroad.
        server.route(kWhoisPath, FakeReply::json(jsonText(QJsonObject{
                                     {"response", QJsonObject{{"whois", QJsonObject{{"query", "203.0.113.7"},
                                                                                    {"queryType", "IPv4"},
                                                                                    {"registry", "APNIC"},
                                                                                    {"countryCode", country}}}}}})));
        // With an empty country the check is not run here, so the page opens before the answer is
        // known and has to wait for it.
        if (!country.isEmpty())
            testing_support::runTask(VAVAuthUsecase::instance().checkDomesticIP());
        server.route(kModifyPath, FakeReply::json(R"({"UserInfo_Modify":{"Result":"SUC"}})"));
        // The record read back after a save differs from the login record in dispName alone.
        // Whether a page closed with "re-read" therefore tells which of the two it handed on.
        QJsonObject reread = record;
        reread.insert("dispName", "re-read");
        server.route(kFindPath, FakeReply::json(jsonText(QJsonObject{{"UserInfo_Find", reread}})));
    }

    ModifyPage *open()
    {
        ModifyPage *page = harness.open<ModifyPage>([] { return new ModifyPage; });
        harness.settle();
        return page;
    }
    StateModifyPage *state() const { return harness.top<ModifyPage>()->presenter(); }
    QLineEdit *field(const char *name) const { return PageHarness::child<QLineEdit>(harness.top<ModifyPage>(), name); }
    // Selecting everything first makes the typed text replace the member's own value; without it
    // "새별명" would be added to "길동".
    void retype(const char *name, const QString &text)
    {
        field(name)->selectAll();
        PageHarness::type(field(name), text);
        // The guard lasts one second, so 1100 ms has it released before the caller types or taps
        // again.
        harness.settle(1100); // past the e-mail field's guard
    }
    // Taps "정보 변경" and answers the message it shows.
    QString save()
    {
        PageHarness::tap(harness.top<ModifyPage>(), "saveButton");
        return harness.closeMessage();
    }

    // As a member of the derived fixture it is destroyed before the base's server and time, which
    // it and its pages use.
    PageHarness harness{time};
};

TEST(AccountModifySections, WhatTheFormShowsByTheDomesticAndReviewFlags)
{
    struct Row
    {
        // No value means the domestic check has not finished; the trace below prints that as -1.
        std::optional<bool> domestic;
        bool review;
        bool birthdayAndGender;
        bool phone;
        const char *emailButton;
    };
    // Every domestic value is paired with both review flags, and the expected columns do not move
    // with the flag: the country alone decides. At home the phone shows and the address gets a
    // duplicate check; abroad birthday and gender show and the address is recertified. With the
    // country unknown, neither section shows.
    const Row rows[] = {
        {true, false, false, true, "dup"},
        {true, true, false, true, "dup"},
        {false, false, true, false, "recert"},
        {false, true, false, false, "recert"},
        {std::nullopt, false, false, false, ""},
        {std::nullopt, true, false, false, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "domestic " << (row.domestic ? int(*row.domestic) : -1) << " review " << row.review);
        const ModifySubpage::Sections sections = ModifySubpage::sectionsFor(row.domestic, row.review, false);
        EXPECT_EQ(sections.birthdayAndGender, row.birthdayAndGender);
        EXPECT_EQ(sections.phone, row.phone);
        EXPECT_EQ(sections.emailButton, QString::fromLatin1(row.emailButton));
    }
    // The third argument brings in the church section, which the rows above leave out by passing
    // false.
    EXPECT_TRUE(ModifySubpage::sectionsFor(true, false, true).church);
    // The order is part of the contract. The first entry, 서울, is what a member with zone 0 sees
    // and is sent as resiZone 1, and the last one, 국외, is the preset for a sign-up from abroad.
    EXPECT_EQ(StateModifyPage::makeRegionMenuItems(),
              QStringList({"서울", "인천", "대전", "광주", "부산", "대구", "울산", "세종", "경기", "강원", "충남", "충북", "전남", "전북", "경남",
                           "경북", "제주도", "국외"}));
}

TEST_F(ModifyPageTest, TheFormIsFilledFromTheMemberAndShowsItsSections)
{
    // Zone 0 is expected to show as the first region, 서울. The birthday is written without leading
    // zeros, so month 1 and day 5 give "1990년 1월 5일".
    signIn({{"resiZone", 0}, {"birthYear", 1990}, {"birthMonth", 1}, {"birthDay", 5}});
    ModifyPage *page = open();
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("홍길동"));
    EXPECT_EQ(field("birthdayField")->text(), QStringLiteral("1990년 1월 5일"));
    EXPECT_EQ(field("dispNameField")->text(), QStringLiteral("길동"));
    EXPECT_EQ(field("phoneField")->text(), QStringLiteral("01012345678"));
    EXPECT_EQ(PageHarness::child<QComboBox>(page, "regionDropdown")->currentText(), QStringLiteral("서울"));
    EXPECT_TRUE(field("phoneField")->isVisible());
    // The birthday field was filled above although it is hidden at home: filling the form does not
    // depend on which sections show.
    EXPECT_FALSE(field("birthdayField")->isVisible());
    EXPECT_FALSE(field("churchField")->isVisible());
    // The member's stored address counts as checked from the start, so the button opens in its
    // finished state.
    EXPECT_EQ(PageHarness::child<QAbstractButton>(page, "emailButton")->text(), QStringLiteral("확인 완료"));
    EXPECT_EQ(PageHarness::child<QLabel>(page, "phoneHint")->text(), QStringLiteral("휴대폰 재인증은 모바일 앱에서만 가능합니다."));
}

// The name, birthday and ID are only shown: the keyboard starts on the nickname, also when
// the page opens waiting for the domestic check (the busy layer hands it on when it ends).
TEST_F(ModifyPageTest, TheKeyboardStartsOnTheNicknameTheFirstFieldToEdit)
{
    // The loop does not reset the use case, so the pass with an open check comes first, before a
    // check has completed.
    for (const QString &country : {QString(), QStringLiteral("KR")}) {
        SCOPED_TRACE(country.isEmpty() ? "the domestic check still running" : "the domestic check done");
        signIn({}, country);
        ModifyPage *page = open();
        // Focus is judged after the busy state ends, since the layer holds it until then.
        ASSERT_TRUE(harness.waitFor([&] { return !state()->busy(); }));
        harness.settle();
        // The window's own focus widget is asked, which does not depend on the window being the
        // active one on the desktop.
        EXPECT_EQ(page->window()->focusWidget(), field("dispNameField"));
        // The key goes to the window and not to the field, so it arrives wherever the focus really
        // is.
        QTest::keyClick(page->window()->windowHandle(), Qt::Key_X);
        // "길동" has two characters, so three after one key means the x was added and did not
        // replace a selection. Where the cursor stood is left open.
        EXPECT_EQ(field("dispNameField")->text().size(), 3);
        EXPECT_TRUE(field("dispNameField")->text().contains(QLatin1Char('x')));
        harness.navigator->pop();
        harness.settle();
    }
}

// A wheel turned while the pointer passes over the region drop-down scrolls the page and
// leaves the region (a save then sends the member's own); focused, the drop-down takes it.
TEST_F(ModifyPageTest, AWheelOverTheRegionScrollsThePageAndLeavesTheRegion)
{
    signIn();
    ModifyPage *page = open();
    auto *region = PageHarness::child<QComboBox>(page, "regionDropdown");
    auto *area = qobject_cast<QScrollArea *>(page->body());
    ASSERT_NE(area, nullptr);
    QScrollBar *bar = area->verticalScrollBar();
    // Without a scroll range the wheel could not move the page and the loop below would prove
    // nothing, so the test stops here.
    ASSERT_GT(bar->maximum(), 0);
    area->ensureWidgetVisible(region);
    harness.settle();
    for (int notch = 0; notch < 3; ++notch) {
        // A bar already at its end cannot move further down. Turning the other way there (120
        // instead of -120) guarantees that a wheel reaching the page changes the value.
        const int angle = bar->value() < bar->maximum() ? -120 : 120;
        const int scrolled = bar->value();
        testing_support::wheelThroughWindow(region, angle);
        harness.settle(50);
        EXPECT_NE(bar->value(), scrolled) << notch;
        // The notch has moved the drop-down, so it is brought back into view for the next turn.
        area->ensureWidgetVisible(region);
    }
    // Both the widget and the presenter are checked, because a save takes its region from the
    // state and the two could drift apart. The "no changes" message then confirms it from the
    // outside.
    EXPECT_EQ(region->currentText(), QStringLiteral("서울"));
    EXPECT_EQ(state()->selectedRegion().value_or(QString()), QStringLiteral("서울"));
    EXPECT_FALSE(region->hasFocus());
    EXPECT_EQ(save(), QStringLiteral("변경 사항이 없습니다."));

    // With the focus set, the same turn belongs to the drop-down: -120 steps one entry down, from
    // 서울 to 인천, and the presenter follows.
    region->setFocus(Qt::TabFocusReason);
    testing_support::wheelThroughWindow(region, -120);
    harness.settle(50);
    EXPECT_EQ(region->currentText(), QStringLiteral("인천"));
    EXPECT_EQ(state()->selectedRegion().value_or(QString()), QStringLiteral("인천"));
}

TEST_F(ModifyPageTest, AMemberAbroadSeesBirthdayAndGenderAndTheRecertification)
{
    // The counterpart of the form at home: birthday and gender are visible, the phone is hidden,
    // and the e-mail button offers recertification instead of a finished duplicate check.
    signIn({}, QStringLiteral("US"));
    ModifyPage *page = open();
    EXPECT_TRUE(field("birthdayField")->isVisible());
    EXPECT_TRUE(PageHarness::child<QWidget>(page, "maleChoice")->isVisible());
    // A member's gender is shown, not changed here: a click would flip the choice and the
    // refusal flip it back.
    EXPECT_FALSE(PageHarness::child<QWidget>(page, "maleChoice")->isEnabled());
    EXPECT_FALSE(PageHarness::child<QWidget>(page, "femaleChoice")->isEnabled());
    EXPECT_FALSE(field("phoneField")->isVisible());
    EXPECT_EQ(PageHarness::child<QAbstractButton>(page, "emailButton")->text(), QStringLiteral("재인증"));
    EXPECT_EQ(PageHarness::child<QLabel>(page, "emailHint")->text(), QStringLiteral("아이디 찾기,\n비밀번호 찾기에 사용됩니다."));
}

TEST_F(ModifyPageTest, OpeningMessagesCloseThePageOrWarn)
{
    struct Row
    {
        QJsonObject overrides;
        bool signedIn;
        const char *message;
        bool closes;
    };
    // The first three rows leave the page nothing to edit, so it closes: grade 9 is no member
    // while the fixture's 10 is, an empty ID means no record, and the third row never signs in. A
    // missing phone number is a warning at home and the page stays.
    const Row rows[] = {
        {{{"userGrade", 9}}, true, "비회원입니다.\n로그인 또는 회원가입을 진행해주세요.", true},
        {{{"userID", ""}}, true, "회원 정보를 찾을 수 없습니다.\n로그인 또는 회원가입을 진행해주세요.", true},
        {{}, false, "회원 정보를 가져오지 못했습니다.\n앱을 재시작한 뒤 다시 로그인해주세요.", true},
        {{{"phoneNo", QJsonValue::Null}}, true, "국내에서 사용하실 때에는\n휴대폰 본인인증을 해주세요.", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.message);
        // Without the reset the row that does not sign in would still find the member of the row
        // before.
        VAVAuthUsecase::resetForTesting();
        if (row.signedIn)
            signIn(row.overrides);
        harness.open<ModifyPage>([] { return new ModifyPage; });
        EXPECT_EQ(harness.closeMessage(), QString::fromUtf8(row.message));
        harness.settle();
        EXPECT_EQ(harness.closed(), row.closes);
        // An invalid value tells the opener that no changed member came back, unlike the record a
        // save returns.
        if (row.closes) {
            EXPECT_FALSE(harness.closedWith->value().isValid());
        }
        harness.reset();
    }
}

TEST_F(ModifyPageTest, TheFourRefusalsComeInTheirOrderAndSendNothing)
{
    struct Row
    {
        const char *password;
        const char *confirmation;
        const char *nickname;
        bool phone;
        const char *message;
    };
    // The rows also break later rules, which pins the order. The first has differing passwords, a
    // one-character nickname and no phone, and the password message wins. The second drops the
    // password fault and the nickname is refused before the missing phone. The third has matching
    // passwords, but without a digit or symbol. The fourth leaves just the phone, and the last
    // retypes the nickname the member already has.
    const Row rows[] = {
        {"abcdefg1", "", "별", false, "비밀번호가 일치하지 않습니다."},
        {"", "", "별", false, "형식이 맞지 않는 항목이 있습니다."},
        {"abcdefgh", "abcdefgh", "새별명", false, "형식이 맞지 않는 항목이 있습니다."},
        {"", "", "새별명", false, "국내에서 사용하실 때에는\n휴대폰 본인인증을 해주세요."},
        {"", "", "길동", true, "변경 사항이 없습니다."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.message);
        VAVAuthUsecase::resetForTesting();
        // An empty phone number counts as missing, just as the null in the opening test does.
        signIn(row.phone ? QJsonObject{} : QJsonObject{{"phoneNo", ""}});
        open();
        if (!row.phone)
            harness.closeMessage(); // the opening's reminder
        retype("pwdField", QString::fromUtf8(row.password));
        retype("pwdConfirmField", QString::fromUtf8(row.confirmation));
        retype("dispNameField", QString::fromUtf8(row.nickname));
        EXPECT_EQ(save(), QString::fromUtf8(row.message));
        // A refusal happens before anything is sent, and the lines below make sure that the page
        // stays with the typed nickname in it.
        EXPECT_TRUE(server.requestsTo(kModifyPath).isEmpty());
        EXPECT_FALSE(harness.closed());
        EXPECT_EQ(field("dispNameField")->text(), QString::fromUtf8(row.nickname));
        harness.reset();
    }
}

TEST_F(ModifyPageTest, ANicknameChangeSendsWhatChangedAndClosesWithTheReReadMember)
{
    signIn({{"resiZone", 0}});
    open();
    retype("dispNameField", QStringLiteral("새 별명")); // the blank goes as typed
    EXPECT_EQ(field("dispNameField")->text(), QStringLiteral("새별명"));
    EXPECT_EQ(save(), QStringLiteral("회원정보가 수정되었습니다."));
    ASSERT_EQ(server.requestsTo(kModifyPath).size(), 1);
    // The comparison covers content and order. Region and address go along although they did not
    // change, zone 0 leaves as "1" for the selected 서울, and there is no userPWD because the
    // password fields were left empty.
    EXPECT_EQ(form(server.requestsTo(kModifyPath).first()), (Form{{"userNo", "10001"},
                                                                  {"userID", "demo"},
                                                                  {"dispName", "새별명"},
                                                                  {"resiZone", "1"},
                                                                  {"eMail", "demo@example.com"},
                                                                  {"reqAppType", "1"}}));
    ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
    // The page returns the record read back from the service, not the text typed: "re-read", not
    // "새별명".
    EXPECT_EQ(harness.closedWith->value().value<VAVUserData>().dispName, QStringLiteral("re-read"));
    // The page went, and with it the login data of the account state.
    harness.settle();
    // Only part of the login data goes: the ID is emptied while the member number stays.
    EXPECT_TRUE(VAVAuthUsecase::instance().loginQuery().userID.isEmpty());
    EXPECT_EQ(VAVAuthUsecase::instance().loginQuery().userNo, 10001);
}

TEST_F(ModifyPageTest, ARefusedOrFailedChangeKeepsThePageAndWhatWasTyped)
{
    signIn();
    open();
    retype("dispNameField", QStringLiteral("새별명"));
    retype("pwdField", QStringLiteral("abcdefg1"));
    retype("pwdConfirmField", QStringLiteral("abcdefg1"));
    // Set after signIn, which installs an accepting answer on the same path.
    server.route(kModifyPath, FakeReply::json(R"({"UserInfo_Modify":{"Result":"ERR"}})"));
    EXPECT_EQ(save(), QStringLiteral("오류가 발생하였습니다:\nERR"));
    // A typed password goes third, after userNo and userID and ahead of the nickname.
    EXPECT_EQ(form(server.requestsTo(kModifyPath).first()).at(2), (std::pair<QString, QString>{"userPWD", "abcdefg1"}));
    // An explicit refusal is an answer, so there is no reason to read the record back.
    EXPECT_TRUE(server.requestsTo(kFindPath).isEmpty());
    EXPECT_FALSE(harness.closed());
    // The busy layer has to be lifted, or the member could not correct the input and save again.
    EXPECT_FALSE(harness.top<ModifyPage>()->busyLayer()->isBusy());
    EXPECT_EQ(field("dispNameField")->text(), QStringLiteral("새별명"));
}

// A change without a readable answer reads the member record back. It shows the change: saved,
// and the page closes with that record. It still shows the old values (read twice, two seconds
// apart): the failure. It cannot be read, or the change holds nothing a record shows (a new
// password alone): the member hears that it is not sure, and saving the same again is safe.
TEST_F(ModifyPageTest, AChangeWithoutAnAnswerIsReadBackFromTheMemberRecord)
{
    // What the record path gives when the page looks the member up after the unanswered change.
    enum class Record {
        old,
        changed,
        unreadable
    };
    struct Case
    {
        const char *name;
        bool nickname; // the change holds a new nickname besides the password
        Record record;
        QString told;
        // How many times the record is expected to be requested: 2 when the first look shows old
        // values, 1 when it settles the matter or fails, 0 when a record could not show the
        // change.
        int reads;
    };
    const QString unsure = QStringLiteral("서버의 응답이 없어 회원정보가 수정되었는지 확인하지 못했습니다.\n같은 내용으로 다시 저장해도 한 번만 반영됩니다.");
    const Case cases[] = {
        {"not made", true, Record::old, QStringLiteral("오류가 발생하였습니다:\n통신 연결 실패.\n인터넷 연결상태를 확인후\n재시도하세요."), 2},
        {"nothing readable", true, Record::unreadable, unsure, 1},
        {"a password alone", false, Record::changed, unsure, 0},
        {"made", true, Record::changed, QStringLiteral("회원정보가 수정되었습니다."), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        open();
        if (c.nickname)
            retype("dispNameField", QStringLiteral("새별명"));
        retype("pwdField", QStringLiteral("abcdefg1"));
        retype("pwdConfirmField", QStringLiteral("abcdefg1"));
        // The read count below is per case, so requests from signing in and from earlier cases
        // must not be in it.
        server.clearRequests();
        server.route(kModifyPath, FakeReply::closeWithoutAnswer());
        // Built like the record signIn used, so without the insert below it still carries the old
        // nickname and reads as a change that was not made.
        QJsonObject record = memberRecord({{"userGrade", 10}, {"church", ""}});
        if (c.record == Record::changed)
            record.insert("dispName", "새별명");
        server.route(kFindPath, c.record == Record::unreadable ? FakeReply::closeWithoutAnswer()
                                                               : FakeReply::json(jsonText(QJsonObject{{"UserInfo_Find", record}})));
        PageHarness::tap(harness.top<ModifyPage>(), "saveButton");
        // The second look is timed from the first answer. The clock may move on only when that
        // answer has arrived; moved earlier, the wait would run out before it had started. The
        // extra 100 ms put the clock past the deadline.
        if (c.reads > 1) {
            ASSERT_TRUE(harness.waitFor([&] { return !server.requestsTo(kFindPath).isEmpty(); }));
            ASSERT_TRUE(testing_support::waitForAnswers()); // the first read has told
            harness.settle(StatePage::kSecondLookMs + 100);
        }
        EXPECT_EQ(harness.closeMessage(), c.told);
        EXPECT_EQ(server.requestsTo(kFindPath).size(), c.reads);
        if (c.record == Record::changed && c.nickname) {
            ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
            EXPECT_EQ(harness.closedWith->value().value<VAVUserData>().dispName, QStringLiteral("새별명"));
        } else {
            EXPECT_FALSE(harness.closed());
            EXPECT_FALSE(harness.top<ModifyPage>()->busyLayer()->isBusy());
            // In these cases the page stays open, so it is taken down by hand before the next case
            // opens its own.
            harness.navigator->pop();
            harness.settle();
        }
    }
}

TEST_F(ModifyPageTest, BackAsksAndTheAnswerDecides)
{
    signIn();
    ModifyPage *page = open();
    // Going back does not close the page but raises a question, so the dialog is awaited before it
    // is read.
    page->back();
    ASSERT_TRUE(harness.waitFor([&] { return harness.dialog() != nullptr; }));
    EXPECT_EQ(harness.dialogMessage(), QStringLiteral("변경을 취소하고\n돌아가시겠습니까?"));
    harness.answer(false);
    EXPECT_FALSE(harness.closed());
    // Declining must leave the login data alone, since the page still needs it for a save.
    EXPECT_EQ(VAVAuthUsecase::instance().loginQuery().userID, QStringLiteral("demo"));
    // The first answer is not remembered: a second back asks again, and now the page closes
    // without a value and the login ID is cleared as after a save.
    page->back();
    harness.answer(true);
    ASSERT_TRUE(harness.closed());
    EXPECT_FALSE(harness.closedWith->value().isValid());
    EXPECT_TRUE(VAVAuthUsecase::instance().loginQuery().userID.isEmpty());
}

TEST_F(ModifyPageTest, AtHomeTheAddressIsCheckedForDuplicatesAndEditsResetTheCheck)
{
    signIn();
    ModifyPage *page = open();
    auto *button = PageHarness::child<AnimatedStateButton>(page, "emailButton");
    // The first edit after a passed check drops the blanks and asks for a new check.
    field("emailField")->end(false);
    // The blank never reaches the address, yet it counts as an edit. The passed check is withdrawn
    // to "not checked", and the button offers the check again.
    PageHarness::type(field("emailField"), QStringLiteral(" "));
    EXPECT_EQ(field("emailField")->text(), QStringLiteral("demo@example.com"));
    EXPECT_EQ(state()->emailDupPassed(), std::nullopt);
    EXPECT_EQ(button->text(), QStringLiteral("중복 확인"));
    // The next edit only holds the field for a second.
    PageHarness::type(field("emailField"), QStringLiteral("x"));
    EXPECT_TRUE(state()->typingGuardHeld());
    harness.settle(1000);
    EXPECT_FALSE(state()->typingGuardHeld());

    // The passing answer comes last on purpose. After "Exist" and "ERR" the button stays usable
    // for the same address, which gives three requests, while after "NoUser" it does nothing more.
    const std::pair<const char *, const char *> answers[] = {
        {"Exist", "이미 존재하는 이메일 입니다."},
        {"ERR", "이메일 중복 확인 중 오류가 발생하였습니다. 처음부터 다시 시도하세요."},
        {"NoUser", "사용 가능한 이메일 입니다."},
    };
    // The helper waits out the typing guard, so the first tap below is not made while the field is
    // held.
    retype("emailField", QStringLiteral("new@example.org"));
    for (const auto &[result, message] : answers) {
        server.route(kDupPath, FakeReply::json(jsonText(QJsonObject{{"UserInfo_Email_DupCheck", QJsonObject{{"Result", result}}}})));
        PageHarness::tap(page, "emailButton");
        EXPECT_EQ(harness.closeMessage(), QString::fromUtf8(message));
    }
    EXPECT_EQ(state()->emailDupPassed(), true);
    EXPECT_EQ(button->text(), QStringLiteral("확인 완료"));
    EXPECT_EQ(server.requestsTo(kDupPath).size(), 3);
    PageHarness::tap(page, "emailButton"); // passed: nothing happens
    harness.settle();
    EXPECT_EQ(server.requestsTo(kDupPath).size(), 3);
}

TEST_F(ModifyPageTest, AbroadAChangedAddressIsSavedOnlyOnceCertified)
{
    signIn({}, QStringLiteral("US"));
    ModifyPage *page = open();
    // Typing alone changes the address in the form, but abroad the save is refused until it has
    // been certified, and nothing is sent.
    retype("emailField", QStringLiteral("typed@example.org"));
    EXPECT_EQ(save(), QStringLiteral("이메일 재인증을 진행해주세요."));
    EXPECT_TRUE(server.requestsTo(kModifyPath).isEmpty());

    // The certification page certifies another address: that one goes into the field.
    server.route(QStringLiteral("/mobile/send_email.asp"), FakeReply::json(R"({"Result":"SUC","SendEmailInfo":{"email":"new@example.org"}})"));
    server.route(QStringLiteral("/UserInfo_05_Check_UserCert.asp"),
                 FakeReply::json(R"({"UserInfo_Check_UserCert":{"Result":"SUC","certConfirm":1}})"));
    PageHarness::tap(page, "emailButton");
    auto *certi = harness.top<CertiEmailPage>();
    ASSERT_NE(certi, nullptr);
    // The certification is run through the use case, not through the page's widgets. The result
    // lives there, and the form picks it up when the page on top goes back.
    testing_support::runTask(VAVAuthUsecase::instance().sendCertiEmail(QStringLiteral("new@example.org")));
    testing_support::runTask(VAVAuthUsecase::instance().emailCertCheck());
    certi->back();
    harness.settle();
    ASSERT_EQ(harness.top<ModifyPage>(), page);
    EXPECT_EQ(field("emailField")->text(), QStringLiteral("new@example.org"));
    EXPECT_EQ(state()->reCertified(), true);
    EXPECT_EQ(PageHarness::child<QAbstractButton>(page, "emailButton")->text(), QStringLiteral("인증 완료"));

    EXPECT_EQ(save(), QStringLiteral("회원정보가 수정되었습니다."));
    const Form sent = form(server.requestsTo(kModifyPath).first());
    EXPECT_TRUE(sent.contains(std::pair<QString, QString>{"eMail", "new@example.org"}));
}

TEST_F(ModifyPageTest, ANameTheRulesRejectDoesNotBlockASaveAbroad)
{
    // The name comes from the member record and cannot be edited here. Judging it by the input
    // rules would leave this member unable to save anything, so the nickname change has to go
    // through.
    signIn({{"userName", "가나다라마바사아"}}, QStringLiteral("US"));
    open();
    retype("dispNameField", QStringLiteral("새별명"));
    EXPECT_EQ(save(), QStringLiteral("회원정보가 수정되었습니다."));
    EXPECT_EQ(server.requestsTo(kModifyPath).size(), 1);
}

TEST_F(ModifyPageTest, GoingBackFromTheLeavePageKeepsThisPage)
{
    signIn();
    ModifyPage *page = open();
    PageHarness::tap(page, "leaveButton");
    auto *leave = harness.top<LeavePage>();
    ASSERT_NE(leave, nullptr);
    leave->back();
    harness.settle();
    // The same page object must be back on top, not a new one, so that edits in progress would
    // survive the detour.
    EXPECT_EQ(harness.top<ModifyPage>(), page);
    EXPECT_FALSE(harness.closed());
}

TEST_F(ModifyPageTest, TheSignUpModeOffersItsOwnSteps)
{
    signIn({}, QStringLiteral("US"));
    // The presenter is tested without its page: a plain widget serves as the context for its
    // messages.
    QWidget *context = harness.open<QWidget>([] { return new QWidget; });
    // The second argument selects sign-up mode. For somebody abroad the region is then preset to
    // 국외.
    StateModifyPage signUp(context, true);
    EXPECT_EQ(signUp.selectedRegion(), QStringLiteral("국외"));
    signUp.genderChangeToMale(false);
    EXPECT_EQ(signUp.isMale(), false);
    ASSERT_TRUE(signUp.canPickBirthday());
    signUp.birthdayPicked(QDate(1990, 1, 5));
    EXPECT_EQ(signUp.birthdayController.text(), QStringLiteral("1990년 1월 5일"));
    // No date clears the text again instead of keeping the earlier pick.
    signUp.birthdayPicked(std::nullopt);
    EXPECT_EQ(signUp.birthdayController.text(), QString());
    // An empty password is an error when signing up, whereas a member's save takes it as "password
    // unchanged".
    EXPECT_EQ(signUp.validatePassword(QString()), QStringLiteral("비밀번호를 입력하세요."));

    const QString idPath = QStringLiteral("/UserInfo_02_UserID_DupCheck.asp");
    signUp.idController.setText(QStringLiteral("Bad id"));
    // Started without waiting for its end, so that the test can go on to close the message it
    // shows.
    toolkit::fireAndForget(signUp.idDupCheck(), QStringLiteral("test"));
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("잘못된 아이디 형식입니다."));
    server.route(idPath, FakeReply::json(R"({"UserInfo_UserID_DupCheck":{"Result":"NoUser"}})"));
    signUp.idController.setText(QStringLiteral("newlistener"));
    toolkit::fireAndForget(signUp.idDupCheck(), QStringLiteral("test"));
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("사용 가능한 아이디 입니다."));
    EXPECT_EQ(signUp.idDupPassed(), true);
    EXPECT_EQ(form(server.requestsTo(idPath).last()), (Form{{"userID", "newlistener"}}));

    // None of it acts in modify mode.
    StateModifyPage modify(context, false);
    // The same calls as above with the mode off: the gender stays unset and no birthday can be
    // picked.
    modify.genderChangeToMale(false);
    EXPECT_EQ(modify.isMale(), std::nullopt);
    EXPECT_FALSE(modify.canPickBirthday());
}

TEST_F(ModifyPageTest, APhoneReverificationIsTakenOnlyForThisMember)
{
    signIn();
    FakeWebView *view = nullptr;
    // The page owns the fake view; the raw pointer is just for driving it and is replaced each
    // time a view is made. The factory refers to this local variable, so it must be removed before
    // the test returns.
    setWebViewFactory([&view] {
        auto made = std::make_unique<FakeWebView>();
        view = made.get();
        return made;
    });
    const QString existPath = QStringLiteral("/UserInfo_15_Exist_UserDI.asp");
    server.route(QStringLiteral("/UserInfo_15_Update_UserDI.asp"), FakeReply::json(R"({"UserInfo_Update_UserDI":{"Result":"SUC"}})"));
    // clang-format off
    const QJsonObject kmc{{"userNo", 10001},  {"birthYear", 1985}, {"birthMonth", 4},     {"birthDay", 3},    {"gender", 2},
                          {"carrier", "KT"}, {"userName", "김철수"}, {"phoneNo", "01099998888"}, {"userDI", "DI-1"}, {"userCI", "CI-1"}};
    // clang-format on
    const auto verify = [&](int existingMember) {
        // The answer names the member the verified phone already belongs to. That number against
        // the signed-in 10001 decides whether the result is taken.
        server.route(existPath, FakeReply::json(jsonText(QJsonObject{
                                    {"UserInfo_Exist_UserDI", QJsonObject{{"Result", "Exist"}, {"userNo", existingMember}, {"userID", "x"}}}})));
        toolkit::fireAndForget(state()->toCertiWebview(), QStringLiteral("test"));
        harness.settle(400);
        ASSERT_NE(harness.top<WebviewPage>(), nullptr);
        // The body has to be in place before loadStopped is emitted, because the page reads it in
        // response to that signal. The tap on the next button then hands the result back.
        view->body = QString::fromUtf8(jsonText(QJsonObject{{"Result", "SUC"}, {"KMCInfo", kmc}}));
        QUrl ret = url(QStringLiteral("/mobile/ret.asp"));
        Q_EMIT view->loadStopped(ret);
        harness.settle();
        PageHarness::tap(harness.top<WebviewPage>(), "nextButton");
        harness.settle();
    };

    open();
    verify(10002); // the phone belongs to another member
    EXPECT_EQ(harness.closeMessage(), QStringLiteral("가입자 정보와 휴대폰 정보가 일치하지 않습니다."));
    // The mismatch leaves nothing behind: no certification mark, and the verification data is
    // dropped from the use case.
    EXPECT_EQ(state()->reCertified(), std::nullopt);
    EXPECT_FALSE(VAVAuthUsecase::instance().entityKmc());

    verify(10001);
    ASSERT_TRUE(harness.waitFor([&] { return state()->reCertified() == true; }));
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("김철수"));
    EXPECT_EQ(field("phoneField")->text(), QStringLiteral("01099998888"));
    // Counted over both attempts, so a single request also shows that the refused one updated
    // nothing.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/UserInfo_15_Update_UserDI.asp")).size(), 1);
    // The pages go first, then the factory, so that neither outlives the local pointer it was set
    // up with.
    harness.reset();
    setWebViewFactory({});
}

} // namespace
