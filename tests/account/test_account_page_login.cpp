// The login page against a fake member service, on virtual time.
#include "account/src/presentation/presenter/state_find.h"
#include "account/src/presentation/presenter/state_login.h"
#include "account/src/presentation/view/auth_palette.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "account/src/presentation/view/page_find.h"
#include "account/src/presentation/view/page_login.h"
#include "account/vav_auth.h"
#include "tests/account/account_test_fixture.h"
#include "tests/account/page_harness.h"
#include "tests/support/double_click.h"
#include "tests/support/long_paste.h"
#include "tests/support/toolkit_grey.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

using namespace account_testing;
using namespace vav_auth;
using fakes::FakeReply;

namespace {

// Shown both for a result that has no message of its own on this page and for a text that names no
// result.
const QString kCommunicationFailure = QStringLiteral("통신에 실패하였습니다. 앱을 완전히 종료하신 뒤 다시 시도하세요.");

class LoginPageTest : public AccountTest
{
protected:
    LoginPage *openLogin()
    {
        // The page comes from the manager's own entry point. Releasing it hands the ownership on
        // to the harness, and the cast is unchecked, so it relies on loginPage giving a LoginPage.
        return harness.open<LoginPage>([] { return static_cast<LoginPage *>(VAVAuthManager().loginPage({}).release()); });
    }

    void fill(LoginPage *page, const QString &id, const QString &password)
    {
        PageHarness::type(PageHarness::child<QLineEdit>(page, "idField"), id);
        PageHarness::type(PageHarness::child<QLineEdit>(page, "pwdField"), password);
    }

    void tapLogin(LoginPage *page) { QTest::mouseClick(PageHarness::child<QPushButton>(page, "loginButton"), Qt::LeftButton); }

    // The record goes under the key the login answer uses; a test picks the outcome through its
    // Result field.
    void answerLogin(const QJsonObject &record)
    {
        server.route(kLoginPath, FakeReply::json(jsonText(QJsonObject{{"UserInfo_Login", record}})));
    }

    PageHarness harness{time};
};

// The page paints its own white ground under its whole body, whatever the host's palette: in
// an application with Qt's own palette and a style sheet (which keeps a page's palette from
// its children, as the application's scroll bars do), no patch of Qt's window grey shows.
TEST_F(LoginPageTest, ThePageShowsItsOwnGroundUnderTheHostsLook)
{
    // Set up before the page opens and kept in scope until the test ends, so the page is built and
    // drawn under this look.
    const testing_support::StyledApplication styled(QApplication::style()->standardPalette());
    LoginPage *page = openLogin();
    ASSERT_NE(page, nullptr);
    const QImage shown = page->grab().toImage();
    const std::optional<QPoint> grey = testing_support::toolkitGreyPatch(shown);
    // The message is evaluated just when the expectation fails, and then a patch was found, so
    // reading the optional's point is sound.
    EXPECT_FALSE(grey) << "Qt's grey at " << grey->x() << ", " << grey->y();
    // Below the last line of the page: its own ground.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 20), vav_auth::auth_palette::color(vav_auth::AuthColor::ground));
}

TEST_F(LoginPageTest, EveryLoginResultHasItsMessageAndOnlySUCClosesWithTheRecord)
{
    const struct
    {
        const char *result;
        QString message; // empty: the page closes with the record
    } cases[] = {
        {"SUC", QString()},
        {"Mismatched", QStringLiteral("회원 정보를 찾을 수 없습니다. 로그인할 수 없습니다.")},
        {"ForbiddenUser", QStringLiteral("운영정책 위반으로 차단되었습니다. 로그인할 수 없습니다.")},
        {"NeedUserDeviceID", kCommunicationFailure},
        {"suc", kCommunicationFailure}, // a text that names no result
    };
    // The success row closes the page by itself; the other rows leave it open, and the end of the
    // loop closes it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        LoginPage *page = openLogin();
        ASSERT_NE(page, nullptr);
        answerLogin(memberRecord({{"Result", c.result}}));
        fill(page, QStringLiteral("demo"), QStringLiteral("pw"));
        tapLogin(page);
        if (c.message.isEmpty()) {
            ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
            // Reads the stored value directly, so the assertion that the page has closed must come
            // first.
            const QVariant record = **harness.closedWith;
            // Converting a value of another type would quietly give a default record, so the type
            // is checked before the conversion.
            ASSERT_EQ(record.metaType(), QMetaType::fromType<VAVUserData>());
            EXPECT_EQ(record.value<VAVUserData>().userID, QStringLiteral("demo"));
            continue;
        }
        EXPECT_EQ(harness.closeMessage(), c.message);
        // The page stays with both fields as they were.
        EXPECT_FALSE(harness.closed());
        EXPECT_EQ(PageHarness::child<QLineEdit>(page, "idField")->text(), QStringLiteral("demo"));
        EXPECT_EQ(PageHarness::child<QLineEdit>(page, "pwdField")->text(), QStringLiteral("pw"));
        // The message must leave the page ready for another try and not still waiting.
        EXPECT_FALSE(page->presenter()->busy());
        page->back();
        harness.settle();
    }
    // The login sent the trimmed ID and the password, and the account state forgot the password.
    const auto form = AccountTest::form(server.requestsTo(kLoginPath).last());
    EXPECT_TRUE(form.contains(std::pair{QStringLiteral("userPWD"), QStringLiteral("pw")}));
    // The form sent above still holds the password, so it was dropped after use and not left out
    // of the request.
    EXPECT_TRUE(VAVAuthUsecase::instance().loginQuery().userPWD.isEmpty());
}

