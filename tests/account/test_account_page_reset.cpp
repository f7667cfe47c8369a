// The password reset and the find page's password modes, against a fake member service.
#include "account/src/presentation/presenter/state_reset_pass.h"
#include "account/src/presentation/view/page_find.h"
#include "account/src/presentation/view/page_reset_pass.h"
#include "tests/account/account_test_fixture.h"
#include "tests/account/page_harness.h"

#include <QLabel>

using namespace account_testing;
using namespace vav_auth;
using fakes::FakeReply;

namespace {

// Checks how a member who forgot the password sets a new one. A successful find stores in the
// shared use case whom the reset is for; the reset page then checks the two typed passwords and
// sends them for that member. The stored request must therefore exist before a reset can succeed.
// It survives a refusal by the service and is used up by a success.
const QString kResetPath = QStringLiteral("/userinfo_10_resetPWD.asp");
const QString kFindPwdPath = QStringLiteral("/UserInfo_15_Check_UserNo_ByEmail.asp");

class ResetPageTest : public AccountTest
{
protected:
    // A password find by e-mail has prepared the reset for member 77.
    void prepareReset()
    {
        server.route(kFindPwdPath, FakeReply::json(R"({"UserInfo_UserNo_ByEmail":{"Result":"SUC","userNo":77}})"));
        // The member number comes from the answer and the ID from this query; the reset request
        // later carries both, as userNo=77 and userID=demo.
        testing_support::runTask(VAVAuthUsecase::instance().findPassbyEmail({QStringLiteral("demo"), QStringLiteral("Kim"), QStringLiteral("a@b.kr")}));
    }
    ResetPassPage *open()
    {
        return harness.open<ResetPassPage>([] { return new ResetPassPage; });
    }
    QLineEdit *field(const char *name) const { return PageHarness::child<QLineEdit>(harness.top<ResetPassPage>(), name); }
    // Both fields are cleared first because a refused attempt leaves the page open with its text,
    // and the next password would be added to it.
    QString tryReset(const QString &password, const QString &confirmation)
    {
        field("pwdField")->clear();
        field("pwdConfirmField")->clear();
        PageHarness::type(field("pwdField"), password);
        PageHarness::type(field("pwdConfirmField"), confirmation);
        PageHarness::tap(harness.top<ResetPassPage>(), "resetButton");
        return harness.closeMessage();
    }

