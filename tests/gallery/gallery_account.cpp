#include "tests/gallery/gallery_account.h"

#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/presenter/state_certi_email.h"
#include "account/src/presentation/view/busy_layer.h"
#include "account/src/presentation/view/dialog_simple.h"
#include "account/src/presentation/view/page_certi_email.h"
#include "account/src/presentation/view/page_find.h"
#include "account/src/presentation/view/page_find_result.h"
#include "account/src/presentation/view/page_leave.h"
#include "account/src/presentation/view/page_login.h"
#include "platform/app_config.h"
#include "tests/support/fake_time.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"
#include "tools/standin/standin_servers.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <memory>

using namespace vav_auth;

namespace {

// The pages on a root navigator in a window of the application's size, on virtual time,
// against the stand-in's member service in this process.
class AccountGallery
{
public:
    explicit AccountGallery(QString outDir)
        : m_outDir(std::move(outDir))
        , m_servers(QStringLiteral(DOD_STANDIN_DATA_DIR), QStringLiteral(DOD_STANDIN_MEDIA_DIR))
    {
        QString error;
        if (!m_servers.start({}, &error))
            QTextStream(stderr) << "gallery: the stand-in did not start: " << error << Qt::endl;
        platform::setConfig(platform::AppConfig::fromJson(QJsonDocument(m_servers.configJson()).toJson()));
        VAVAuthUsecase::resetForTesting();

        toolkit::Navigator::Options options;
        options.onGenerateRoute = [](const toolkit::RouteSettings &) { return new toolkit::PageRoute([] { return new QWidget; }); };
        m_window = std::make_unique<toolkit::Navigator>(options);
        m_window->resize(432, 768);
        m_window->show();
        settle();
    }
    ~AccountGallery()
    {
        m_window.reset();
        VAVAuthUsecase::resetForTesting();
    }

    fakes::FakeHttpServer &memberService() { return m_servers.server(QStringLiteral("memberService")); }
    QUrl memberServiceOrigin() const { return m_servers.origin(QStringLiteral("memberService")); }

    template<typename Page>
    Page *open(std::function<Page *()> build)
    {
        toolkit::fireAndForget(m_window->push(new toolkit::PageRoute([build] { return build(); })), QStringLiteral("gallery"));
        settle();
        return top<Page>();
    }
    template<typename Page>
    Page *top() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(m_window->currentRoute());
        return route ? qobject_cast<Page *>(route->page()) : nullptr;
    }
    SimpleDialog *dialog() const
    {
        auto *route = qobject_cast<toolkit::ModalRoute *>(m_window->currentRoute());
        return route ? qobject_cast<SimpleDialog *>(route->content()) : nullptr;
    }
    // Closes every page and dialog down to the empty first page.
    void reset()
    {
        m_window->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
        settle();
    }

    void settle(qint64 ms = 400) { m_time.advance(ms); }
    bool waitFor(const std::function<bool()> &pred)
    {
        return testing_support::waitUntil([&] {
            m_time.advance(0);
            return pred();
        });
    }
    void waitForDialog()
    {
        waitFor([&] { return dialog() != nullptr; });
        settle();
    }
    void answer(bool yes)
    {
        waitForDialog();
        if (SimpleDialog *shown = dialog())
            QTest::mouseClick(shown->button(yes), Qt::LeftButton);
        settle();
    }

    void shoot(const QString &page, const QString &state)
    {
        settle();
        m_window->grab().save(QDir(m_outDir).filePath(page + QLatin1Char('-') + state + QStringLiteral(".png")));
    }

