// Signing in end to end: the login question of a screen on the application's root navigator,
// the account package's login page and the sign-in of the application's signed-in user; then
// the member data from the all-menu. Against the stand-in servers in their own process.
#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/view/busy_layer.h"
#include "account/src/presentation/view/dialog_simple.h"
#include "account/src/presentation/view/page_leave.h"
#include "account/src/presentation/view/page_login.h"
#include "account/src/presentation/view/page_modify.h"
#include "app/apis/api_base.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_auth_sign_in.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_navigator.h"
#include "app/routes/route_all_menu.h"
#include "app/widgets/dialogs/dialog_login_check.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"
#include "testkit/app_process.h"
#include "testkit/fake_time.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/method_channel/host_messenger.h"
#include "toolkit/method_channel/method_channel.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class SignInAgainstStandin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here ends SetUp and skips the test body, but TearDown still runs, so
        // everything it releases must tolerate never having been created.
        ASSERT_TRUE(run.startStandin()) << run.standin.output().toStdString();
        platform::setConfig(platform::AppConfig::loadFile(run.configPath()));
        resetProcessState();
        // The process state is reset first, so the test's own preferences are installed into a
        // clean process.
        platform::installPreferences(&prefs);
        myData = std::make_unique<MyDataManager>();
        // A machine without network adapters.
        toolkit::MethodChannel(&toolkit::HostMessenger::processWide(), "nicprobe")
            .setMethodCallHandler([](const toolkit::MethodCall &, std::unique_ptr<toolkit::MethodResult> result) {
                result->success(toolkit::ChannelList{});
            });
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "--- stand-in output ---\n"
                      << run.standin.output().toStdString();
        // The widgets go before the data manager that they and the sign-in service work with.
        window.reset();
        myData.reset();
        // The messenger is shared by the whole process, so a handler left here would also answer
        // later tests.
        toolkit::HostMessenger::processWide().setMessageHandler("nicprobe", {});
        resetProcessState();
        // The installed pointer refers to a member of this fixture and would dangle once the
        // fixture is destroyed.
        platform::installPreferences(nullptr);
    }

    static void resetProcessState() { testing_support::FreshProcessState::reset(); }

    // The window's navigator manager with the root navigator and a screen as its first page.
    QWidget *showScreen()
    {
        window = std::make_unique<NavigatorManager>();
        window->resize(432, 768);
        toolkit::Navigator::Options options;
        options.key = window->rootNaviKey();
        // Whatever route name is asked for, the answer is a blank page, which is why the cast to
        // PageRoute at the end can be used unchecked.
        options.onGenerateRoute = [](const toolkit::RouteSettings &) { return new toolkit::PageRoute([] { return new QWidget; }); };
        root = new toolkit::Navigator(options);
        window->setChild(root);
        window->show();
        // Moves the virtual clock on for the first page's entry before the page is handed out.
        time.advance(400);
        return qobject_cast<toolkit::PageRoute *>(root->currentRoute())->page();
    }

    template<typename W>
    W *onTop()
    {
        // Returns null both when another kind of route is on top and when its widget is not a W,
        // so a test can poll with it or assert on it.
        toolkit::Route *route = root->currentRoute();
        if (auto *modal = qobject_cast<toolkit::ModalRoute *>(route))
            return qobject_cast<W *>(modal->content());
        if (auto *page = qobject_cast<toolkit::PageRoute *>(route))
            return qobject_cast<W *>(page->page());
        return nullptr;
    }
    // Lets real events run (the stand-in's answers) while the virtual clock stands still.
    bool waitFor(const std::function<bool()> &pred)
    {
        return waitUntil(
            [&] {
                time.advance(0);
                return pred();
            },
            20000);
    }

    // Declared before the preferences, whose path is built from this run's home; members are
    // initialised in declaration order.
    apprun::AppRun run{QStringLiteral(DOD_APP_BINARY), QStringLiteral(DOD_STANDIN_BINARY)};
    fakes::VirtualTime time;
    platform::Preferences prefs{run.home() + QStringLiteral("/preferences.json")};
    std::unique_ptr<MyDataManager> myData;
    std::unique_ptr<NavigatorManager> window;
    // Null until showScreen has run; not owned through this pointer.
    toolkit::Navigator *root = nullptr;
};