    PageHarness harness{time};
};

TEST_F(ResetPageTest, InputErrorsInTheirOrderSendNothing)
{
    prepareReset();
    open();
    EXPECT_EQ(tryReset(QString(), QString()), QStringLiteral("새 비밀번호가 입력되지 않았습니다."));
    // The confirmation matches each time, so the format alone is at fault: digits only, letters
    // only, symbols only, and a proper mix that is too short at six characters. Eight characters
    // mixing two kinds, such as "abcd1234", pass this check.
    for (const char *refused : {"12345678", "abcdefgh", "!@#$%^&*", "abc123"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(tryReset(QString::fromLatin1(refused), QString::fromLatin1(refused)), QStringLiteral("비밀번호가 형식에 맞지 않습니다."));
    }
    EXPECT_EQ(tryReset(QStringLiteral("abcd1234"), QString()), QStringLiteral("비밀번호가 일치하지 않습니다."));
    EXPECT_EQ(tryReset(QStringLiteral("abcd1234"), QStringLiteral("abcd1235")), QStringLiteral("비밀번호가 일치하지 않습니다."));
    EXPECT_TRUE(server.requestsTo(kResetPath).isEmpty());

    // At most 17 characters go in; the confirmation says nothing while the new one is empty.
    field("pwdField")->clear();
    // Ten letters and eight digits make 18 characters, so the last one must be dropped.
    PageHarness::type(field("pwdField"), QStringLiteral("abcdefghij12345678"));
    EXPECT_EQ(field("pwdField")->text().size(), 17);
    field("pwdField")->selectAll();
    QTest::keyClick(field("pwdField"), Qt::Key_Backspace);
    PageHarness::type(field("pwdConfirmField"), QStringLiteral("x"));
    EXPECT_FALSE(PageHarness::child<QLabel>(harness.top<ResetPassPage>(), "pwdConfirmError")->isVisible());
}

TEST_F(ResetPageTest, OnlyAConfirmedResetClosesThePageAndSpendsTheRequest)
{
    prepareReset();
    open();
    server.route(kResetPath, FakeReply::json(R"({"UserInfo_ResetPWD":{"Result":"ERR"}})"));
    EXPECT_EQ(tryReset(QStringLiteral("abcd-efg"), QStringLiteral("abcd-efg")), QStringLiteral("오류가 발생하였습니다:\nERR"));
    EXPECT_FALSE(harness.closed());
    // The request is kept after the refusal, so the member can try again without repeating the
    // find.
    EXPECT_TRUE(VAVAuthUsecase::instance().resetQuery());

    server.route(kResetPath, FakeReply::json(R"({"UserInfo_ResetPWD":{"Result":"SUC"}})"));
    EXPECT_EQ(tryReset(QStringLiteral("abcd-efg"), QStringLiteral("abcd-efg")), QStringLiteral("회원정보가 수정되었습니다."));
    ASSERT_TRUE(harness.closed());
    EXPECT_EQ(harness.closedWith->value(), QVariant(true));
    // The whole body is compared, which shows that the confirmation is not sent.
    EXPECT_EQ(server.requestsTo(kResetPath).last().body, QByteArray("userNo=77&userID=demo&userPWD=abcd-efg"));
    EXPECT_FALSE(VAVAuthUsecase::instance().resetQuery());
}

TEST_F(ResetPageTest, WithoutAPreparedResetThePageSaysSoAndStays)
{
    open();
    // The passwords are valid and equal, so the refusal can come only from the missing request.
    EXPECT_EQ(tryReset(QStringLiteral("abcd1234"), QStringLiteral("abcd1234")),
              QStringLiteral("오류가 발생하였습니다:\n유저 정보가 없습니다."));
    EXPECT_FALSE(harness.closed());
}

TEST_F(ResetPageTest, TheForeignPasswordModeLeadsToTheResetAndClosesAfterIt)
{
    FindPage *page = harness.open<FindPage>([] { return new FindPage(FindMode::pwdForeign); });
    EXPECT_EQ(PageHarness::child<QLabel>(page, "pageTitle")->text(), QStringLiteral("비밀번호 찾기"));
    // Clears before typing, since the find page keeps its fields after a refused search and is
    // used several times here.
    const auto fill = [&](const QString &id, const QString &name, const QString &email) {
        for (const auto &[fieldName, text] : {std::pair{"idField", id}, std::pair{"nameField", name}, std::pair{"emailField", email}}) {
            PageHarness::child<QLineEdit>(page, fieldName)->clear();
            PageHarness::type(PageHarness::child<QLineEdit>(page, fieldName), text);
        }
        PageHarness::tap(page, "submitButton");
    };
    // With the name left empty the form is incomplete and no search goes out.
    fill(QStringLiteral("demo"), QString(), QStringLiteral("a@b.kr"));
    harness.settle();
    EXPECT_TRUE(server.requestsTo(kFindPwdPath).isEmpty());

    const std::pair<const char *, const char *> refusals[] = {
        {"NoUser", "정보와 일치하는 회원이 존재하지 않습니다."},
        {"Mismatched", "알수 없는 이유로 필수 정보가 누락되었습니다."},
    };
    for (const auto &[result, message] : refusals) {
        server.route(kFindPwdPath, FakeReply::json(jsonText(QJsonObject{{"UserInfo_UserNo_ByEmail", QJsonObject{{"Result", result}}}})));
        fill(QStringLiteral("demo"), QStringLiteral("Kim"), QStringLiteral("a@b.kr"));
        EXPECT_EQ(harness.closeMessage(), QString::fromUtf8(message));
    }
    // Here the member number is a string, while prepareReset answers with a number; the search has
    // to accept both.
    server.route(kFindPwdPath, FakeReply::json(R"({"UserInfo_UserNo_ByEmail":{"Result":"SUC","userNo":"77"}})"));
    fill(QStringLiteral("demo"), QStringLiteral("Kim"), QStringLiteral("a@b.kr"));
    ASSERT_TRUE(harness.waitFor([&] { return harness.top<ResetPassPage>() != nullptr; }));
    server.route(kResetPath, FakeReply::json(R"({"UserInfo_ResetPWD":{"Result":"SUC"}})"));
    tryReset(QStringLiteral("abcd1234"), QStringLiteral("abcd1234"));
    // Nothing closes the find page by hand: the finished reset takes it down too, so the member
    // does not land back on the search form.
    ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
    EXPECT_EQ(harness.top<FindPage>(), nullptr);
}

} // namespace
