// The gallery: every built screen in its main states, rendered offscreen at the window's
// size with the application font into one folder (by default "gallery" beside this
// program), for people to look at. It fails when a screen renders nothing or an image is
// empty, when a picture did not come to the state it means to show, or when a picture shows
// a control that a listener cannot reach. At its end it writes index.html beside the
// pictures, for a reviewer to open. A screen joins by one line in kScreens.
#include "app/utils/logger.h"
#include "toolkit/app_context.h"
#include "toolkit/log_sink.h"
#include "tests/gallery/gallery_account.h"
#include "tests/gallery/gallery_app_screens.h"
#include "tests/gallery/gallery_boards.h"
#include "tests/gallery/gallery_chat.h"
#include "tests/gallery/gallery_chrome.h"
#include "tests/gallery/gallery_cs.h"
#include "tests/gallery/gallery_index.h"
#include "tests/gallery/gallery_kit.h"
#include "tests/gallery/gallery_live.h"
#include "tests/gallery/gallery_my.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_onair.h"
#include "tests/gallery/gallery_player_bar.h"
#include "tests/gallery/gallery_podcast.h"
#include "tests/gallery/gallery_podcasts.h"
#include "tests/gallery/gallery_replies.h"
#include "tests/gallery/gallery_settings.h"
#include "tests/gallery/gallery_tiles.h"
#include "tests/gallery/gallery_program_home.h"
#include "tests/gallery/gallery_schedule.h"
#include "tests/gallery/gallery_settle.h"
#include "tests/gallery/gallery_state.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QTextStream>

namespace {

struct Screen
{
    const char *name;
    void (*render)(const QString &outDir);
};

const Screen kScreens[] = {
    {"main screen", renderMainScreenGallery},
    {"on-air screen", renderOnairGallery},
    {"dialogs", renderDialogGallery},
    {"start screens", renderStartScreenGallery},
    {"account", renderAccountGallery},
    {"player bar", gallery::renderPlayerBarGallery},
    {"chat", gallery::renderChatGallery},
    {"podcast", gallery::renderPodcastGallery},
    {"window chrome", gallery::renderChromeGallery},
    {"live panel", gallery::renderLiveGallery},
    {"list kit", gallery::renderKitGallery},
    {"replies", gallery::renderRepliesGallery},
    {"settings", gallery::renderSettingsGallery},
    {"programme home", gallery::renderProgramHomeGallery},
    {"podcast lists", gallery::renderPodcastListsGallery},
    {"programme schedule", gallery::renderScheduleGallery},
    {"programme boards", gallery::renderBoardsGallery},
    {"customer service", gallery::renderCsGallery},
    {"list tiles", gallery::renderTilesGallery},
    {"my page", gallery::renderMyGallery},
};

// Something was drawn: the image loads and is not one flat colour.
bool drawn(const QString &path)
{
    const QImage image(path);
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK KR")));
    Logger::installToolkitSink();
    gallery::installCountingAnimationTicker();
    // Every screen here is built on contexts made by the root's providers, as in the
    // application: a screen that asks for a service they do not provide is a wiring fault,
    // which the lookup reports through the toolkit's log.
    QStringList missingServices;
    toolkit::setLogSink([forward = toolkit::logSink(), &missingServices](toolkit::LogLevel level, const QString &tag,
                                                                         const QString &message) {
        if (tag == QLatin1String("AppContext"))
            missingServices.append(message);
        forward(level, tag, message);
    });

    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
    QDir dir(outDir);
    dir.mkpath(QStringLiteral("."));
    for (const QString &old : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
        dir.remove(old);

    QTextStream out(stdout);
    int failures = 0;
    for (const Screen &screen : kScreens) {
        const QStringList before = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
        try {
            screen.render(outDir);
        } catch (const toolkit::MissingServiceError &e) {
            out << "gallery: " << screen.name << " stopped: " << e.what() << Qt::endl;
            ++failures;
        }
        const QStringList after = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
        if (after.size() <= before.size()) {
            out << "gallery: " << screen.name << " rendered nothing" << Qt::endl;
            ++failures;
        }
    }
    for (const QString &file : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const bool ok = drawn(dir.filePath(file));
        out << (ok ? "rendered " : "EMPTY ") << dir.filePath(file) << Qt::endl;
        failures += ok ? 0 : 1;
    }
    for (const QString &finding : gallery::unsettledFindings()) {
        out << "UNSETTLED " << finding << Qt::endl;
        ++failures;
    }
    for (const QString &missing : gallery::missingStates()) {
        out << "NOT SHOWN " << missing << Qt::endl;
        ++failures;
    }
    for (const QString &missing : std::as_const(missingServices)) {
        out << "MISSING SERVICE " << missing << Qt::endl;
        ++failures;
    }
    for (const QString &finding : gallery::unreachableFindings()) {
        out << "UNREACHABLE " << finding << Qt::endl;
        ++failures;
    }
    // In the order they were taken; a picture saved some other way comes last.
    QStringList pictures = gallery::savedPictures();
    for (const QString &file : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        if (!pictures.contains(file))
            pictures.append(file);
    }
    if (gallery::writeIndex(outDir, pictures)) {
        out << "index " << dir.filePath(QStringLiteral("index.html")) << Qt::endl;
    } else {
        out << "gallery: index.html could not be written" << Qt::endl;
        ++failures;
    }
    out << (failures == 0 ? "gallery: passed" : "gallery: failed") << Qt::endl;
    return failures == 0 ? 0 : 1;
}
