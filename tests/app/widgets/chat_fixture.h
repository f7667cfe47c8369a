/*
 * Sets up what a chat screen needs to run in a test: a signed-in member, a programme on air, a
 * fake server with its paths and reply builders, and the services a widget looks up through one
 * context. Setup signs in first, then puts the programme on air, makes the chat manager and
 * provides them all. A test then shows its widget, moves virtual time with settle(), lets server
 * answers in with waitFor(), and reads or taps the dialog on top. Teardown removes the window
 * before the chat manager and both before the base fixture.
 */
#pragma once

#include "app/controllers/control_emoji_container_messenger.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth_sign_in.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_podcast.h"
#include "app/managers/manager_socket.h"
#include "app/managers/manager_station.h"
#include "app/managers/program_time_info.h"
#include "app/models/model_program.h"
#include "app/routes/screen_page_factory.h"
#include "app/services/post_read_back.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "tests/app/managers/personal_data_fixture.h"
#include "tests/support/page_window.h"
#include "tests/support/test_helpers.h"
#include "toolkit/app_context.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace chat_testing {

// inline gives all test files that include this header one shared object for each path, where a
// plain const would give each file its own copy.
inline const QString kWriteChat = QStringLiteral("/50/04/Write_Chat.asp");
inline const QString kWriteNotify = QStringLiteral("/50/04/Write_Notify.asp");
inline const QString kWriteAppeal = QStringLiteral("/50/04/Write_Appeal.asp");
inline const QString kCheckBlocked = QStringLiteral("/50/04/Check_Me_Blocked.asp");
inline const QString kScreenAccess = QStringLiteral("/50/99/Data_AppAct_ScreenAccess.asp");
inline const QString kAttend = QStringLiteral("/50/05/SetInfo_Attend.asp");
inline const QString kSubscribeProgram = QStringLiteral("/50/05/SetInfo_Subscribe_Prog.asp");
inline const QString kPodcastItemReplies = QStringLiteral("/50/03/GetInfo_Podcast_Item_Reply.asp");
inline const QString kHideUser = QStringLiteral("/50/08/SetInfo_HideUser.asp");
inline const QString kUnhideUser = QStringLiteral("/50/08/DelInfo_HideUser.asp");
constexpr int kOnair = 2101;
constexpr int kMe = 10001;

// The name and the text are derived from the numbers, so a test can recognise a line: talk(5)
// reads "줄 5" and comes from "청취자2003". A talkType of 1 carries an empty text instead.
inline QJsonObject talk(qint64 id, int userNo = 2003, int talkType = 0, int whisper = 0, int emoClass = 0, int emoCode = 0)
{
    return QJsonObject{
        {QStringLiteral("talkID"), id},
        {QStringLiteral("userNo"), userNo},
        {QStringLiteral("userID"), QStringLiteral("user%1").arg(userNo)},
        {QStringLiteral("dispName"), QStringLiteral("청취자%1").arg(userNo)},
        {QStringLiteral("talkType"), talkType},
        {QStringLiteral("whisper"), whisper},
        {QStringLiteral("emoClass"), emoClass},
        {QStringLiteral("emoCode"), emoCode},
        {QStringLiteral("talkText"), talkType == 1 ? QString() : QStringLiteral("줄 %1").arg(id)},
        {QStringLiteral("regTime"), QStringLiteral("13:05:22")},
    };
}

// Lines keep the order given, with no sorting by talkID; without lines Talk is an empty array, not
// a missing one.
inline QJsonObject reply(const QList<QJsonObject> &lines, int pid = kOnair)
{
    QJsonArray list;
    for (const QJsonObject &line : lines)
        list.append(line);
    return QJsonObject{{QStringLiteral("PID"), pid}, {QStringLiteral("Talk"), list}};
}

