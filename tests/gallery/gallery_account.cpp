/*
 * Drives the account pages by typing, tapping and answering dialogs, and saves a picture of each
 * state reached. One AccountGallery holds the window and the page harness for the whole run; the
 * render functions take turns on it, each opening its page through the harness. All but the busy
 * login reset the harness at their end, so that the next one starts without the pages before. They
 * also share the signed-in member, the member service's routes and the web view factory, so a
 * function that changes the country or the factory puts it back, and the order of the calls
 * matters.
 */
#include "tests/gallery/gallery_account.h"

#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/presenter/state_certi_email.h"
#include "account/src/presentation/view/page_certi_email.h"
#include "account/src/presentation/view/page_find.h"
#include "account/src/presentation/view/page_find_result.h"
#include "account/src/presentation/view/page_leave.h"
#include "account/src/presentation/view/page_login.h"
#include "account/src/presentation/view/page_modify.h"
#include "account/src/presentation/view/page_reset_pass.h"
#include "account/src/presentation/view/page_webview.h"
#include "tests/account/fake_web_view.h"
#include "tests/account/page_harness.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_state.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <optional>

using account_testing::PageHarness;
using namespace vav_auth;

namespace {

// The pages as the application shows them: on the root navigator of the window, under its
// title bar, over a first page, against the stand-in's member service in this process.
class AccountGallery
{
public:
    explicit AccountGallery(QString outDir)
        : shell(std::move(outDir))
    {
        // The use case is one instance for the whole process, so it is reset before anything is
        // shown: a sign-in left by an earlier run would otherwise carry over into these pictures.
        VAVAuthUsecase::resetForTesting();
        shell.show([](const toolkit::AppContext &) { return new QWidget; });
        // Only possible after show(): shell.root is null until then, and the harness opens its
        // pages on that navigator. This is why the harness is an optional and not a plain member.
        harness.emplace(shell.graph.env.time, shell.root);
    }
    ~AccountGallery()
    {
        // A request still waiting (the busy login never answered) ends with its time-out
        // before the account state goes: otherwise it would resume into the freed state.
        harness->settle(60000);
        // This is the optional's reset, which destroys the harness while the window's navigator
        // still exists. The render functions call harness->reset() instead, the harness's own
        // method, which leaves it in place for the next page.
        harness.reset();
        VAVAuthUsecase::resetForTesting();
    }

    fakes::FakeHttpServer &memberService() { return shell.graph.standin.server(QStringLiteral("memberService")); }
    QUrl memberServiceOrigin() const { return shell.graph.standin.origin(QStringLiteral("memberService")); }

    // Runs the login to its end and then updates the user info, so the pages opened next find the
    // member already there. The page must be opened after this, not before.
    void signIn(const QString &id, const QString &password)
    {
        testing_support::runTask(VAVAuthUsecase::instance().login(id, password));
        VAVAuthUsecase::instance().updateUserInfo({.reqAppType = 1});
    }
    // Waits up to 15 seconds for a dialog. When none comes, the miss is noted under the last
    // picture taken and the run goes on: if the login is not refused, the note reads "after
    // login-filled".
    void waitForDialog()
    {
        // As patient as the gallery's other states: a busy machine is no missing dialog.
        if (!harness->waitFor([&] { return harness->dialog() != nullptr; }, 15000))
            gallery::noteMissingState(QStringLiteral("after ") + m_lastPicture, QStringLiteral("a dialog"));
        harness->settle();
    }
    // Settles first, so that work started by the last tap or key is in the picture. The name is
    // remembered only after the picture is saved, as "login-refused" for page "login" and state
    // "refused", and waitForDialog() uses it to say where a dialog was missed.
    void shoot(const QString &page, const QString &state, gallery::Shows meant = gallery::Shows::loaded)
    {
        harness->settle();
        shell.shoot(page, state, meant);
        m_lastPicture = page + QLatin1Char('-') + state;
    }

