#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace gallery {

// The player bar live, in time-shift and with its volume slider shown; save(window, name)
// writes what the window shows.
void renderPlayerBar(const std::function<void(QWidget *window, const QString &name)> &save);

// The same into outDir as "<name>.png".
void renderPlayerBarGallery(const QString &outDir);

} // namespace gallery