TEST_F(LoginPageTest, ANetworkFailureShowsTheErrorAndTheBackArrowClosesWithNothing)
{
    server.route(kLoginPath, FakeReply::closeWithoutAnswer());
    LoginPage *page = openLogin();
    fill(page, QStringLiteral("demo"), QStringLiteral("pw"));
    tapLogin(page);
    EXPECT_EQ(harness.closeMessage(),
              QStringLiteral("오류가 발생하였습니다:\n통신 연결 실패.\n인터넷 연결상태를 확인후\n재시도하세요."));
    EXPECT_FALSE(page->presenter()->busy());

    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    harness.settle();
    ASSERT_TRUE(harness.closed());
    // The page did close, but with an invalid value. That is how a caller tells going back from a
    // login, which closes with a record.
    EXPECT_FALSE(harness.closedWith->value().isValid());
}

TEST_F(LoginPageTest, AnEmptyFieldSendsNothingAndBlanksNeverStayInTheID)
{
    LoginPage *page = openLogin();
    auto *id = PageHarness::child<QLineEdit>(page, "idField");
    // One blank lies inside the ID and one at its end; both go while typing, before any submit.
    PageHarness::type(id, QStringLiteral("de mo "));
    EXPECT_EQ(id->text(), QStringLiteral("demo"));
    tapLogin(page); // no password
    // Return in the password field is the second way to submit, so it is tried with the empty
    // password as well as the button.
    QTest::keyClick(PageHarness::child<QLineEdit>(page, "pwdField"), Qt::Key_Return);
    harness.settle();
    EXPECT_TRUE(server.requestsTo(kLoginPath).isEmpty());
    EXPECT_EQ(harness.dialog(), nullptr);

    // The password shows as dots and stops at 20 characters.
    auto *password = PageHarness::child<QLineEdit>(page, "pwdField");
    // 24 digits are typed, so the last four must be refused.
    PageHarness::type(password, QStringLiteral("123456789012345678901234"));
    EXPECT_EQ(password->text().size(), 20);
    // The bullet character, once for each of the 20 characters kept.
    EXPECT_EQ(password->displayText(), QString(20, QChar(0x2022)));
}

// Both fields take a megabyte paste at once, cut at the cursor to their 20 characters.
TEST_F(LoginPageTest, BothFieldsTakeALongPasteCutAtTheCursor)
{
    LoginPage *page = openLogin();
    for (const char *name : {"idField", "pwdField"}) {
        SCOPED_TRACE(name);
        // Uses the same limit of 20 for both, so neither field can take more by paste than by
        // typing.
        testing_support::expectLongPasteBounded(PageHarness::child<QLineEdit>(page, name), 20);
    }
}