    // Declared before the harness and so destroyed after it: the harness works on this shell's
    // navigator and clock.
    GalleryAppShell shell;
    std::optional<PageHarness> harness;

private:
    // Stands in the note of waitForDialog() until a first picture has been taken.
    QString m_lastPicture = QStringLiteral("the start");
};

// Types into two fields found by their object names, the first one first. Pages with a third
// field, such as the password search, have it typed separately.
void fill(QWidget *page, const char *first, const QString &firstText, const char *second, const QString &secondText)
{
    PageHarness::type(PageHarness::child<QLineEdit>(page, first), firstText);
    PageHarness::type(PageHarness::child<QLineEdit>(page, second), secondText);
}

void renderLogin(AccountGallery &gallery)
{
    auto *page = gallery.harness->open<LoginPage>([] { return new LoginPage; });
    gallery.shoot(QStringLiteral("login"), QStringLiteral("empty"));
    fill(page, "idField", QStringLiteral("demo"), "pwdField", QStringLiteral("wrong"));
    gallery.shoot(QStringLiteral("login"), QStringLiteral("filled"));
    PageHarness::tap(page, "loginButton");
    gallery.waitForDialog();
    // Taken with the refusal still open over the filled page. It is not answered; the reset that
    // follows ends this visit.
    gallery.shoot(QStringLiteral("login"), QStringLiteral("refused"));
    gallery.harness->reset();
}

// Last: the stand-in's login stops answering.
void renderLoginBusy(AccountGallery &gallery)
{
    auto *page = gallery.harness->open<LoginPage>([] { return new LoginPage; });
    fill(page, "idField", QStringLiteral("demo"), "pwdField", QStringLiteral("demo1234"));
    // Set before the tap, so that the login request gets no answer and the busy layer stays up for
    // as long as the picture needs. Any sign-in after this would hang in the same way, since the
    // route is not put back.
    gallery.memberService().route(QStringLiteral("/UserInfo_06_Login2.asp"), fakes::FakeReply::never());
    PageHarness::tap(page, "loginButton");
    gallery.harness->waitFor([&] { return page->busyLayer()->isBusy(); });
    // The loading state is what this picture is meant to show, so it must not be taken as a loaded
    // page. The page is left open, and the gallery's destructor lets the request time out.
    gallery.shoot(QStringLiteral("login"), QStringLiteral("busy"), gallery::Shows::loading);
}

void renderFind(AccountGallery &gallery)
{
    auto *domestic = gallery.harness->open<FindPage>([] { return new FindPage(FindMode::idDomestic); });
    fill(domestic, "nameField", QStringLiteral("홍길동"), "phoneField", QStringLiteral("01012345678"));
    gallery.shoot(QStringLiteral("findId"), QStringLiteral("domestic"));
    PageHarness::tap(domestic, "submitButton");
    // A successful search opens a new page instead of a dialog, so the wait is for the result page
    // on top of the navigator. The search abroad below fails and is answered by a dialog over the
    // same page.
    gallery.harness->waitFor([&] { return gallery.harness->top<FindResultPage>() != nullptr; });
    gallery.shoot(QStringLiteral("findResult"), QStringLiteral("found"));
    gallery.harness->reset();

    auto *foreign = gallery.harness->open<FindPage>([] { return new FindPage(FindMode::idForeign); });
    fill(foreign, "nameField", QStringLiteral("Corvan"), "emailField", QStringLiteral("corvan@example.org"));
    gallery.shoot(QStringLiteral("findId"), QStringLiteral("foreign"));
    PageHarness::tap(foreign, "submitButton");
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("findId"), QStringLiteral("notFound"));
    gallery.harness->reset();
}

void renderLeave(AccountGallery &gallery)
{
    // The leave is carried through to its "done" dialog, so it has a member of its own: "demo"
    // still has to sign in for the pages rendered after this one.
    gallery.signIn(QStringLiteral("leaver"), QStringLiteral("leave1234"));
    auto *page = gallery.harness->open<LeavePage>([] { return new LeavePage; });
    gallery.shoot(QStringLiteral("leave"), QStringLiteral("start"));
    PageHarness::tap(page, "leaveButton");
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("leave"), QStringLiteral("unchecked"));
    // Closes the dialog about the unticked box, so that the box and the button can be tapped
    // again. The same button then leads to the confirmation instead.
    gallery.harness->answer(true);
    PageHarness::tap(page, "agreeCheck");
    PageHarness::tap(page, "leaveButton");
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("leave"), QStringLiteral("confirm"));
    // Agreeing to the confirmation carries out the leave, and its outcome comes as a second
    // dialog, which needs a wait of its own.
    gallery.harness->answer(true);
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("leave"), QStringLiteral("done"));
    gallery.harness->reset();
}

