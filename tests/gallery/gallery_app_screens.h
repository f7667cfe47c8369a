#pragma once

#include <QString>

// The main screen during and after its intro, with the guide, on each tab and with the
// login question of "MY", as <outDir>/main-<state>.png.
void renderMainScreenGallery(const QString &outDir);
// The generic dialogs over the main screen, as <outDir>/dialog-<kind>.png.
void renderDialogGallery(const QString &outDir);
// The splash screen and the safe-mode screen, as <outDir>/splash-<state>.png and
// <outDir>/safeMode-<state>.png.
void renderStartScreenGallery(const QString &outDir);
