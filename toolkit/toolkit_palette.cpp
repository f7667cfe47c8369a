/*
 * Holds the one palette in a function-local static, created with its defaults on first use and
 * overwritten in place by installPalette, so references handed out earlier see the new colours.
 */
#include "toolkit/toolkit_palette.h"

#include <utility>

namespace toolkit {

namespace {

Palette &installed()
{
    static Palette palette;
    return palette;
}

} // namespace

const Palette &palette()
{
    return installed();
}

void installPalette(Palette palette)
{
    installed() = std::move(palette);
}

} // namespace toolkit