void renderCertiEmail(AccountGallery &gallery)
{
    gallery.signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *page = gallery.harness->open<CertiEmailPage>([] { return new CertiEmailPage; });
    auto *field = PageHarness::child<QLineEdit>(page, "emailField");
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("normal"));
    PageHarness::type(field, QStringLiteral("demo@"));
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("invalid"));
    PageHarness::type(field, QStringLiteral("example.com"));
    gallery.harness->settle(1000);
    PageHarness::tap(page, "emailButton");
    // The dialog is answered before the picture, so that the picture shows the state the page is
    // left in and not the dialog.
    gallery.harness->answer(true);
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("dupNotPassed"));

    field->selectAll();
    PageHarness::type(field, QStringLiteral("listener@example.org"));
    PageHarness::tap(page, "emailButton");
    gallery.harness->answer(true);
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("dupPassed"));
    // The same button as for the duplicate check: once the address has passed, a further tap sends
    // the mail.
    PageHarness::tap(page, "emailButton");
    gallery.harness->answer(true);
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("certiSended"));

    page->back();
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("backQuestion"));
    // Refusing keeps the page open, which the rest needs: its confirm button is tapped once the
    // link has been opened.
    gallery.harness->answer(false);

    // The member opens the mail's link.
    QUrl link = gallery.memberServiceOrigin();
    link.setPath(QStringLiteral("/standin/confirm-email"));
    // The link names the member by the number from the current login, so signIn() must have run
    // before this.
    link.setQuery(QStringLiteral("userNo=") + QString::number(VAVAuthUsecase::instance().loginQuery().userNo));
    QNetworkAccessManager network;
    QNetworkReply *opened = network.get(QNetworkRequest(link));
    // The confirm button may only be tapped once the service has answered the link, otherwise the
    // page could ask before the address counts as confirmed.
    gallery.harness->waitFor([&] { return opened->isFinished(); });
    opened->deleteLater();
    PageHarness::tap(page, "confirmButton");
    gallery.harness->waitFor([&] { return page->presenter()->buttonState() == EmailButtonState::certiPassed; });
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("certiPassed"));
    gallery.harness->reset();
}

void renderModify(AccountGallery &gallery)
{
    gallery.signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *page = gallery.harness->open<ModifyPage>([] { return new ModifyPage; });
    auto *nickname = PageHarness::child<QLineEdit>(page, "dispNameField");
    // The fields are filled when the member's data arrives, and a nickname that is no longer empty
    // is the sign of it. Typing earlier would mix with that data.
    gallery.harness->waitFor([&] { return !nickname->text().isEmpty(); });
    gallery.shoot(QStringLiteral("modify"), QStringLiteral("domestic"));
    auto *email = PageHarness::child<QLineEdit>(page, "emailField");
    // Puts the cursor at the end without selecting, so the "x" is added to the address, while the
    // nickname is selected and replaced as a whole.
    email->end(false);
    PageHarness::type(email, QStringLiteral("x"));
    nickname->selectAll();
    PageHarness::type(nickname, QStringLiteral("별"));
    gallery.shoot(QStringLiteral("modify"), QStringLiteral("edited"));
    PageHarness::tap(page, "saveButton");
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("modify"), QStringLiteral("refused"));
    gallery.harness->answer(true);
    page->back();
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("modify"), QStringLiteral("backQuestion"));
    gallery.harness->answer(true);
    gallery.harness->reset();

    // A member abroad: birthday, gender and the re-certification.
    const QString whois = QStringLiteral("/B551505/whois/ipas_country_code");
    // The country comes from this reply: route, check, sign-in and page must follow in that order,
    // so that the page is built for a member abroad.
    gallery.memberService().route(whois, fakes::FakeReply::json(R"({"response":{"whois":{"query":"127.0.0.1","queryType":"IPv4","registry":"APNIC","countryCode":"US"}}})"));
    testing_support::runTask(VAVAuthUsecase::instance().checkDomesticIP());
    gallery.signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *abroad = gallery.harness->open<ModifyPage>([] { return new ModifyPage; });
    gallery.harness->waitFor([&] { return !PageHarness::child<QLineEdit>(abroad, "dispNameField")->text().isEmpty(); });
    gallery.shoot(QStringLiteral("modify"), QStringLiteral("abroad"));
    gallery.harness->reset();
    // Puts the country back to KR and checks again, because the use case keeps the result and the
    // pages rendered later share it.
    gallery.memberService().route(whois, fakes::FakeReply::json(R"({"response":{"whois":{"query":"127.0.0.1","queryType":"IPv4","registry":"APNIC","countryCode":"KR"}}})"));
    testing_support::runTask(VAVAuthUsecase::instance().checkDomesticIP());
}

void renderResetPass(AccountGallery &gallery)
{
    auto *find = gallery.harness->open<FindPage>([] { return new FindPage(FindMode::pwdForeign); });
    PageHarness::type(PageHarness::child<QLineEdit>(find, "idField"), QStringLiteral("demo"));
    fill(find, "nameField", QStringLiteral("홍길동"), "emailField", QStringLiteral("demo@example.com"));
    gallery.shoot(QStringLiteral("findPassword"), QStringLiteral("foreign"));
    PageHarness::tap(find, "submitButton");
    // The search abroad leads straight to the reset page, which is why this mode is the one
    // submitted. The domestic mode below is only pictured.
    gallery.harness->waitFor([&] { return gallery.harness->top<ResetPassPage>() != nullptr; });
    auto *reset = gallery.harness->top<ResetPassPage>();
    gallery.shoot(QStringLiteral("resetPass"), QStringLiteral("empty"));
    // The confirmation differs from the password, four letters against eight, and nothing is
    // submitted: the invalid state comes from the typing alone.
    fill(reset, "pwdField", QStringLiteral("abcdefgh"), "pwdConfirmField", QStringLiteral("abcd"));
    gallery.shoot(QStringLiteral("resetPass"), QStringLiteral("invalid"));
    gallery.harness->reset();
    auto *domestic = gallery.harness->open<FindPage>([] { return new FindPage(FindMode::pwdDomestic); });
    PageHarness::type(PageHarness::child<QLineEdit>(domestic, "idField"), QStringLiteral("demo"));
    gallery.shoot(QStringLiteral("findPassword"), QStringLiteral("domestic"));
    gallery.harness->reset();
}