TEST_F(LoginPageTest, TheBusyLayerFadesInTakesEveryTapAndEndsWithTheTimeOut)
{
    // The request stays open, which keeps the page busy long enough to look at the layer and to
    // tap on it.
    server.route(kLoginPath, FakeReply::never());
    LoginPage *page = openLogin();
    fill(page, QStringLiteral("demo"), QStringLiteral("pw"));
    tapLogin(page);
    // The clock is moved by hand below, so the request must have reached the service before the
    // fade is measured.
    ASSERT_TRUE(harness.waitFor([&] { return server.requestsTo(kLoginPath).size() == 1; }));
    BusyLayer *layer = page->busyLayer();
    EXPECT_TRUE(layer->isBusy());
    harness.settle(50);
    // Halfway through a fade of 100 ms the layer should be about half shown; the wide range allows
    // for the frame on which it was last drawn.
    EXPECT_GT(layer->shown(), 0.3);
    EXPECT_LT(layer->shown(), 0.7);
    harness.settle(70); // the first frame after 100 ms
    EXPECT_DOUBLE_EQ(layer->shown(), 1.0);

    // Taps on the button and the link land on the layer.
    auto *login = PageHarness::child<QPushButton>(page, "loginButton");
    // A click given straight to the button would reach it even under the layer. Going through the
    // window lets the topmost widget at that point take it, as with a real tap.
    PageHarness::tapThroughWindow(login);
    PageHarness::tapThroughWindow(PageHarness::child<QPushButton>(page, "findIdLink"));
    harness.settle(100);
    EXPECT_EQ(server.requestsTo(kLoginPath).size(), 1);
    // Still the login page and the one beneath it; an opened find page would make three.
    EXPECT_EQ(harness.navigator->routes().size(), 2);

    // Three waits of 5 s, then the failure ends the layer.
    harness.settle(15000);
    EXPECT_EQ(harness.closeMessage(),
              QStringLiteral("오류가 발생하였습니다:\n통신 허용시간 초과.\n인터넷 연결상태를 확인후\n재시도하세요."));
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(LoginPageTest, ADoubleClickOnLoginSendsOneLoginAndTheClosingPageTakesNoClick)
{
    for (const int gap : testing_support::kDoubleClickGapsMs) {
        SCOPED_TRACE(gap);
        // The server's record grows over the rounds, so each round compares with its own starting
        // count.
        const qsizetype sent = server.requestsTo(kLoginPath).size();
        answerLogin(memberRecord({{"Result", "SUC"}}));
        LoginPage *page = openLogin();
        fill(page, QStringLiteral("demo"), QStringLiteral("pw"));
        auto *login = PageHarness::child<QPushButton>(page, "loginButton");
        // The callback lets virtual time pass between the two clicks, so the gap is exact and the
        // page can react to the first before the second arrives.
        testing_support::doubleClick(login, gap, [this](int ms) { harness.settle(ms); });
        ASSERT_TRUE(harness.waitFor([&] { return harness.closed(); }));
        EXPECT_EQ(server.requestsTo(kLoginPath).size(), sent + 1);

        // Sliding out, the page takes no more clicks.
        const QPointer<QPushButton> shown(login);
        if (shown && shown->isVisible())
            PageHarness::tapThroughWindow(login);
        // Long enough for a login started by that last tap to show up in the count below.
        harness.settle(1000);
        EXPECT_EQ(server.requestsTo(kLoginPath).size(), sent + 1);
        EXPECT_EQ(harness.dialog(), nullptr);
    }
}

TEST_F(LoginPageTest, TheKeyboardStartsOnTheIDFieldAndSpaceStaysOnThePage)
{
    LoginPage *page = openLogin();
    auto *id = PageHarness::child<QLineEdit>(page, "idField");
    // Asked of the window, since the focus belongs to it and not to the page.
    EXPECT_EQ(page->window()->focusWidget(), id);
    // With focus, the back arrow would be pressed by the space bar and close the page.
    EXPECT_EQ(page->backButton()->focusPolicy(), Qt::NoFocus);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space}) {
        // Keys go to the window, which passes them to whatever has the focus; sending them to the
        // field would hide a focus in the wrong place.
        QTest::keyClick(page->window()->windowHandle(), key);
        harness.settle();
        // Stops at the first key that closes the page, because the page pointer is used again
        // right after.
        ASSERT_FALSE(harness.closed()) << key;
        EXPECT_EQ(harness.top<LoginPage>(), page);
    }
    // Return may move the focus, but it must not land on the back arrow.
    EXPECT_NE(page->window()->focusWidget(), page->backButton());
}

TEST_F(LoginPageTest, TheFindIDLinkOpensTheFindPageInTheModeTheDomesticCheckDecides)
{
    const struct
    {
        const char *country;
        FindMode mode;
    } cases[] = {{"KR", FindMode::idDomestic}, {"US", FindMode::idForeign}};
    // The client's address is the same in both rounds; just the country found for it changes.
    server.route(QStringLiteral("/mobile/get_client_ip.asp"), FakeReply::text("203.0.113.7"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country);
        // The country code decides the mode: "KR" opens the domestic search and "US" the foreign
        // one. The route is replaced before the click, because the link starts the lookup.
        server.route(kWhoisPath,
                     FakeReply::json(jsonText(QJsonObject{
                         {"response", QJsonObject{{"whois", QJsonObject{{"query", "203.0.113.7"},
                                                                        {"queryType", "IPv4"},
                                                                        {"registry", "APNIC"},
                                                                        {"countryCode", c.country}}}}}})));
        LoginPage *page = openLogin();
        QTest::mouseClick(PageHarness::child<QPushButton>(page, "findIdLink"), Qt::LeftButton);
        ASSERT_TRUE(harness.waitFor([&] { return harness.top<FindPage>() != nullptr; }));
        harness.settle();
        EXPECT_EQ(harness.top<FindPage>()->presenter()->mode(), c.mode);
        // The lookup makes the login page busy, and it must be free again once the find page is
        // open.
        EXPECT_FALSE(page->presenter()->busy());
        harness.top<FindPage>()->back();
        harness.settle();
        // The login page stayed beneath the find page and is the same object, so it can be closed
        // through the old pointer before the next country is tried.
        EXPECT_EQ(harness.top<LoginPage>(), page);
        page->back();
        harness.settle();
    }
}

} // namespace
