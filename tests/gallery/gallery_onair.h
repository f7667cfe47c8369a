#pragma once

#include <QString>

// The on-air screen: each channel's page, the time-machine strip and the podcast page with
// the panel docked, as <outDir>/onair-<state>.png.
void renderOnairGallery(const QString &outDir);
