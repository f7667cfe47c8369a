// The live chat in the gallery, on the main screen's services (virtual time, the fake
// server with the stand-in's answers) with a programme on air and a few lines of every kind.
#include "tests/gallery/gallery_chat.h"

#include "app/controllers/control_emoji_container_messenger.h"
#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/controller_route_main.h"
#include "app/controllers/panel_board_controller.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/program_time_info.h"
#include "app/managers/sign_in_service.h"
#include "app/models/model_blocked_user.h"
#include "app/models/model_program.h"
#include "app/routes/route_main.h"
#include "app/widgets/controls/control_emoji_container.h"
#include "app/widgets/controls/control_emoji_container_p.h"
#include "app/widgets/controls/control_slide_chat.h"
#include "app/widgets/dialogs/appeal_write_dialog.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "app/widgets/panels/panel_board.h"
#include "app/widgets/panels/panel_board_p.h"
#include "app/widgets/panels/panel_board_preview.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/support/screen_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gallery {

namespace {

class SignedIn : public SignInService
{
public:
    bool isSignin() const override { return true; }
    bool isSignOut() const override { return false; }
    QWidget *loginPage() override { return new QLabel; }
    QString resultOf(const QVariant &) const override { return {}; }
    QCoro::Task<void> signIn(QVariant) override { co_return; }
};

// The floating bottom panel as it stands on the on-air tab: floating, strip open.
class FloatingDock : public SlideChatDock
{
public:
    toolkit::ChangeNotifier changes;
    double dock = 0.0;
    toolkit::ChangeNotifier &notifier() override { return changes; }
    double innerChatPaddingSize() const override { return 170; }
    bool dockRequested() const override { return false; }
    bool isChatPanelClose() const override { return false; }
    double dockValue() const override { return dock; }
    void setDockValue(double value) override { dock = value; }
    void dockForward() override { dock = 1.0; }
    void dockReverse() override { dock = 0.0; }
};

QJsonObject talk(qint64 id, int userNo, const QString &name, const QString &text, int talkType = 0, int whisper = 0,
                 int emoClass = 0, int emoCode = 0)
{
    return QJsonObject{
        {QStringLiteral("talkID"), id},
        {QStringLiteral("userNo"), userNo},
        {QStringLiteral("userID"), QStringLiteral("member%1").arg(userNo)},
        {QStringLiteral("dispName"), name},
        {QStringLiteral("talkType"), talkType},
        {QStringLiteral("whisper"), whisper},
        {QStringLiteral("emoClass"), emoClass},
        {QStringLiteral("emoCode"), emoCode},
        {QStringLiteral("talkText"), text},
        {QStringLiteral("regTime"), QStringLiteral("%1:%2:00").arg(8 + id % 10).arg(id * 7 % 60, 2, 10, QLatin1Char('0'))},
    };
}

// The board with its kinds of lines on its own, the picker, the banner, the appeal sheet
// and the slide chat on a plain page.
void renderBoardPictures(const QString &outDir)
{
    const auto save = [&outDir](QWidget *window, const QString &name) {
        gallery::savePicture(window, QDir(outDir).filePath(QStringLiteral("chat-") + name + QStringLiteral(".png")));
    };
    testing_support::ScreenServices services(QDateTime(QDate(2026, 12, 14), QTime(9, 30)).toMSecsSinceEpoch());
    AuthManager::setUserNo(10001);
    AuthManager::setUserID(QStringLiteral("demo"));
    AuthManager::setDispName(QStringLiteral("데모"));
    bool blocked = false;
    services.env.server.route(QStringLiteral("/50/08/SetInfo_HideUser.asp"), fakes::FakeReply::json("{\"Result\":\"SUC\"}"));
    services.env.server.route(QStringLiteral("/50/04/Check_Me_Blocked.asp"), [&blocked](const fakes::RecordedRequest &) {
        return fakes::FakeReply::json(blocked ? QByteArray("{\"Result\":\"Blocked\"}") : QByteArray("{\"Result\":\"SUC\"}"));
    });

    ModelProgram program;
    program.pid = 2101;
    program.pName = QStringLiteral("아침의 노래");
    program.start = 900;
    program.end = 1100;
    program.noticeChat = QStringLiteral("서로를 배려하는 따뜻한 채팅 부탁드립니다. 광고와 욕설은 가려집니다.");
    auto &onair = services.context.get<OnairProgramProvider>();
    onair.checkUpdate(0, {ProgramTimeInfo::fromModelProgram(program)});
    ChatInfoManager &chat = services.context.get<ChatInfoManager>();
    chat.onOnairProgramChanged(0, program, 0);
    chat.disconnectChatServer();
    chat.onReceiveChatData(QJsonObject{
        {QStringLiteral("PID"), 2101},
        {QStringLiteral("Talk"),
         QJsonArray{talk(19, 2001, QStringLiteral("햇살"), QStringLiteral("오늘 선곡 정말 좋네요! 출근길이 즐거워요"), 2, 0, 2, 7),
                    talk(18, 10001, QStringLiteral("데모"), QStringLiteral("DJ님께만 드리는 비밀 이야기예요"), 0, 1),
                    talk(17, 2002, QStringLiteral("바람"), QStringLiteral("신청곡 부탁드려요~"), 0),
                    talk(16, 2003, QStringLiteral("가려진 청취자"), QStringLiteral("보이지 않는 글"), 0),
                    talk(15, 2004, QStringLiteral("별빛"), QString(), 1, 0, 1, 13),
                    talk(14, 2005, QStringLiteral("라디오키즈"),
                         QStringLiteral("긴 글은 여러 줄로 나뉘어 보입니다. 채팅 창의 너비를 넘어가는 글도 끝까지 읽을 수 있어요."), 0)}},
    });

    SignedIn signIn;
    FloatingDock dock;
    MyBlockedInfoProvider blockedInfo;
    ControlEmojiContainer *host = nullptr;
    std::unique_ptr<ControlSlideChatController> slideChat;
    toolkit::AppContext context = services.context;
    context.provide<SignInService>(&signIn).provide<MyBlockedInfoProvider>(&blockedInfo);

    PanelBoard *board = nullptr;
    toolkit::Navigator *window = services.show([&] {
        return new toolkit::PageRoute([&] {
            host = new ControlEmojiContainer;
            slideChat = std::make_unique<ControlSlideChatController>(host->messenger(), dock);
            context.provide<ControlEmojiContainerMessenger>(&host->messenger()).provide<ControlSlideChatController>(slideChat.get());
            board = new PanelBoard(context, false);
            host->setChild(board);
            return host;
        });
    });
    ModelBlockedUser hidden;
    hidden.hideUserNo = 2003;
    hidden.hideProtoVer = 2;
    hidden.hideDispName = QStringLiteral("가려진 청취자");
    try {
        testing_support::runTask(services.context.get<MyDataManager>().addBlockedUser(hidden));
    } catch (const std::exception &) {
        // Without the server's answer the line shows unmarked.
    }
    services.settle(1000);
    save(window, QStringLiteral("board"));

    host->messenger().selectEmoji(2, 7);
    host->messenger().openEmojiContainer();
    services.settle(500);
    save(window, QStringLiteral("emoji_still"));
    host->picker()->setTabIndex(1);
    services.settle(500);
    save(window, QStringLiteral("emoji_animated"));
    host->messenger().closeEmojiContainer();
    host->messenger().emojiSettingClear();

    blocked = true;
    testing_support::runTask(blockedInfo.update(0, 2101));
    services.settle(500);
    save(window, QStringLiteral("blocked"));

    static ScreenDialogs dialogs;
    toolkit::fireAndForget(showAppealWriteDialog(board, 0, 2101, &signIn, dialogs), QStringLiteral("gallery"));
    services.settle(1000);
    save(window, QStringLiteral("appeal"));
    window->pop();
    services.settle(1000);

    // The slide chat collapsed at the bottom of the on-air tab: the preview card. The first
    // window (and the messenger of its host) goes with the next show.
    blocked = false;
    ControlEmojiContainerMessenger slideEmoji;
    auto slideChatOfPreview = std::make_unique<ControlSlideChatController>(slideEmoji, dock);
    context.provide<ControlEmojiContainerMessenger>(&slideEmoji).provide<ControlSlideChatController>(slideChatOfPreview.get());
    toolkit::Navigator *slideWindow = services.show([&] {
        return new toolkit::PageRoute([&] {
            auto *page = new QWidget;
            page->setAutoFillBackground(true);
            QPalette palette = page->palette();
            palette.setColor(QPalette::Window, QColor::fromRgb(0xEEEEEE));
            page->setPalette(palette);
            auto *column = new QVBoxLayout(page);
            column->setContentsMargins(10, 0, 10, 180);
            column->addStretch(1);
            auto *slot = new ControlSlideChat(context);
            slot->setFixedHeight(120);
            column->addWidget(slot);
            return page;
        });
    });
    services.settle(1000);
    save(slideWindow, QStringLiteral("preview"));
    slideChatOfPreview->panelController().open();
    services.settle(1000);
    save(slideWindow, QStringLiteral("slide_open"));
    services.window.reset();
}

// The slide chat in its slot of the floating bottom panel on the on-air tab, for the demo
// member: collapsed with the preview, open, with the emoji picker and with the mode sheet.
void renderChatInItsSlot(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    // The stand-in's chat follows the virtual time: its lines are those of the programme on air.
    const DemoMemberSignedIn member(shell);
    RouteMain *main = showMainScreen(shell);
    if (!main)
        return;
    // After the intro, the chat for a while: one more line.
    for (int second = 0; second < 16; ++second)
        shell.settle(1000);
    shell.shoot(QStringLiteral("chat"), QStringLiteral("slot_preview"));

    main->controlSlideChatController().panelController().open();
    shell.settle(1000);
    // A list view lays its rows out again a tenth of a second (in real time) after its height
    // changed.
    const auto layOutLists = [] { testing_support::waitUntil([] { return false; }, 250); };
    layOutLists();
    shell.shoot(QStringLiteral("chat"), QStringLiteral("slot_open"));

    auto *board = main->findChild<PanelBoardState *>();
    if (!board)
        return;
    board->controller().emojiMessenger().selectEmoji(1, 5);
    board->controller().emojiMessenger().openEmojiContainer();
    shell.settle(600);
    layOutLists();
    shell.shoot(QStringLiteral("chat"), QStringLiteral("slot_emoji"));
    board->controller().emojiMessenger().closeEmojiContainer();
    board->controller().emojiMessenger().emojiSettingClear();
    shell.settle();

    toolkit::fireAndForget(board->controller().onClickMode(QPointer<QWidget>(board->inputRow())), QStringLiteral("gallery"));
    shell.settle(1000);
    layOutLists();
    shell.shoot(QStringLiteral("chat"), QStringLiteral("slot_mode"));
}

} // namespace

void renderChatGallery(const QString &outDir)
{
    renderBoardPictures(outDir);
    renderChatInItsSlot(outDir);
}

} // namespace gallery