    static void type(QWidget *page, const char *field, const QString &text)
    {
        auto *edit = page->findChild<QLineEdit *>(QString::fromLatin1(field));
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static void tap(QWidget *page, const char *button)
    {
        QTest::mouseClick(page->findChild<QAbstractButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    }

private:
    QString m_outDir;
    fakes::VirtualTime m_time;
    StandinServers m_servers;
    std::unique_ptr<toolkit::Navigator> m_window;
};

LoginPage *openLogin(AccountGallery &gallery)
{
    return gallery.open<LoginPage>([] { return new LoginPage; });
}

void renderLogin(AccountGallery &gallery)
{
    LoginPage *page = openLogin(gallery);
    gallery.shoot(QStringLiteral("login"), QStringLiteral("empty"));
    AccountGallery::type(page, "idField", QStringLiteral("demo"));
    AccountGallery::type(page, "pwdField", QStringLiteral("wrong"));
    gallery.shoot(QStringLiteral("login"), QStringLiteral("filled"));
    AccountGallery::tap(page, "loginButton");
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("login"), QStringLiteral("refused"));
    gallery.answer(true);
    gallery.reset();
}

// Last: the stand-in's login stops answering.
void renderLoginBusy(AccountGallery &gallery)
{
    LoginPage *page = openLogin(gallery);
    AccountGallery::type(page, "idField", QStringLiteral("demo"));
    AccountGallery::type(page, "pwdField", QStringLiteral("demo1234"));
    gallery.memberService().route(QStringLiteral("/UserInfo_06_Login2.asp"), fakes::FakeReply::never());
    AccountGallery::tap(page, "loginButton");
    gallery.waitFor([&] { return page->busyLayer()->isBusy(); });
    gallery.shoot(QStringLiteral("login"), QStringLiteral("busy"));
}

void renderFind(AccountGallery &gallery)
{
    FindPage *domestic = gallery.open<FindPage>([] { return new FindPage(FindMode::idDomestic); });
    AccountGallery::type(domestic, "nameField", QStringLiteral("홍길동"));
    AccountGallery::type(domestic, "phoneField", QStringLiteral("01012345678"));
    gallery.shoot(QStringLiteral("findId"), QStringLiteral("domestic"));
    AccountGallery::tap(domestic, "submitButton");
    gallery.waitFor([&] { return gallery.top<FindResultPage>() != nullptr; });
    gallery.shoot(QStringLiteral("findResult"), QStringLiteral("found"));
    gallery.reset();

    FindPage *foreign = gallery.open<FindPage>([] { return new FindPage(FindMode::idForeign); });
    AccountGallery::type(foreign, "nameField", QStringLiteral("Corvan"));
    AccountGallery::type(foreign, "emailField", QStringLiteral("corvan@example.org"));
    gallery.shoot(QStringLiteral("findId"), QStringLiteral("foreign"));
    AccountGallery::tap(foreign, "submitButton");
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("findId"), QStringLiteral("notFound"));
    gallery.reset();
}

void renderLeave(AccountGallery &gallery)
{
    // The stand-in's member who may leave.
    testing_support::runTask(VAVAuthUsecase::instance().login(QStringLiteral("leaver"), QStringLiteral("leave1234")));
    VAVAuthUsecase::instance().updateUserInfo({.reqAppType = 1});
    LeavePage *page = gallery.open<LeavePage>([] { return new LeavePage; });
    gallery.shoot(QStringLiteral("leave"), QStringLiteral("start"));
    AccountGallery::tap(page, "leaveButton");
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("leave"), QStringLiteral("unchecked"));
    gallery.answer(true);
    AccountGallery::tap(page, "agreeCheck");
    AccountGallery::tap(page, "leaveButton");
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("leave"), QStringLiteral("confirm"));
    gallery.answer(true);
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("leave"), QStringLiteral("done"));
    gallery.reset();
}

void renderCertiEmail(AccountGallery &gallery)
{
    testing_support::runTask(VAVAuthUsecase::instance().login(QStringLiteral("demo"), QStringLiteral("demo1234")));
    CertiEmailPage *page = gallery.open<CertiEmailPage>([] { return new CertiEmailPage; });
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("normal"));
    AccountGallery::type(page, "emailField", QStringLiteral("demo@"));
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("invalid"));
    AccountGallery::type(page, "emailField", QStringLiteral("example.com"));
    gallery.settle(1000);
    AccountGallery::tap(page, "emailButton");
    gallery.answer(true);
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("dupNotPassed"));

    page->findChild<QLineEdit *>(QStringLiteral("emailField"))->selectAll();
    AccountGallery::type(page, "emailField", QStringLiteral("listener@example.org"));
    AccountGallery::tap(page, "emailButton");
    gallery.answer(true);
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("dupPassed"));
    AccountGallery::tap(page, "emailButton");
    gallery.answer(true);
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("certiSended"));

    page->back();
    gallery.waitForDialog();
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("backQuestion"));
    gallery.answer(false);

    // The member opens the mail's link.
    QUrl link = gallery.memberServiceOrigin();
    link.setPath(QStringLiteral("/standin/confirm-email"));
    link.setQuery(QStringLiteral("userNo=") + QString::number(VAVAuthUsecase::instance().loginQuery().userNo));
    QNetworkAccessManager network;
    QNetworkReply *opened = network.get(QNetworkRequest(link));
    gallery.waitFor([&] { return opened->isFinished(); });
    opened->deleteLater();
    AccountGallery::tap(page, "confirmButton");
    gallery.waitFor([&] { return page->presenter()->buttonState() == EmailButtonState::certiPassed; });
    gallery.shoot(QStringLiteral("certiEmail"), QStringLiteral("certiPassed"));
    gallery.reset();
}

} // namespace

void renderAccountGallery(const QString &outDir)
{
    AccountGallery gallery(outDir);
    renderLogin(gallery);
    renderFind(gallery);
    renderLeave(gallery);
    renderCertiEmail(gallery);
    renderLoginBusy(gallery);
}
