#pragma once

#include <QString>

// The account package's pages in their main states, as <outDir>/<page>-<state>.png.
void renderAccountGallery(const QString &outDir);
