// The identity-verification page with a fake web view, on virtual time.
#include "account/src/presentation/presenter/state_webview.h"
#include "account/src/presentation/view/page_webview.h"
#include "tests/account/account_test_fixture.h"
#include "tests/account/fake_web_view.h"
#include "tests/account/page_harness.h"

#include <QLabel>
#include <QUrlQuery>

using namespace account_testing;
using namespace vav_auth;

namespace {

// Builds the text a return page carries after a successful verification: an outer object whose
// Result is SUC and whose KMCInfo holds the identity fields. Only the member number varies, and
// the tests pass 10001 to match the member stored in SetUp.
QString resultBody(int userNo)
{
    // clang-format off
    const QJsonObject kmc{{"userNo", userNo},  {"birthYear", 1990},   {"birthMonth", 5},       {"birthDay", 17},     {"gender", 1},
                          {"carrier", "SKT"}, {"userName", "홍길동"}, {"phoneNo", "01012345678"}, {"userDI", "DI"}, {"userCI", "CI"}};
    // clang-format on
    return QString::fromUtf8(jsonText(QJsonObject{{"Result", "SUC"}, {"KMCInfo", kmc}}));
}

class WebviewPageTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // The page owns the view it gets from this factory, and the test keeps only a raw pointer
        // to it. That pointer is null until open() has run and must not be used once the page is
        // gone.
        setWebViewFactory([this] {
            auto view = std::make_unique<FakeWebView>();
            fake = view.get();
            return view;
        });
        VAVAuthUsecase::instance().updateUserInfo({.reqAppType = 1, .userNo = 10001});
    }
    void TearDown() override
    {
        // The harness is reset while the factory and the base fixture are still in place. The
        // factory then has to be emptied, because its lambda captures this and would otherwise
        // outlive the test object.
        harness.reset();
        setWebViewFactory({});
        AccountTest::TearDown();
    }

    WebviewPage *open()
    {
        return harness.open<WebviewPage>([] { return new WebviewPage(WebviewPage::kPhoneReverification); });
    }
    // Plays the part of the web view finishing a load, then lets the harness settle so that the
    // page has reacted before the caller checks anything.
    void stopAt(const QUrl &at)
    {
        Q_EMIT fake->loadStopped(at);
        harness.settle();
    }

    PageHarness harness{time};
    FakeWebView *fake = nullptr;
};

TEST_F(WebviewPageTest, TheStartPageIsPostedWithTheMemberAndTheRequestType)
{
    open();
    ASSERT_EQ(fake->requests.size(), 1);
    const WebRequest &request = fake->requests.first();
    EXPECT_EQ(request.url, url(QStringLiteral("/mobile/sms.asp")));
    EXPECT_EQ(request.method, QByteArray("POST"));
    // The bytes are compared whole, so the order of the pairs counts too. appType and userNo come
    // from the member stored in SetUp, while reqType=3 goes with the kPhoneReverification page
    // that open() creates.
    EXPECT_EQ(request.body, QByteArray("appType=1&reqType=3&userNo=10001"));
    EXPECT_EQ(request.headers,
              (QList<std::pair<QByteArray, QByteArray>>{
                  {"Content-Type", "application/x-www-form-urlencoded"},
                  {"user-agent", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_5) AppleWebKit/537.36 (KHTML, like Gecko) "
                                 "Chrome/84.0.4147.89 Safari/537.36"}}));
}

TEST_F(WebviewPageTest, OnlyTheMemberServicesReturnPageIsRead)
{
    struct Row
    {
        QUrl at;
        bool read;
    };
    QUrl withQuery = url(QStringLiteral("/mobile/ret.asp"));
    withQuery.setQuery(QStringLiteral("x=1"));
    QUrl otherPort = url(QStringLiteral("/mobile/ret.asp"));
    // Moves only the port by one, so scheme, host and path still match and the port alone must
    // cause the refusal.
    otherPort.setPort(otherPort.port() + 1);
    const Row rows[] = {
        {withQuery, true},
        {QUrl(QStringLiteral("https://verify.example.net/mobile/ret.asp")), false},
        {otherPort, false},
        {url(QStringLiteral("/mobile/ret.asp.html")), false},
        {url(QStringLiteral("/kmcis/mobile/ret.asp/x")), false},
        {QUrl(QStringLiteral("ftp://127.0.0.1/mobile/ret.asp")), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.at.toString().toStdString());
        EXPECT_EQ(StateWebviewPage::isReturnPage(row.at), row.read);
    }
    // Over the internet only https is read.
    platform::AppConfig config = platform::config();
    config.memberServiceOrigin = QUrl(QStringLiteral("https://member.example.com"));
    platform::setConfig(config);
    // QUrl lowercases the host while parsing, so the capitals make no difference. The next line
    // keeps host and path and changes only the scheme.
    EXPECT_TRUE(StateWebviewPage::isReturnPage(QUrl(QStringLiteral("https://MEMBER.example.com/mobile/ret.asp"))));
    EXPECT_FALSE(StateWebviewPage::isReturnPage(QUrl(QStringLiteral("http://member.example.com/mobile/ret.asp"))));

    // A foreign page that looks like the return page is never read.
    open();
    // This body would certify the member if it were read, so a member who stays uncertified shows
    // that the page was left alone.
    fake->body = resultBody(10001);
    stopAt(QUrl(QStringLiteral("https://verify.example.net/mobile/ret.asp")));
    EXPECT_TRUE(fake->scripts.isEmpty());
    EXPECT_FALSE(VAVAuthUsecase::instance().isCertified());
}

