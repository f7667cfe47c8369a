/*
 * Draws the emoji of two ordered tables with a font loaded from a file and passes the images to
 * the caller's writers, which do the saving. Each picture is painted once at its logical size and
 * again at twice that size, not enlarged; an animated entry also gets a run of frames for a GIF.
 * File numbers are table positions plus one, so the order of the tables is part of the output.
 */
#include "emoji.h"

#include "sources.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStringList>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace artwork {

namespace {

// Code points of the pictures, in code order (code k is entry k − 1).
const QStringList kStills = {
    QStringLiteral("😀"),
    QStringLiteral("😃"),
    QStringLiteral("😄"),
    QStringLiteral("😁"),
    QStringLiteral("😆"),
    QStringLiteral("😅"),
    QStringLiteral("😂"),
    QStringLiteral("🤣"),
    QStringLiteral("😊"),
    QStringLiteral("😇"),
    QStringLiteral("🙂"),
    QStringLiteral("😉"),
    QStringLiteral("😍"),
    QStringLiteral("🥰"),
    QStringLiteral("😘"),
    QStringLiteral("😋"),
    QStringLiteral("😛"),
    QStringLiteral("😜"),
    QStringLiteral("🤪"),
    QStringLiteral("😎"),
    QStringLiteral("🤩"),
    QStringLiteral("🥳"),
    QStringLiteral("😏"),
    QStringLiteral("😢"),
    QStringLiteral("😭"),
    QStringLiteral("😤"),
    QStringLiteral("😡"),
    QStringLiteral("🤔"),
    QStringLiteral("🤗"),
    QStringLiteral("🤭"),
    QStringLiteral("😮"),
    QStringLiteral("😱"),
    QStringLiteral("😴"),
    QStringLiteral("👍"),
    QStringLiteral("👏"),
    QStringLiteral("🙏"),
    QStringLiteral("🎉"),
    QStringLiteral("\u2764\uFE0F"),
    QStringLiteral("💯"),
    QStringLiteral("🎵"),
    QStringLiteral("📻"),
};

// The position here picks the motion too (i % 3), so inserting an entry renumbers the files after
// it and changes how their emoji move.
const QStringList kAnimated = {
    QStringLiteral("👋"),
    QStringLiteral("🎉"),
    QStringLiteral("😂"),
    QStringLiteral("🥰"),
    QStringLiteral("😍"),
    QStringLiteral("👏"),
    QStringLiteral("🙌"),
    QStringLiteral("💃"),
    QStringLiteral("🕺"),
    QStringLiteral("🎶"),
    QStringLiteral("🎤"),
    QStringLiteral("\u2764\uFE0F"),
    QStringLiteral("💕"),
    QStringLiteral("💖"),
    QStringLiteral("🔥"),
    QStringLiteral("⭐"),
    QStringLiteral("🌟"),
    QStringLiteral("🎈"),
    QStringLiteral("🎁"),
    QStringLiteral("🍀"),
    QStringLiteral("🌈"),
    QStringLiteral("☀\uFE0F"),
    QStringLiteral("🐶"),
    QStringLiteral("🐱"),
    QStringLiteral("🐰"),
    QStringLiteral("🐻"),
    QStringLiteral("🐼"),
    QStringLiteral("🦄"),
    QStringLiteral("🍰"),
    QStringLiteral("☕"),
    QStringLiteral("👍"),
    QStringLiteral("📻"),
};

constexpr int kStillSide = 96; // logical size; the chat draws it at a fifth of the window's width
constexpr int kGifSide = 128;  // the board scales it down
// 16 frames at 16 a second make a loop of one second.
constexpr int kFrames = 16;
constexpr int kFps = 16;

enum class Motion {
    bounce,
    wobble,
    pulse
};

// One emoji centred in a transparent square of side, moved by the motion at phase (0–1).
QImage drawEmoji(const QString &family, const QString &emoji, int side, Motion motion = Motion::pulse, double phase = -1)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QFont font(family);
    // For a side of 96 this gives 69 pixels. The rest of the square leaves room for the motions,
    // of which the bounce lifts by up to 12 % of the side.
    font.setPixelSize(int(side * 0.72));
    painter.setFont(font);
    QTransform transform;
    // Each QTransform call acts before the ones already made, so a point is first moved by the
    // last translate (centre to origin), then turned or scaled, then moved back. That keeps the
    // motion about the centre of the square.
    transform.translate(side / 2.0, side / 2.0);
    // The default phase of -1 means a still: the motion is then ignored.
    if (phase >= 0) {
        // One full sine per loop, so phase 1 would equal phase 0 and the loop closes. The bounce
        // takes its absolute value and therefore hops twice.
        const double wave = std::sin(2 * std::numbers::pi * phase);
        switch (motion) {
        case Motion::bounce:
            transform.translate(0, -std::abs(wave) * side * 0.12);
            break;
        case Motion::wobble:
            transform.rotate(wave * 14.0);
            break;
        case Motion::pulse: {
            // Swings between 0.84 and 1.04 of the normal size.
            const double scale = 0.94 + 0.1 * wave;
            transform.scale(scale, scale);
            break;
        }
        }
    }
    transform.translate(-side / 2.0, -side / 2.0);
    painter.setTransform(transform);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, emoji);
    painter.end();
    return image;
}

} // namespace

void renderEmojiSet(const QString &fontPath, const QString &imagesDir, const EmojiWriters &writers)
{
    const int id = QFontDatabase::addApplicationFont(fontPath);
    // A file that cannot be loaded gives the id -1, which has no families, so the one check below
    // covers that case as well.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw Failure(QStringLiteral("%1: not a font").arg(fontPath));
    const QString family = families.constFirst();
    // Checked before anything is written, so a table edited to another length leaves no partial
    // set behind.
    if (kStills.size() != 41 || kAnimated.size() != 32)
        throw Failure(QStringLiteral("the emoji tables need 41 stills and 32 animations"));

    for (qsizetype i = 0; i < kStills.size(); ++i) {
        const QString path = imagesDir + QStringLiteral("/lumy/%1.png").arg(i + 1);
        writers.save(drawEmoji(family, kStills.at(i), kStillSide), path);
        writers.save(drawEmoji(family, kStills.at(i), 2 * kStillSide), at2x(path));
    }
    const Motion motions[] = {Motion::bounce, Motion::wobble, Motion::pulse};
    for (qsizetype i = 0; i < kAnimated.size(); ++i) {
        const QString thumb = imagesDir + QStringLiteral("/lumy_move/%1.png").arg(i + 1);
        writers.save(drawEmoji(family, kAnimated.at(i), kStillSide), thumb);
        writers.save(drawEmoji(family, kAnimated.at(i), 2 * kStillSide), at2x(thumb));
        QList<QImage> frames;
        // The phase runs from 0 to 15/16 and stops short of 1, which would repeat the first frame
        // and make the loop stutter.
        for (int f = 0; f < kFrames; ++f)
            frames.append(drawEmoji(family, kAnimated.at(i), kGifSide, motions[i % 3], double(f) / kFrames));
        writers.assembleGif(frames, kFps, imagesDir + QStringLiteral("/lumy_move_gif/%1.gif").arg(i + 1));
    }
}

} // namespace artwork
