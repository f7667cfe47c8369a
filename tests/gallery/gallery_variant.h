#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <span>

namespace gallery {

// One way a listener meets the window: the screen it is on (its size in device pixels and
// its scale), hence the size the application gives the window there and the device pixel
// ratio it is drawn at. Every part of the gallery is drawn in each, each in a process of its
// own: the screen is the platform's, chosen before the program's first window.
struct Variant
{
    const char *suffix; // what follows the part's name in its folder and test ("" for the first)
    QSize screen;       // the listener's screen in device pixels
    double ratio;       // its scale, the window's device pixel ratio
    QSize window;       // the size the application gives its window on that screen
};

// In the order the index shows them: 432 x 768 on a 1920 x 1080 screen at 100 %, 360 x 640
// on a 1366 x 768 screen at 100 %, 432 x 768 on a 3840 x 2160 screen at 200 %, 360 x 640 on a
// 2560 x 1440 screen at 200 %.
std::span<const Variant> variants();

// The variant of a part's folder or test name ("onair@360x640@2x"), or nullptr when its suffix
// names none; part, when given, gets the name before the suffix.
const Variant *variantOf(const QString &name, QString *part = nullptr);

// How a reviewer reads the variant: "360 × 640, 2×".
QString variantLabel(const Variant &variant);

// The variant this program draws (the first unless startDrawingProgram was given another).
const Variant &currentVariant();
void setCurrentVariant(const Variant &variant);

// The offscreen platform's description of the variant's screen (its configfile).
QByteArray offscreenScreenConfig(const Variant &variant);

} // namespace gallery