TEST_F(WebviewPageTest, AResultThatCannotBeReadIsReportedAndTheReturnPageLoadedAgain)
{
    WebviewPage *page = open();
    for (const QVariant &body : {QVariant(QStringLiteral("<pre>not json</pre>")), QVariant(), QVariant(QStringLiteral(R"({"Result":"ERR"})"))}) {
        fake->body = body;
        stopAt(url(QStringLiteral("/mobile/ret.asp")));
        EXPECT_EQ(harness.closeMessage(), QStringLiteral("본인 인증에 실패하였습니다.\n다시 시도해 주십시오."));
    }
    EXPECT_EQ(fake->scripts.first(), QStringLiteral("document.getElementsByTagName('body')[0].innerHTML"));
    // Three unreadable bodies (text that is not JSON, no value, and a result other than SUC) cause
    // one reload each, which makes 3.
    EXPECT_EQ(fake->reloads, 3);
    EXPECT_FALSE(PageHarness::child<QLabel>(page, "doneText")->isVisible());
}

TEST_F(WebviewPageTest, AReadResultShowsTheCompletionAndBackClosesWithTrue)
{
    WebviewPage *page = open();
    fake->body = resultBody(10001);
    // With history available, canGoBack() can only be false below because the verification is
    // complete.
    fake->history = true;
    stopAt(url(QStringLiteral("/mobile/ret.asp")));
    EXPECT_TRUE(VAVAuthUsecase::instance().isCertified());
    EXPECT_FALSE(page->presenter()->canGoBack());
    EXPECT_TRUE(PageHarness::child<QLabel>(page, "doneText")->isVisible());
    EXPECT_TRUE(PageHarness::child<QPushButton>(page, "nextButton")->isVisible());
    page->back();
    harness.settle();
    ASSERT_TRUE(harness.closed());
    EXPECT_EQ(harness.closedWith->value(), QVariant(true));
}

TEST_F(WebviewPageTest, BackStepsBackInTheViewOrAsksOnTheVerificationPages)
{
    WebviewPage *page = open();
    fake->history = true;
    stopAt(url(QStringLiteral("/mobile/next_step.asp")));
    page->back();
    harness.settle();
    EXPECT_EQ(fake->backs, 1);
    EXPECT_EQ(harness.dialog(), nullptr);

    // The verification service's pages and a start page without history ask instead.
    for (const char *path : {"/kmcis/mobile_v2/kmcisSms02_1.jsp", "/mobile/sms.asp"}) {
        SCOPED_TRACE(path);
        // History is switched on for the /kmcis page and off for the start page. The first
        // therefore asks although the view could step back, and the second asks because it cannot.
        fake->history = QByteArray(path).startsWith("/kmcis");
        stopAt(url(QString::fromLatin1(path)));
        page->back();
        ASSERT_TRUE(harness.waitFor([&] { return harness.dialog() != nullptr; }));
        EXPECT_EQ(harness.dialogMessage(), QStringLiteral("본인인증 과정을 취소하고\n돌아가시겠습니까?"));
        harness.answer(false); // "재개"
        EXPECT_FALSE(harness.closed());
    }
    // Still the single step from the start of the test, so neither question moved the view. The
    // loop ended on the start page without history, which is why the next back() asks again.
    EXPECT_EQ(fake->backs, 1);
    page->back();
    harness.answer(true); // "뒤로"
    ASSERT_TRUE(harness.closed());
    EXPECT_EQ(harness.closedWith->value(), QVariant(false));
}

} // namespace