// For "SUC" the body is {"Result":"SUC"}, and with nested set {"Result":{"Result":"SUC"}}.
inline QByteArray resultBody(const QString &result, bool nested = false)
{
    const QJsonObject inner{{QStringLiteral("Result"), result}};
    const QJsonObject body = nested ? QJsonObject{{QStringLiteral("Result"), inner}} : inner;
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// A request's parameter, from its query or its form body.
inline QString param(const fakes::RecordedRequest &request, const QString &name)
{
    // The query wins when both hold the name. An empty value there counts as missing, so the form
    // body is looked at next.
    const QString inQuery = request.queryValue(name);
    return inQuery.isEmpty() ? personal_data_testing::formValue(request, name) : inQuery;
}

// The chat's services on the fake server with the stand-in's data, the demo member signed
// in, the programme kOnair on air on channel 0, and a root navigator whose first page holds
// what show() puts there.
class ChatTest : public personal_data_testing::PersonalDataTest
{
public:
    void SetUp() override
    {
        PersonalDataTest::SetUp();
        // The order matters: the sign-in preference is written before AuthManager initialises, and
        // the member's number, id and name are set after it, so that initialising cannot replace
        // them.
        signIn(true);
        testing_support::runTask(AuthManager::initialize());
        AuthManager::setUserNo(kMe);
        AuthManager::setUserID(QStringLiteral("demo"));
        AuthManager::setDispName(QStringLiteral("데모"));
        AppManager::setAppRunningState(AppRunningState::normal);
        // Static state that outlives the fixture, and the teardown below does not put it back, so
        // it is set for each test.
        AppManager::webOnlyChat = true;

        ModelProgram onairProgram;
        onairProgram.pid = kOnair;
        onairProgram.pName = QStringLiteral("아침의 노래");
        onairProgram.start = 900;
        onairProgram.end = 1100;
        onairProgram.noticeChat = QStringLiteral("즐거운 채팅 부탁드립니다.");
        // The on-air provider learns of the programme before the chat manager is made and told of
        // the same one, so both agree about channel 0.
        onair.checkUpdate(0, {ProgramTimeInfo::fromModelProgram(onairProgram)});
        chat = std::make_unique<ChatInfoManager>(
            polling, sockets, [] { return true; }, myData, settings);
        chat->onOnairProgramChanged(0, onairProgram, 0);
        // Comes after the programme change, so that a connection the change may have started does
        // not run on into the test.
        chat->disconnectChatServer();
        // The context is given plain pointers to objects the fixture owns. The one to the chat
        // manager is dead once TearDown has reset it, so no widget may look it up after that.
        context.provide<ChatInfoManager>(chat.get())
            .provide<ControlEmojiContainerMessenger>(&emoji)
            .provide<MyBlockedInfoProvider>(&blocked)
            .provide<StationManager>(&stations)
            .provide<OnairProgramProvider>(&onair)
            .provide<MyDataManager>(&myData)
            .provide<PodcastManager>(&podcastService)
            .provide<AppSettingManager>(&settings)
            .provide<SignInService>(&account)
            .provide<ScreenPages>(&screenPages)
            .provide<DialogPresenter>(&dialogs)
            .provide<RoziziTheme>(&theme);
    }
    void TearDown() override
    {
        // Widgets go first, as they may still use the chat manager through the context; the
        // manager goes next, while the services it was built with are still there.
        window.reset();
        chat.reset();
        PersonalDataTest::TearDown();
    }

    // Stored the other way round: signed in means signOut is false.
    void signIn(bool signedIn) { prefs->setBool(QStringLiteral("signOut"), !signedIn); }
    void setBlocked(bool isBlocked)
    {
        // Changes only the server's answer from here on. The blocked provider keeps its state
        // until a test makes it ask again.
        server.route(kCheckBlocked, fakes::FakeReply::json(resultBody(isBlocked ? QStringLiteral("Blocked") : QStringLiteral("SUC"))));
    }

    // Shows what build makes as the root navigator's first page, in a window of the
    // application's size.
    template<typename W>
    W *show(std::function<W *()> build)
    {
        W *made = testing_support::showAsFirstPage<W>(window, std::move(build));
        settle();
        return made;
    }

    // Moves virtual time, which waitFor leaves standing: timers and animations need this call,
    // answers of the server need waitFor.
    void settle(qint64 ms = 400) { time.advance(ms); }
    // A post read back and not found there looks once more PostReadBack::kSecondLookMs later:
    // once the answer of its first look is read, that much time passes.
    void lookAgain()
    {
        EXPECT_TRUE(testing_support::waitForAnswers([this] { time.advance(0); }));
        settle(PostReadBack::kSecondLookMs);
    }
    // Lets real events (the fake server's answers) run until pred holds; time stands still.
    bool waitFor(const std::function<bool()> &pred)
    {
        return testing_support::waitUntil([&] {
            // Advancing by 0 runs what is already due without moving the clock, so work queued by
            // an answer is done before pred looks.
            time.advance(0);
            return pred();
        });
    }

    // The dialog (or sheet) on top of the root navigator, as T.
    template<typename T = QWidget>
    T *dialog() const
    {
        // Null when there is no window, when the top route is not modal, or when its content is
        // not a T, so it also serves to check that no such dialog is open.
        auto *route = window ? qobject_cast<toolkit::ModalRoute *>(window->currentRoute()) : nullptr;
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }
    // The message of the dialog on top: the text of its labels.
    QString dialogText() const
    {
        QWidget *shown = dialog();
        if (!shown)
            return {};
        QStringList texts;
        // Labels count whether visible or not. The bar put between them keeps a fragment from
        // matching across the end of one label and the start of the next.
        for (const QLabel *label : shown->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
        return texts.join(QLatin1Char('|'));
    }
    // Waits for a dialog whose text holds fragment; answers whether it came.
    bool waitForDialog(const QString &fragment)
    {
        // Without a dialog the text is empty, so an empty fragment would match at once; pass a
        // real part of the message.
        return waitFor([&] { return dialogText().contains(fragment); });
    }
    // Taps the dialog's button with text (settling after).
    bool tapDialogButton(const QString &text)
    {
        settle(200);
        QWidget *shown = dialog();
        if (!shown)
            return false;
        for (QPushButton *button : shown->findChildren<QPushButton *>()) {
            // A button may show its text through a child label and have none itself, so both are
            // compared. The whole text has to match, unlike in waitForDialog, and the first
            // matching button is tapped.
            const QLabel *label = button->findChild<QLabel *>();
            if (button->text() == text || (label && label->text() == text)) {
                QTest::mouseClick(button, Qt::LeftButton);
                settle();
                return true;
            }
        }
        return false;
    }
    void tapBarrier()
    {
        // A barrier still rising takes no dismissal: the dialog stands first.
        settle(300);
        // Needs a window, unlike dialog(), which copes without one. A top route that is not modal
        // gets no tap.
        auto *route = qobject_cast<toolkit::ModalRoute *>(window->currentRoute());
        if (route)
            QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
        settle();
    }

    // Members are destroyed in reverse order, so a service that others are built with stands
    // before them, as myData does before podcastService and account.
    CacheDataApiManager polling;
    SocketManager sockets;
    MyDataManager myData;
    PodcastManager podcastService{myData};
    AppSettingManager settings;
    StationManager stations;
    OnairProgramProvider onair{{}};
    MyBlockedInfoProvider blocked;
    ControlEmojiContainerMessenger emoji;
    ScreenPageFactory screenPages;
    ScreenDialogs dialogs;
    RoziziTheme theme{RoziziThemeData::toolkitDefault()};
    AuthSignInService account{myData}; // signed in or out by signIn()
    // A pointer, because it can be made only after the sign-in in SetUp and has to go before the
    // base fixture is torn down.
    std::unique_ptr<ChatInfoManager> chat;
    toolkit::AppContext context;
    std::unique_ptr<toolkit::Navigator> window;
};

} // namespace chat_testing
