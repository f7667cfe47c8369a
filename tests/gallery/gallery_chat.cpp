// The live chat in the gallery, on the main screen against the stand-in in this process, with
// the programme on air and a few lines of every kind.
#include "tests/gallery/gallery_chat.h"

#include "app/controllers/control_emoji_container_messenger.h"
#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/panel_board_controller.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/routes/route_desktop_visible_radio.h"
#include "app/routes/route_main.h"
#include "app/widgets/controls/control_emoji_container.h"
#include "app/widgets/controls/control_emoji_container_p.h"
#include "app/widgets/controls/control_floating_live_panel.h"
#include "app/widgets/controls/live_panel.h"
#include "app/widgets/panels/panel_board.h"
#include "app/widgets/panels/panel_board_p.h"
#include "app/widgets/panels/panel_board_preview.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_demo_member.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/gallery/gallery_settle.h"
#include "tests/gallery/gallery_state.h"
#include "toolkit/fire_and_forget.h"

#include <QPushButton>
#include <QTest>

namespace gallery {

namespace {

// A list view lays its rows out again a tenth of a second (in real time) after its height
// changed.
void layOutLists()
{
    testing_support::waitUntil([] { return false; }, 250);
}

// The chat of the programme on air for the demo member, who hides a listener: the board of
// the visible-radio page (channel 1 carries one all day) with the emoji picker, the member
// blocked from writing and the appeal sheet; then the slide chat of the on-air tab folded and
// pulled open.
void renderBoardPictures(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    const DemoMemberSignedIn member(shell);
    auto &graph = shell.graph;
    bool blocked = false;
    graph.standin.server(QStringLiteral("appData")).route(QStringLiteral("/50/04/Check_Me_Blocked.asp"), [&blocked](const fakes::RecordedRequest &) {
        return fakes::FakeReply::json(blocked ? QByteArray("{\"Result\":\"Blocked\"}") : QByteArray("{\"Result\":\"SUC\"}"));
    });
    graph.root.stationManager().setCurrentChannelIndex(1);
    testing_support::runTask(graph.root.programInfoDataManager().onStationChanged(1, 0, true));
    RouteMain *main = showMainScreen(shell);
    if (!main)
        return;
    // The lines the stand-in's chat gives, of every kind (a hidden listener's among them).
    const auto showLines = [&] {
        shell.settle(1000);
        layOutLists();
    };

    ProgramInfoDataManager &programs = graph.root.programInfoDataManager();
    toolkit::fireAndForget(programs.downloadLiveData(1, 0), QStringLiteral("gallery"));
    gallery::waitFor([&] { return programs.visibleRadio().has_value(); });
    shell.settle();
    auto *panel = qobject_cast<ControlFloatingLivePanel *>(main->floatingLivePanelArea());
    QWidget *icon = panel ? panel->icon(ControlFloatingLivePanel::visibleRadio) : nullptr;
    if (icon) {
        QTest::mouseClick(shell.manager.windowHandle(), Qt::LeftButton, {}, icon->mapTo(&shell.manager, icon->rect().center()));
        shell.settle();
    }
    auto *radio = main->findChild<RouteDesktopVisibleRadio *>();
    if (!waitForState(shell, QStringLiteral("chat-board"), QStringLiteral("the visible-radio page with its chat"), [radio] { return radio && radio->chatBoard(); }))
        return;
    showLines();
    shell.shoot(QStringLiteral("chat"), QStringLiteral("board"));

    PanelBoardController &board = radio->chatBoard()->state()->controller();
    auto *emoji = main->findChild<ControlEmojiContainer *>();
    board.emojiMessenger().selectEmoji(2, 7);
    board.emojiMessenger().openEmojiContainer();
    shell.settle(500);
    layOutLists();
    shell.shoot(QStringLiteral("chat"), QStringLiteral("emoji_still"));
    if (emoji)
        emoji->picker()->setTabIndex(1);
    shell.settle(500);
    shell.shoot(QStringLiteral("chat"), QStringLiteral("emoji_animated"));
    board.emojiMessenger().closeEmojiContainer();
    board.emojiMessenger().emojiSettingClear();

    blocked = true;
    testing_support::runTask(main->myBlockedInfoProvider().update(1, graph.onairPid()));
    shell.settle(500);
    shell.shoot(QStringLiteral("chat"), QStringLiteral("blocked"));

    if (auto *appeal = radio->chatBoard()->findChild<QPushButton *>(QStringLiteral("appealButton"))) {
        appeal->click();
        shell.settle(1000);
        shell.shoot(QStringLiteral("chat"), QStringLiteral("appeal"));
        shell.root->maybePop();
        shell.settle(1000);
    }
    blocked = false;
    testing_support::runTask(main->myBlockedInfoProvider().update(1, graph.onairPid()));
    radio->exitVisibleRadio();
    shell.settle(1000);

    // The slide chat at the bottom of the on-air tab: folded with its preview, then pulled open.
    showLines();
    shell.shoot(QStringLiteral("chat"), QStringLiteral("preview"));
    main->controlSlideChatController().panelController().open();
    shell.settle(1000);
    layOutLists();
    shell.shoot(QStringLiteral("chat"), QStringLiteral("slide_open"));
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

    // Pulled open by a tap on its preview, its lines come: the live icons step aside while it
    // is open.
    if (auto *preview = main->findChild<PanelBoardPreview *>())
        QTest::mouseClick(shell.manager.windowHandle(), Qt::LeftButton, {}, preview->mapTo(&shell.manager, preview->rect().center()));
    shell.settle(1000);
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