// The gallery has no browser engine: a plain view in its place draws the stand-in's start
// page of the phone verification as a browser shows it (its heading, its line and its link).
void renderWebview(AccountGallery &gallery)
{
    // Only borrowed: the factory hands the view over to its caller, so this pointer must not be
    // used once the page is gone. It stays null until the page asks for its view.
    account_testing::FakeWebView *view = nullptr;
    // Installed before the page is opened, since the page gets its view from here.
    setWebViewFactory([&view] {
        auto made = std::make_unique<account_testing::FakeWebView>();
        view = made.get();
        // Relies on the fake's widget being a QLabel; the cast does not check it, so this has to
        // change along with FakeWebView.
        auto *page = static_cast<QLabel *>(view->widget());
        page->setStyleSheet(QStringLiteral("background: white; color: black; padding: 8px;"));
        page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        page->setTextFormat(Qt::RichText);
        page->setText(QStringLiteral("<h3>휴대폰 본인 인증</h3><p>홍길동 님의 휴대폰으로 인증합니다.</p><p><a href=\"#\">인증번호 받기</a></p>"));
        return made;
    });
    gallery.signIn(QStringLiteral("demo"), QStringLiteral("demo1234"));
    auto *page = gallery.harness->open<WebviewPage>([] { return new WebviewPage(WebviewPage::kPhoneReverification); });
    // The start page has loaded, with nothing behind it to go back to: back asks.
    QUrl start = gallery.memberServiceOrigin();
    start.setPath(QStringLiteral("/mobile/sms.asp"));
    // Set before the signal, so that the page already finds no history when it handles the load.
    view->history = false;
    Q_EMIT view->loadStopped(start);
    gallery.harness->settle(200);
    gallery.shoot(QStringLiteral("webview"), QStringLiteral("start"));
    page->back();
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("webview"), QStringLiteral("backQuestion"));
    gallery.harness->answer(false);

    // The return page of the stand-in, read as the browser would.
    QUrl ret = start;
    ret.setPath(QStringLiteral("/mobile/ret.asp"));
    // The body goes in before loadStopped, which makes the page read it. The same address is
    // reported twice, first with "ERR" for the failure dialog, then with "SUC" and the person's
    // data.
    view->body = QStringLiteral(R"({"Result":"ERR"})");
    Q_EMIT view->loadStopped(ret);
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("webview"), QStringLiteral("failed"));
    gallery.harness->answer(true);
    // clang-format off
    const QJsonObject kmc{{"userNo", 10001}, {"birthYear", 1990}, {"birthMonth", 5},       {"birthDay", 17},      {"gender", 1},
                          {"carrier", "SKT"}, {"userName", "홍길동"}, {"phoneNo", "01012345678"}, {"userDI", "DI"}, {"userCI", "CI"}};
    // clang-format on
    view->body = QString::fromUtf8(QJsonDocument(QJsonObject{{"Result", "SUC"}, {"KMCInfo", kmc}}).toJson(QJsonDocument::Compact));
    Q_EMIT view->loadStopped(ret);
    gallery.harness->settle();
    gallery.shoot(QStringLiteral("webview"), QStringLiteral("done"));
    gallery.harness->reset();
    // The successful verification leaves its certificate in the shared use case, where pages
    // rendered later would find it.
    VAVAuthUsecase::instance().clearKmcCertificate();
    // The installed factory refers to the local view pointer, so it must be gone before this
    // function returns.
    setWebViewFactory({});
}

} // namespace

void renderAccountGallery(const QString &outDir)
{
    // One gallery for all pages. It is destroyed on return, which ends the login request that
    // renderLoginBusy() leaves waiting.
    AccountGallery gallery(outDir);
    renderLogin(gallery);
    renderFind(gallery);
    renderLeave(gallery);
    renderCertiEmail(gallery);
    renderModify(gallery);
    renderResetPass(gallery);
    renderWebview(gallery);
    renderLoginBusy(gallery);
}
