// The gallery: every built screen in its main states, rendered offscreen at the window's
// size with the application's look, for people to look at. It runs in parts (groups of
// screens), each in every variant (gallery_variant.h: the window's two sizes at pixel ratios
// 1 and 2), one ctest test each, which run in parallel; a part draws into a new folder beside
// its last run's and puts it in place of that one at its end, then rewrites index.html over
// every part in place, so that a run that is stopped leaves the last complete pictures. It
// fails when a screen renders nothing or an image is empty, when a picture did not come to
// the state it means to show, when a picture shows a control that a listener cannot reach or
// a fault of layout that the picture checks find, or when a picture has no line saying what
// it shows, or when the screen it is drawn on gives another window than its variant's. A
// failed part's pictures still replace the last run's, and the index marks the part failed
// with what its checks found. A screen joins by one line in kScreens.
// Usage: gallery OUT_DIR [PART[@VARIANT]]  (PART alone: 432 x 768 at ratio 1; every part in
// every variant without PART, each variant but the first in a process of its own)
#include "app/main/app_look.h"
#include "testkit/wait.h"
#include "tests/gallery/gallery_account.h"
#include "tests/gallery/gallery_app_screens.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_boards.h"
#include "tests/gallery/gallery_captions.h"
#include "tests/gallery/gallery_chat.h"
#include "tests/gallery/gallery_chrome.h"
#include "tests/gallery/gallery_cs.h"
#include "tests/gallery/gallery_index.h"
#include "tests/gallery/gallery_kit.h"
#include "tests/gallery/gallery_live.h"
#include "tests/gallery/gallery_my.h"
#include "tests/gallery/gallery_onair.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_player_bar.h"
#include "tests/gallery/gallery_podcast.h"
#include "tests/gallery/gallery_podcasts.h"
#include "tests/gallery/gallery_program_home.h"
#include "tests/gallery/gallery_replies.h"
#include "tests/gallery/gallery_schedule.h"
#include "tests/gallery/gallery_settings.h"
#include "tests/gallery/gallery_settle.h"
#include "tests/gallery/gallery_state.h"
#include "tests/gallery/gallery_tiles.h"
#include "tests/gallery/gallery_variant.h"
#include "toolkit/app_context.h"
#include "toolkit/log_sink.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTextStream>

namespace {

struct Screen
{
    const char *part;
    const char *name;
    void (*render)(const QString &outDir);
};

// In the order of the index.
const Screen kScreens[] = {
    {"start", "start screens", renderStartScreenGallery},
    {"start", "main screen", renderMainScreenGallery},
    {"start", "window chrome", gallery::renderChromeGallery},
    {"start", "dialogs", renderDialogGallery},
    {"onair", "on-air screen", renderOnairGallery},
    {"onair", "player bar", gallery::renderPlayerBarGallery},
    {"onair", "live panel", gallery::renderLiveGallery},
    {"chat", "chat", gallery::renderChatGallery},
    {"chat", "podcast", gallery::renderPodcastGallery},
    {"account", "account", renderAccountGallery},
    {"account", "settings", gallery::renderSettingsGallery},
    {"account", "customer service", gallery::renderCsGallery},
    {"my", "my page", gallery::renderMyGallery},
    {"programme", "programme home", gallery::renderProgramHomeGallery},
    {"programme", "programme schedule", gallery::renderScheduleGallery},
    {"boards", "programme boards", gallery::renderBoardsGallery},
    {"boards", "replies", gallery::renderRepliesGallery},
    {"lists", "list kit", gallery::renderKitGallery},
    {"lists", "podcast lists", gallery::renderPodcastListsGallery},
    {"lists", "list tiles", gallery::renderTilesGallery},
};

QStringList partNames()
{
    QStringList parts;
    for (const Screen &screen : kScreens) {
        if (!parts.contains(QLatin1String(screen.part)))
            parts.append(QLatin1String(screen.part));
    }
    return parts;
}

// The commit the sources are at, "-dirty" when they were changed since.
QString sourceCommit()
{
    QProcess git;
    git.start(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(DOD_SOURCE_DIR), QStringLiteral("describe"), QStringLiteral("--always"),
                                      QStringLiteral("--dirty"), QStringLiteral("--abbrev=12")});
    if (!git.waitForFinished(testing_support::scaledLimitMs(10000)) || git.exitStatus() != QProcess::NormalExit || git.exitCode() != 0)
        return QStringLiteral("unknown");
    return QString::fromUtf8(git.readAllStandardOutput()).trimmed();
}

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

