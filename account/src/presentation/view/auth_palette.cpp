/*
 * Turns the palette's colour and text size names into QColor values and style sheet fragments,
 * reading the colours from a table expanded from the header's list.
 */
#include "account/src/presentation/view/auth_palette.h"

namespace vav_auth::auth_palette {

namespace {

// The enum and this table expand the same list, so an enumerator's value is the index of its
// colour.
#define VAV_AUTH_ARGB(name, argb) argb,
constexpr QRgb kColors[] = {VAV_AUTH_COLORS(VAV_AUTH_ARGB)};
#undef VAV_AUTH_ARGB

} // namespace

QColor color(AuthColor name)
{
    return QColor::fromRgba(kColors[static_cast<int>(name)]);
}

QString css(AuthColor name)
{
    const QColor colour = color(name);
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

QString fontSizeCss(int pixels)
{
    return QStringLiteral("font-size: %1px").arg(pixels);
}

QString fontSizeCss(AuthText name)
{
    return fontSizeCss(pixelSize(name));
}

} // namespace vav_auth::auth_palette
