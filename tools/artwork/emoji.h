#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

namespace artwork {

// Writes the chat's emoji pictures under imagesDir from the colour emoji font: the 41 stills
// "lumy/<k>.png" (and @2x), the 32 thumbnails "lumy_move/<k>.png" (and @2x) and their
// animations "lumy_move_gif/<k>.gif" (a bounce, a wobble or a pulse of the same emoji).
struct EmojiWriters
{
    std::function<void(const QImage &image, const QString &path)> save;
    std::function<void(const QList<QImage> &frames, int fps, const QString &path)> assembleGif;
};

void renderEmojiSet(const QString &fontPath, const QString &imagesDir, const EmojiWriters &writers);

} // namespace artwork
