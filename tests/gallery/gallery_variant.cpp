/*
 * Keeps the fixed table of window variants, finds an entry by the suffix of a part's name, and
 * remembers which entry this process draws. Table entries live for the whole run, so the pointers
 * and references handed out stay valid.
 */
#include "tests/gallery/gallery_variant.h"

#include <algorithm>
#include <array>

namespace gallery {

namespace {

// The window's sizes are the application's rule (DesktopWindowSize) on each screen; the
// program checks that the screen gives them.
constexpr std::array kVariants{
    Variant{"", QSize(1920, 1080), 1.0, QSize(432, 768)},
    Variant{"@360x640", QSize(1366, 768), 1.0, QSize(360, 640)},
    Variant{"@2x", QSize(3840, 2160), 2.0, QSize(432, 768)},
    Variant{"@360x640@2x", QSize(2560, 1440), 2.0, QSize(360, 640)},
};

// Returns a reference to the pointer itself, so setCurrentVariant can replace it by assignment;
// until then it points at the table's first entry.
const Variant *&current()
{
    static const Variant *variant = &kVariants.front();
    return variant;
}

} // namespace

std::span<const Variant> variants()
{
    return kVariants;
}

const Variant *variantOf(const QString &name, QString *part)
{
    // The suffix starts at the first '@' and must match whole: "onair@360x640@2x" is looked up as
    // "@360x640@2x", while "@2x@360x640" finds nothing.
    const qsizetype at = name.indexOf(QLatin1Char('@'));
    const QString suffix = at < 0 ? QString() : name.mid(at);
    const auto found = std::find_if(kVariants.begin(), kVariants.end(), [&](const Variant &variant) { return suffix == QLatin1String(variant.suffix); });
    if (found == kVariants.end())
        return nullptr;
    if (part)
        *part = at < 0 ? name : name.left(at);
    return &*found;
}

QString variantLabel(const Variant &variant)
{
    return QStringLiteral("%1 × %2, %3×").arg(variant.window.width()).arg(variant.window.height()).arg(variant.ratio);
}

const Variant &currentVariant()
{
    return *current();
}

void setCurrentVariant(const Variant &variant)
{
    // Stores the address, not a copy, so the variant passed must outlive every later
    // currentVariant call; a temporary would not.
    current() = &variant;
}

QByteArray offscreenScreenConfig(const Variant &variant)
{
    // The size is in device pixels and dpr stays 1 for every variant; variant.ratio is not written
    // here.
    return QStringLiteral(R"({"screens": [{"name": "listener", "x": 0, "y": 0, "width": %1, "height": %2, )"
                          R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
        .arg(variant.screen.width())
        .arg(variant.screen.height())
        .toUtf8();
}

} // namespace gallery
