// dod_artwork: draws the application's pictures at build time from the sources under assets/.
//
//   dod_artwork icon SOURCE.svg OUTPUT.png
//       The icon at the size its SVG gives (width and height, in logical pixels) and at twice
//       that size beside it as OUTPUT@2x.png.
//   dod_artwork picture --pictures FILE --theme FILE --stations FILE --mark FILE [--ffmpeg PATH] NAME OUTPUT
//       The picture NAME of the parameter file (and its @2x); a GIF is assembled from its
//       frames with ffmpeg.
//   dod_artwork emoji --font FONT [--ffmpeg PATH] IMAGES_DIR
//       The chat's emoji pictures drawn from the colour emoji font FONT under IMAGES_DIR.

#include "emoji.h"
#include "pictures.h"
#include "sources.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

using artwork::Failure;

void save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool jpeg = path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
                      || path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    QImageWriter writer(path, jpeg ? "jpg" : "png");
    if (jpeg) {
        writer.setQuality(90);
        writer.setOptimizedWrite(true);
    } else {
        writer.setQuality(0); // the smallest PNG
    }
    if (!writer.write(jpeg ? image.convertToFormat(QImage::Format_RGB32) : image))
        throw Failure(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
}

void renderIcon(const QString &source, const QString &output)
{
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        throw Failure(QStringLiteral("%1: not a valid SVG").arg(source));
    const QSize logical = renderer.defaultSize();
    if (logical.isEmpty())
        throw Failure(QStringLiteral("%1: needs width and height").arg(source));
    for (int scale : {1, 2}) {
        QImage image(logical * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logical * scale)));
        painter.end();
        save(image, scale == 1 ? output : artwork::at2x(output));
    }
}

void assembleGif(const QList<QImage> &frames, int fps, const QString &ffmpeg, const QString &output)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Failure(QStringLiteral("no temporary folder for the frames"));
    for (int i = 0; i < frames.size(); ++i)
        save(frames.at(i), dir.filePath(QStringLiteral("frame_%1.png").arg(i, 3, 10, QLatin1Char('0'))));
    QDir().mkpath(QFileInfo(output).absolutePath());
    // One palette for the whole loop; without dithering the flat colours stay flat.
    const QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                           QStringLiteral("-framerate"), QString::number(fps),
                           QStringLiteral("-i"), dir.filePath(QStringLiteral("frame_%03d.png")),
                           QStringLiteral("-filter_complex"),
                           QStringLiteral("[0:v]split[a][b];[a]palettegen=max_colors=96:stats_mode=full[p];[b][p]paletteuse=dither=none"),
                           QStringLiteral("-loop"), QStringLiteral("0"), output};
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(ffmpeg, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Failure(QStringLiteral("ffmpeg could not assemble %1").arg(output));
}

void renderPicture(const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        throw Failure(QStringLiteral("picture: expected NAME and OUTPUT"));
    for (const char *option : {"pictures", "theme", "stations", "mark"}) {
        if (!parser.isSet(QLatin1String(option)))
            throw Failure(QStringLiteral("picture: --%1 is required").arg(QLatin1String(option)));
    }
    artwork::checkApplicationFont();

    artwork::PictureInput input;
    input.name = args.at(1);
    const QJsonObject all = artwork::readJsonObject(parser.value(QStringLiteral("pictures"))).value(QLatin1String("pictures")).toObject();
    if (!all.contains(input.name))
        throw Failure(QStringLiteral("%1 is not in %2").arg(input.name, parser.value(QStringLiteral("pictures"))));
    input.params = all.value(input.name).toObject();
    input.channels = artwork::Channels::read(parser.value(QStringLiteral("theme")), parser.value(QStringLiteral("stations")));
    input.markSvg = parser.value(QStringLiteral("mark"));

    const QString output = args.at(2);
    if (output.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        assembleGif(artwork::drawFrames(input), input.params.value(QLatin1String("fps")).toInt(20),
                    parser.value(QStringLiteral("ffmpeg")), output);
        return;
    }
    save(artwork::drawPicture(input, 1), output);
    save(artwork::drawPicture(input, 2), artwork::at2x(output));
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and painting need a GUI application; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A build has no session, and Qt warns once per drawing when it has to guess a runtime
    // folder; a private one of our own for this run keeps the build's output readable.
    std::optional<QTemporaryDir> runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.emplace().isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("icon, picture or emoji"));
    parser.addOptions({
        {QStringLiteral("pictures"), QStringLiteral("The pictures' parameter file."), QStringLiteral("file")},
        {QStringLiteral("theme"), QStringLiteral("The source holding the channel colours."), QStringLiteral("file")},
        {QStringLiteral("stations"), QStringLiteral("The source holding the channel names."), QStringLiteral("file")},
        {QStringLiteral("mark"), QStringLiteral("The dod mark's SVG."), QStringLiteral("file")},
        {QStringLiteral("ffmpeg"), QStringLiteral("The ffmpeg program for animations."), QStringLiteral("path"), QStringLiteral("ffmpeg")},
        {QStringLiteral("font"), QStringLiteral("The colour emoji font."), QStringLiteral("file")},
    });
    parser.process(app);

    try {
        const QStringList args = parser.positionalArguments();
        const QString command = args.value(0);
        if (command == QLatin1String("icon")) {
            if (args.size() != 3)
                throw Failure(QStringLiteral("icon: expected SOURCE.svg and OUTPUT.png"));
            renderIcon(args.at(1), args.at(2));
        } else if (command == QLatin1String("picture")) {
            renderPicture(parser);
        } else if (command == QLatin1String("emoji")) {
            if (args.size() != 2 || !parser.isSet(QStringLiteral("font")))
                throw Failure(QStringLiteral("emoji: expected --font FONT and IMAGES_DIR"));
            const QString ffmpeg = parser.value(QStringLiteral("ffmpeg"));
            artwork::renderEmojiSet(parser.value(QStringLiteral("font")), args.at(1),
                                    {save, [&ffmpeg](const QList<QImage> &frames, int fps, const QString &path) {
                                         assembleGif(frames, fps, ffmpeg, path);
                                     }});
        } else {
            throw Failure(QStringLiteral("expected the command icon, picture or emoji"));
        }
    } catch (const Failure &failure) {
        std::fprintf(stderr, "dod_artwork: %s\n", failure.what());
        return 1;
    }
    return 0;
}
