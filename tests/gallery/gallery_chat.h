#pragma once

#include <QString>

namespace gallery {

// The live chat: the board with its kinds of lines, the emoji picker on each tab, the
// blocked banner, the slide chat's preview and the appeal sheet, and the slide chat in the
// on-air tab's floating bottom panel (collapsed, open, with the picker, with the mode
// sheet), into outDir as "chat-<state>.png".
void renderChatGallery(const QString &outDir);

} // namespace gallery