TEST_F(SignInAgainstStandin, FromTheLoginQuestionTheDemoMemberSignsIn)
{
    runTask(AuthManager::initialize());
    // True here means that the check completed, not that somebody is signed in: the next line
    // expects a signed-out user.
    ASSERT_TRUE(runTask(AuthManager::checkUserInfo(*myData)));
    ASSERT_TRUE(AuthManager::isSignOut());

    QWidget *screen = showScreen();
    AuthSignInService signIn{*myData};
    // Empty means the question is still open, while false would be an answer. Shared ownership
    // keeps the slot valid for the coroutine even if a failed assertion ends the test early.
    auto answered = std::make_shared<std::optional<bool>>();
    // The lambda captures nothing and takes the task and the slot as parameters, because
    // parameters are kept in the coroutine's frame, whereas captures would die with the temporary
    // lambda at the first suspension.
    toolkit::fireAndForget(
        [](QCoro::Task<bool> question, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
            const bool signedIn = co_await std::move(question);
            *out = signedIn;
        }(showLoginCheckDialog(screen, &signIn), answered),
        QStringLiteral("test"));
    time.advance(200);
    auto *question = onTop<TwobuttonDialog>();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->firstButton(), Qt::LeftButton); // "확인"
    time.advance(400);
    time.advance(400);
    auto *login = onTop<vav_auth::LoginPage>();
    ASSERT_NE(login, nullptr);

    QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("idField")), QStringLiteral("demo"));
    QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("pwdField")), QStringLiteral("demo1234"));
    QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("loginButton")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return answered->has_value(); }));
    EXPECT_EQ(*answered, true);

    // The application holds the member, signed in, and has stored the record.
    EXPECT_TRUE(AuthManager::isSignin());
    EXPECT_EQ(AuthManager::userID(), QStringLiteral("demo"));
    EXPECT_EQ(AuthManager::userNo(), 10001);
    EXPECT_EQ(AuthManager::dispName(), QStringLiteral("데모청취자"));
    // The match is on raw text, so it also relies on the record being written without blanks
    // around the colon.
    EXPECT_TRUE(prefs.getString(QStringLiteral("user")).value_or(QString()).contains(QStringLiteral("\"userID\":\"demo\"")));
    time.advance(400);
    // Only the first screen is left: both the question and the login page have been removed from
    // the navigator.
    EXPECT_EQ(root->routes().size(), 1);

    // The member's own lists came from the stand-in for member 10001, after the login.
    const auto listAfterLogin = [&] {
        const QByteArray &log = run.standin.output();
        // The second search starts at the login request, so an earlier list request does not
        // count. With the login at 500 and the only list request at 300, it yields -1, which is
        // not greater than 500.
        const qsizetype loggedIn = log.indexOf("[standin memberService] POST /UserInfo_06_Login2.asp");
        return loggedIn >= 0 && log.indexOf("/50/08/GetInfo_MyReply.asp?userNo=10001", loggedIn) > loggedIn;
    };
    EXPECT_TRUE(waitFor(listAfterLogin));
    EXPECT_FALSE(run.standin.output().contains("demo1234"));
}

TEST_F(SignInAgainstStandin, TheDemoMemberChangesTheNicknameFromTheAllMenu)
{
    runTask(AuthManager::initialize());
    ASSERT_TRUE(runTask(AuthManager::checkUserInfo(*myData)));
    runTask(AuthManager::signIn(runTask(vav_auth::VAVAuthUsecase::instance().login(QStringLiteral("demo"), QStringLiteral("demo1234"))), *myData));
    ASSERT_TRUE(AuthManager::isSignin());

    showScreen();
    const toolkit::AppContext context = window->appContext();
    toolkit::fireAndForget(root->push(new toolkit::PageRoute([context] { return new RouteAllMenu(context); })), QStringLiteral("test"));
    time.advance(400);
    auto *allMenu = onTop<RouteAllMenu>();
    ASSERT_NE(allMenu, nullptr);
    EXPECT_NE(allMenu->row(QStringLiteral("내 정보")), nullptr);
    const auto closeMessage = [&] {
        // On a timeout the placeholder text makes the caller's comparison fail readably instead of
        // dereferencing a null dialog.
        if (!waitFor([&] { return onTop<vav_auth::SimpleDialog>() != nullptr; }))
            return QStringLiteral("(no message)");
        time.advance(200);
        auto *dialog = onTop<vav_auth::SimpleDialog>();
        // Copied before the click, since the dialog may be gone once it has been closed.
        const QString message = dialog->message();
        QTest::mouseClick(dialog->button(true), Qt::LeftButton);
        time.advance(400);
        return message;
    };

    // The member data, filled in once the domestic check has answered.
    QTest::mouseClick(allMenu->row(QStringLiteral("내 정보")), Qt::LeftButton);
    time.advance(400);
    auto *page = onTop<vav_auth::ModifyPage>();
    ASSERT_NE(page, nullptr);
    auto *nickname = page->findChild<QLineEdit *>(QStringLiteral("dispNameField"));
    // Typing starts only after the stored name has arrived, otherwise a late fill could overwrite
    // the new one.
    ASSERT_TRUE(waitFor([&] { return nickname->text() == QStringLiteral("데모청취자"); }));
    time.advance(400);
    // With the old name selected, the first character typed replaces it instead of being added to
    // it.
    nickname->selectAll();
    // QTest::keyClicks reduces each character to Latin-1, which has no Hangul, so every syllable
    // is sent as the text of its own key event: three events for this name.
    for (const QChar ch : QStringLiteral("새별명"))
        QTest::sendKeyEvent(QTest::Click, nickname, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    EXPECT_EQ(closeMessage(), QStringLiteral("회원정보가 수정되었습니다."));

    // The stand-in keeps the change; the application holds and shows the re-read member.
    ASSERT_TRUE(waitFor([&] { return onTop<RouteAllMenu>() == allMenu; }));
    time.advance(400);
    EXPECT_EQ(AuthManager::dispName(), QStringLiteral("새별명"));
    EXPECT_TRUE(prefs.getString(QStringLiteral("user")).value_or(QString()).contains(QStringLiteral("\"dispName\":\"새별명\"")));
    // A second login reads the name from the server side, independently of what the application
    // holds.
    EXPECT_EQ(runTask(vav_auth::VAVAuthUsecase::instance().login(QStringLiteral("demo"), QStringLiteral("demo1234"))).dispName,
              QStringLiteral("새별명"));

    // From the member data the leave page opens.
    QTest::mouseClick(allMenu->row(QStringLiteral("내 정보")), Qt::LeftButton);
    time.advance(400);
    // This visit opens a new page, so the pointer is fetched again; the old one belonged to the
    // page already closed.
    page = onTop<vav_auth::ModifyPage>();
    ASSERT_NE(page, nullptr);
    // Waits for the page's own loading to finish, so that the click on the leave button does not
    // fall into the busy phase.
    ASSERT_TRUE(waitFor([&] { return !page->busyLayer()->isBusy(); }));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("leaveButton")), Qt::LeftButton);
    time.advance(400);
    EXPECT_NE(onTop<vav_auth::LeavePage>(), nullptr);
}

} // namespace
