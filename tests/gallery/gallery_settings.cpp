// The settings screens in the gallery, each as the window shows it over the stand-in: opened
// from the all-menu tab of the main screen, over that tab.
#include "tests/gallery/gallery_settings.h"

#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/models/model_cs_question.h"
#include "app/routes/route_all_menu.h"
#include "app/routes/route_all_menu_blocked_user.h"
#include "app/routes/route_desktop_all_menu_storage.h"
#include "app/routes/route_preferences.h"
#include "app/routes/route_regions.h"
#include "app/routes/route_tips_list.h"
#include "app/routes/route_tips_list_p.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "platform/media_engine/media_duration.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_main_tabs.h"
#include "tests/support/test_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace gallery {

namespace {

// Every recording lasts 1 h 2 min 3 s.
class FixedDurations final : public platform::IMediaDurationReader
{
public:
    QCoro::Task<std::optional<qint64>> durationOf(QString) override { co_return 3723000; }
};

// Every loading body of the page on top of the main screen's tabs has its answer (the
// stand-in answers in real time).
void waitAnswered(RouteMain *main)
{
    gallery::waitFor([&] {
        QWidget *page = topTabsPage(main);
        const QList<AsyncContent *> bodies = page ? page->findChildren<AsyncContent *>() : QList<AsyncContent *>();
        return std::none_of(bodies.begin(), bodies.end(), [](const AsyncContent *body) { return body->state() == LoadState::loading; });
    });
}

// The main screen on its all-menu tab, and the page the menu's row titled row opens over it,
// once answered (nullptr when row is empty: the menu itself).
template<typename Screen>
Screen *openFromAllMenu(GalleryAppShell &shell, RouteMain *&main, const QString &row, const QString &picture)
{
    main = showMainTab(shell, RouteMainController::kAllMenuTab);
    auto *menu = asScreen<RouteAllMenu>(topTabsPage(main));
    QPushButton *button = !menu ? nullptr : row.isEmpty() ? menu->changeButton()
                                                          : menu->row(row);
    Screen *page = openFromTab<Screen>(shell, main, button, picture);
    waitAnswered(main);
    return page;
}

} // namespace

void renderSettingsGallery(const QString &outDir)
{
    const QString screen = QStringLiteral("settings");
    {
        GalleryAppShell shell(outDir);
        RouteMain *main = nullptr;
        // The station's "변경".
        openFromAllMenu<RouteRegions>(shell, main, QString(), QStringLiteral("settings-regions"));
        shell.shoot(screen, QStringLiteral("regions"));
        // The version row shows the build number, as the application sets it at its start.
        const QString version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral(DOD_PRODUCT_VERSION));
        AuthManager::initializeDevice();
        // Held weakly: what a picture's checks do to the window may take a page away.
        const QPointer<RoutePreferences> preferences = openFromAllMenu<RoutePreferences>(shell, main, QStringLiteral("환경설정"), QStringLiteral("settings-preferences"));
        shell.shoot(screen, QStringLiteral("preferences"));
        // The sleep timer's times, from its row.
        if (auto *stopTime = preferences ? preferences->stopTimeRow() : nullptr) {
            QTest::mouseClick(stopTime, Qt::LeftButton, {}, stopTime->rect().center());
            shell.shootDialog(QStringLiteral("stopper_time"));
            // The reminder that the timer is off, when it comes.
            shell.root->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
            shell.settle(600);
        }
        QCoreApplication::setApplicationVersion(version);
        AuthManager::initializeDevice();
        const QPointer<RouteTipsList> tips = openFromAllMenu<RouteTipsList>(shell, main, QStringLiteral("이용팁"), QStringLiteral("settings-tips"));
        shell.shoot(screen, QStringLiteral("tips"));
        // The stand-in's first tip, with its picture, from its row.
        const QList<QPushButton *> rows = tips ? tips->rows() : QList<QPushButton *>();
        if (openFromTab<RouteOneTip>(shell, main, rows.value(0), QStringLiteral("settings-tip")))
            shell.shoot(screen, QStringLiteral("tip"));
    }
    {
        // The demo member's list, then none.
        GalleryAppShell shell(outDir);
        RouteMain *main = nullptr;
        AuthManager::setUserNo(10001);
        const QPointer<RouteAllMenuBlockedUser> blocked = openFromAllMenu<RouteAllMenuBlockedUser>(shell, main, QStringLiteral("차단 목록"), QStringLiteral("settings-blocked-full"));
        shell.shoot(screen, QStringLiteral("blocked-full"));
        if (blocked) {
            blocked->hideRow()->setExpanded(true);
            shell.settle(400);
            shell.shoot(screen, QStringLiteral("blocked-switch"));
        }
        AuthManager::setUserNo(424242);
        openFromAllMenu<RouteAllMenuBlockedUser>(shell, main, QStringLiteral("차단 목록"), QStringLiteral("settings-blocked-empty"));
        shell.shoot(screen, QStringLiteral("blocked-empty"));
        AuthManager::setUserNo(0);
    }
    {
        QTemporaryDir documents;
        FixedDurations durations;
        platform::installMediaDurationReader(&durations);
        DesktopFileManager::setDocumentsFolderForTesting(documents.path());
        GalleryAppShell shell(outDir);
        RouteMain *main = nullptr;
        openFromAllMenu<RouteDesktopAllMenuStorage>(shell, main, QStringLiteral("내 저장소"), QStringLiteral("settings-storage-empty"));
        shell.shoot(screen, QStringLiteral("storage-empty"));
        const QDir folder(shell.graph.root.desktopFileManager().savedRecordPath());
        for (const char *name : {"zeVU 서울_20261215093000.mp3", "riZU 부산_20261214180500.mp3", "VOVE7 대구_20261213070000.mp3"}) {
            QFile file(folder.filePath(QString::fromUtf8(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(100000, 'x'));
        }
        const QPointer<RouteDesktopAllMenuStorage> storage = openFromAllMenu<RouteDesktopAllMenuStorage>(shell, main, QStringLiteral("내 저장소"), QStringLiteral("settings-storage-full"));
        shell.shoot(screen, QStringLiteral("storage-full"));
        // A recording played in the instant player, from its title.
        if (auto *title = storage ? storage->findChild<QPushButton *>(QStringLiteral("recordTitle")) : nullptr) {
            title->click();
            // The player bar under it has no picture while a recording plays: its placeholder.
            shell.settle(600);
            shell.shoot(QStringLiteral("dialog"), QStringLiteral("instant_player"), gallery::Shows::placeholder);
            shell.root->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
            shell.settle(600);
        }
        DesktopFileManager::setDocumentsFolderForTesting(std::nullopt);
        platform::installMediaDurationReader(nullptr);
    }
}

} // namespace gallery
