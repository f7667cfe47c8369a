// The live icons, the poll and the visible radio in the gallery, on the main screen against
// the stand-in's data (channel 1 carries a visible radio, a poll and a new notice all day).
#include "tests/gallery/gallery_live.h"

#include "app/controllers/controller_route_main.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/routes/route_desktop_visible_radio.h"
#include "app/routes/route_main.h"
#include "app/widgets/controls/control_floating_live_panel.h"
#include "app/widgets/controls/live_panel.h"
#include "app/widgets/dialogs/live_poll_dialog.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/support/fake_media_engine.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

namespace gallery {

namespace {

// A frame of the studio's video for the fake engine: the stand-in's moving colours.
QImage studioFrame()
{
    QImage frame(640, 360, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient colours(0, 0, 640, 360);
    colours.setColorAt(0, QColor(0xE6, 0x2E, 0x3D));
    colours.setColorAt(0.55, QColor(0x00, 0x5B, 0xAA));
    colours.setColorAt(1, QColor(0x5B, 0x2A, 0x86));
    painter.fillRect(frame.rect(), colours);
    return frame;
}

void clickThroughWindow(GalleryAppShell &shell, QWidget *widget)
{
    if (!widget)
        return;
    QTest::mouseClick(shell.manager.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&shell.manager, widget->rect().center()));
    shell.settle();
}

// The main screen on the second channel's on-air tab with the live panel's three icons
// (visible radio, poll, notice) over the chat.
RouteMain *showLivePanel(GalleryAppShell &shell)
{
    auto &graph = shell.graph;
    graph.root.stationManager().setCurrentChannelIndex(1);
    testing_support::runTask(graph.root.programInfoDataManager().onStationChanged(1, 0, true));
    shell.graph.env.prefs.setBool(QStringLiteral("guide_shown"), true);
    auto *main = qobject_cast<RouteMain *>(shell.show([](const toolkit::AppContext &context) { return new RouteMain(context); }));
    if (!main)
        return nullptr;
    shell.settle(RouteMainController::kIntroDelayMs + RouteMainController::kIntroMs + 400);
    ProgramInfoDataManager &programs = graph.root.programInfoDataManager();
    toolkit::fireAndForget(programs.downloadLiveData(1, 0), QStringLiteral("gallery"));
    gallery::waitFor([&] { return programs.visibleRadio() && programs.poll() && programs.newNotice(); });
    return main;
}

} // namespace

void renderLiveGallery(const QString &outDir)
{
    // The live panel's three icons beside the chat.
    GalleryAppShell shell(outDir);
    RouteMain *main = showLivePanel(shell);
    if (!main)
        return;
    shell.shoot(QStringLiteral("live"), QStringLiteral("panel"));

    auto *panel = qobject_cast<ControlFloatingLivePanel *>(main->floatingLivePanelArea());
    if (!panel)
        return;
    AuthManager::setUserNo(10001);
    clickThroughWindow(shell, panel->icon(ControlFloatingLivePanel::poll));
    gallery::waitFor([&] {
        auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
        auto *dialog = route ? qobject_cast<LivePollDialog *>(route->content()) : nullptr;
        return dialog && dialog->countPoll().has_value();
    });
    auto *route = qobject_cast<toolkit::ModalRoute *>(shell.root->currentRoute());
    auto *dialog = route ? qobject_cast<LivePollDialog *>(route->content()) : nullptr;
    if (dialog) {
        if (auto *option = dialog->findChild<QRadioButton *>(QStringLiteral("pollOption2")))
            option->click();
        shell.shoot(QStringLiteral("live"), QStringLiteral("pollVoting"));
        dialog->findChild<QAbstractButton *>(QStringLiteral("pollVoteButton"))->click();
        gallery::waitFor([&] { return !dialog->isVotingView() && dialog->resultCounts() != LivePollDialog::Counts::loading; });
        shell.shoot(QStringLiteral("live"), QStringLiteral("pollResult"));
        shell.root->pop();
        shell.settle();
    }
    AuthManager::setUserNo(0);

    clickThroughWindow(shell, panel->icon(ControlFloatingLivePanel::visibleRadio));
    shell.settle();
    // The double-click sweep's clicks on the picture may leave the page already.
    if (QPointer<RouteDesktopVisibleRadio> radio = main->findChild<RouteDesktopVisibleRadio *>()) {
        if (auto *video = qobject_cast<fakes::FakeMediaPlayer *>(radio->player()))
            video->setFrame(studioFrame());
        shell.settle(500);
        shell.shoot(QStringLiteral("live"), QStringLiteral("visibleRadio"));
        if (radio)
            radio->exitVisibleRadio();
        shell.settle();
    }
}

} // namespace gallery