// Every part in every variant, as their folders are named ("onair@360x640@2x"), in the
// order of the index.
QStringList folderNames(const QStringList &parts)
{
    QStringList folders;
    for (const QString &part : parts) {
        for (const gallery::Variant &variant : gallery::variants())
            folders.append(part + QLatin1String(variant.suffix));
    }
    return folders;
}

// What differs between the window the program's screen gives and its variant's, empty when
// nothing does.
QString screenMismatch(const gallery::Variant &variant, qreal ratio)
{
    const QSize window = GalleryAppShell::windowSizeOnScreen();
    if (window == variant.window && qFuzzyCompare(ratio, variant.ratio))
        return {};
    return QStringLiteral("the screen gives a %1 x %2 window at ratio %3, not the variant's %4 (QT_QPA_PLATFORM=%5)")
        .arg(window.width())
        .arg(window.height())
        .arg(ratio)
        .arg(gallery::variantLabel(variant), qEnvironmentVariable("QT_QPA_PLATFORM"));
}

// Draws one part in the program's variant into a new folder and puts it in place; answers
// the number of failures.
int runPart(const QString &part, const QString &outDir, const QStringList &parts, QStringList &missingServices, QTextStream &out)
{
    QDir(outDir).mkpath(QStringLiteral("."));
    const QString folder = part + QLatin1String(gallery::currentVariant().suffix);
    // What a stopped run of this part left behind.
    const QString stagingPrefix = QLatin1Char('.') + folder + QStringLiteral(".new-");
    for (const QString &stale : QDir(outDir).entryList({stagingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden))
        QDir(QDir(outDir).filePath(stale)).removeRecursively();
    const QString staging = QDir(outDir).filePath(stagingPrefix + QString::number(QCoreApplication::applicationPid()));
    QDir dir(staging);
    dir.mkpath(QStringLiteral("."));

    gallery::IndexPart record{folder, sourceCommit(), QDateTime::currentDateTimeUtc().toString(Qt::ISODate), {}, {}};
    // Every failure is said on the output and kept for the index, which marks the part.
    const auto fail = [&](const QString &line) {
        out << line << Qt::endl;
        record.failures.append(line);
    };
    if (const QString mismatch = screenMismatch(gallery::currentVariant(), qApp->devicePixelRatio()); !mismatch.isEmpty())
        fail(QStringLiteral("gallery: ") + folder + QStringLiteral(": ") + mismatch);
    const qsizetype savedBefore = gallery::savedPictures().size();
    const qsizetype unsettledBefore = gallery::unsettledFindings().size();
    const qsizetype missingBefore = gallery::missingStates().size();
    const qsizetype unreachableBefore = gallery::unreachableFindings().size();
    const qsizetype layoutBefore = gallery::layoutFindings().size();
    missingServices.clear();

    for (const Screen &screen : kScreens) {
        if (part != QLatin1String(screen.part))
            continue;
        const QStringList before = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
        try {
            screen.render(staging);
        } catch (const toolkit::MissingServiceError &e) {
            fail(QStringLiteral("gallery: %1 stopped: %2").arg(QLatin1String(screen.name), QString::fromUtf8(e.what())));
        }
        const QStringList after = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
        if (after.size() <= before.size())
            fail(QStringLiteral("gallery: %1 rendered nothing").arg(QLatin1String(screen.name)));
    }
    for (const QString &file : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        if (drawn(dir.filePath(file)))
            out << "rendered " << dir.filePath(file) << Qt::endl;
        else
            fail(QStringLiteral("EMPTY ") + file);
    }
    const auto report = [&](const char *label, const QStringList &findings, qsizetype from) {
        for (const QString &finding : findings.mid(from))
            fail(QLatin1String(label) + QLatin1Char(' ') + finding);
    };
    report("UNSETTLED", gallery::unsettledFindings(), unsettledBefore);
    report("NOT SHOWN", gallery::missingStates(), missingBefore);
    report("MISSING SERVICE", missingServices, 0);
    report("UNREACHABLE", gallery::unreachableFindings(), unreachableBefore);
    report("LAYOUT", gallery::layoutFindings(), layoutBefore);

    // In the order they were taken; a picture saved some other way comes last.
    QStringList pictures = gallery::savedPictures().mid(savedBefore);
    for (const QString &file : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        if (!pictures.contains(file))
            pictures.append(file);
    }
    for (const QString &file : std::as_const(pictures)) {
        const QString name = QFileInfo(file).completeBaseName();
        const QString caption = gallery::captionOf(name);
        if (caption.isEmpty())
            fail(QStringLiteral("NO CAPTION ") + name + QStringLiteral(": say in gallery_captions.cpp what state it shows"));
        record.pictures.append({file, caption, gallery::isFixture(name)});
    }
    const int failures = static_cast<int>(record.failures.size());
    if (!gallery::writePartRecord(staging, record) || !gallery::putInPlace(outDir, staging, folder, folderNames(parts))) {
        out << "gallery: " << folder << " could not be put in place" << Qt::endl;
        return failures + 1;
    }
    out << "index " << QDir(outDir).filePath(QStringLiteral("index.html")) << Qt::endl;
    return failures;
}

// Draws a part in another variant in a process of its own (the screen and the scale are
// chosen before a program's first window), on the platform the program was started with;
// answers the number of failures.
int runPartInOwnProcess(const QString &outDir, const QString &folder, const QByteArray &platform, QTextStream &out)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (platform.isNull())
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLocal8Bit(platform));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {outDir, folder});
    const bool ended = child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("gallery: passed")) && !line.startsWith(QLatin1String("gallery: failed")))
            out << line << Qt::endl;
    }
    if (ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return 0;
    out << "gallery: the part " << folder << " failed in its own process" << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // A part asked for by name is drawn on its variant's screen, at its ratio; the parts of
    // other variants, in a run of every part, on the platform the program was started with.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const gallery::Variant *asked = argc > 2 ? gallery::variantOf(QString::fromLocal8Bit(argv[2])) : nullptr;
    const std::unique_ptr<QApplication> app = gallery::startDrawingProgram(argc, argv, asked ? *asked : gallery::variants().front());
    setUpAppLook(*app);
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
    const QStringList parts = partNames();
    const QStringList chosen = argc > 2 ? QStringList{QString::fromLocal8Bit(argv[2])} : folderNames(parts);
    QTextStream out(stdout);
    int failures = 0;
    // The tests that run the parts name them all: a part they miss would never run.
    const QString testedParts = qEnvironmentVariable("DOD_GALLERY_PARTS");
    if (!testedParts.isEmpty() && testedParts != parts.join(QLatin1Char(','))) {
        out << "gallery: the tests run the parts " << testedParts << ", the gallery has " << parts.join(QLatin1Char(',')) << Qt::endl;
        ++failures;
    }
    QStringList suffixes;
    for (const gallery::Variant &variant : gallery::variants().subspan(1))
        suffixes.append(QLatin1String(variant.suffix));
    const QString testedVariants = qEnvironmentVariable("DOD_GALLERY_VARIANTS");
    if (!testedVariants.isEmpty() && testedVariants != suffixes.join(QLatin1Char(','))) {
        out << "gallery: the tests run the variants " << testedVariants << ", the gallery has " << suffixes.join(QLatin1Char(',')) << Qt::endl;
        ++failures;
    }
    for (const QString &name : chosen) {
        QString part;
        const gallery::Variant *variant = gallery::variantOf(name, &part);
        if (!variant || !parts.contains(part)) {
            out << "gallery: no part " << name << " (the parts: " << parts.join(QStringLiteral(", ")) << ", each also with one of "
                << suffixes.join(QStringLiteral(", ")) << ")" << Qt::endl;
            ++failures;
            continue;
        }
        if (variant != &gallery::currentVariant())
            failures += runPartInOwnProcess(outDir, name, platform, out);
        else
            failures += runPart(part, outDir, parts, missingServices, out);
    }
    out << (failures == 0 ? "gallery: passed" : "gallery: failed") << Qt::endl;
    return failures == 0 ? 0 : 1;
}
