// The settings screens in the gallery, each as the window shows it over the stand-in.
#include "tests/gallery/gallery_settings.h"

#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/models/model_cs_question.h"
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

template<typename Screen>
Screen *showAnswered(GalleryAppShell &shell)
{
    QWidget *page = shell.show([](const toolkit::AppContext &context) { return new Screen(context); });
    if (!page)
        return nullptr;
    // The stand-in answers in real time: wait until every loading body has its answer.
    gallery::waitFor([&] {
        const QList<AsyncContent *> bodies = page->findChildren<AsyncContent *>();
        return std::none_of(bodies.begin(), bodies.end(), [](const AsyncContent *body) { return body->state() == LoadState::loading; });
    });
    if (auto *shown = qobject_cast<Screen *>(page))
        return shown;
    return page->findChild<Screen *>();
}

} // namespace

void renderSettingsGallery(const QString &outDir)
{
    const QString screen = QStringLiteral("settings");
    {
        GalleryAppShell shell(outDir);
        showAnswered<RouteRegions>(shell);
        shell.shoot(screen, QStringLiteral("regions"));
        // The version row shows the build number, as the application sets it at its start.
        const QString version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral(DOD_PRODUCT_VERSION));
        AuthManager::initializeDevice();
        auto *preferences = showAnswered<RoutePreferences>(shell);
        shell.shoot(screen, QStringLiteral("preferences"));
        // The sleep timer's times, from its row.
        if (auto *stopTime = preferences ? preferences->findChild<QWidget *>(QStringLiteral("stopTimeRow")) : nullptr) {
            QTest::mouseClick(stopTime, Qt::LeftButton, {}, stopTime->rect().center());
            shell.shootDialog(QStringLiteral("stopper_time"));
            // The reminder that the timer is off, when it comes.
            shell.root->popUntil([](const toolkit::Route &route) { return route.isFirst(); });
            shell.settle(600);
        }
        QCoreApplication::setApplicationVersion(version);
        AuthManager::initializeDevice();
        auto *tips = showAnswered<RouteTipsList>(shell);
        shell.shoot(screen, QStringLiteral("tips"));
        // The stand-in's first tip, with its picture.
        const ModelCSQuestion tip = tips ? tips->tips().value(0) : ModelCSQuestion{};
        shell.show([tip](const toolkit::AppContext &) { return new RouteOneTip(tip); });
        shell.shoot(screen, QStringLiteral("tip"));
    }
    {
        // The demo member's list, then none.
        GalleryAppShell shell(outDir);
        AuthManager::setUserNo(10001);
        auto *blocked = showAnswered<RouteAllMenuBlockedUser>(shell);
        shell.shoot(screen, QStringLiteral("blocked-full"));
        if (blocked) {
            blocked->hideRow()->setExpanded(true);
            shell.settle(400);
            shell.shoot(screen, QStringLiteral("blocked-switch"));
        }
        AuthManager::setUserNo(424242);
        showAnswered<RouteAllMenuBlockedUser>(shell);
        shell.shoot(screen, QStringLiteral("blocked-empty"));
        AuthManager::setUserNo(0);
    }
    {
        QTemporaryDir documents;
        FixedDurations durations;
        platform::installMediaDurationReader(&durations);
        DesktopFileManager::setDocumentsFolderForTesting(documents.path());
        GalleryAppShell shell(outDir);
        showAnswered<RouteDesktopAllMenuStorage>(shell);
        shell.shoot(screen, QStringLiteral("storage-empty"));
        const QDir folder(shell.graph.root.desktopFileManager().savedRecordPath());
        for (const char *name : {"zeVU 서울_20261215093000.mp3", "riZU 부산_20261214180500.mp3", "VOVE7 대구_20261213070000.mp3"}) {
            QFile file(folder.filePath(QString::fromUtf8(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(100000, 'x'));
        }
        auto *storage = showAnswered<RouteDesktopAllMenuStorage>(shell);
        shell.shoot(screen, QStringLiteral("storage-full"));
        // A recording played in the instant player, from its title.
        if (auto *title = storage ? storage->findChild<QPushButton *>(QStringLiteral("recordTitle")) : nullptr) {
            title->click();
            shell.shootDialog(QStringLiteral("instant_player"));
        }
        DesktopFileManager::setDocumentsFolderForTesting(std::nullopt);
        platform::installMediaDurationReader(nullptr);
    }
}

} // namespace gallery
