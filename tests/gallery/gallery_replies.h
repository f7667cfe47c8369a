#pragma once

#include <QString>

namespace gallery {

// The reply lists, the writing sheet on each tab and the song request's stages.
void renderRepliesGallery(const QString &outDir);

} // namespace gallery
