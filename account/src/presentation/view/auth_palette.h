#pragma once

#include <QColor>
#include <QString>

// The account package's colours and text sizes, one name per role: the package sits below
// the application and cannot include its theme. Code takes auth_palette::color(AuthColor::name)
// and auth_palette::pixelSize(AuthText::name); a style sheet takes auth_palette::css(...) and
// auth_palette::fontSizeCss(...) through arg().
#define VAV_AUTH_COLORS(X)                                                              \
    X(ground, 0xFFFFFFFF)        /* the ground of every page */                         \
    X(text, 0xFF222222)          /* the pages' text, the back arrow */                  \
    X(textPressed, 0xFF666666)   /* the back arrow while pressed */                     \
    X(textLink, 0xFF555555)      /* link-like buttons */                                \
    X(textMuted, 0xFF777777)     /* hints under fields */                               \
    X(textQuiet, 0xFF888888)     /* the leave button of the member data */              \
    X(highlight, 0xFF007FFF)     /* highlighted words */                                \
    X(done, 0xFF9E9E9E)          /* a step that is done */                              \
    X(failed, 0xFFE53935)        /* a check that failed, a red choice */                \
    X(sent, 0xFF43A047)          /* the e-mail button's outline once the mail went */   \
    X(passed, 0xFF1B5E20)        /* the e-mail button's text once the address passed */ \
    X(line, 0xFFC8C8C8)          /* outlines of fields and lists */                     \
    X(lineStrong, 0xFFBBBBBB)    /* the leave button's outline */                       \
    X(lineFocus, 0xFF333333)     /* the outline of the field with the focus */          \
    X(rule, 0xFFD0D0D0)          /* rules between the leave page's notices */           \
    X(divider, 0xFFE0E0E0)       /* dividers of dialogs */                              \
    X(surface, 0xFFF2F2F2)       /* filled fields, boxes, a pressed light button */     \
    X(buttonPressed, 0xFF333333) /* the black button while pressed */                   \
    X(busyBackdrop, 0x7F000000)  /* the page behind the busy ring */

// The text sizes in pixels.
#define VAV_AUTH_TEXT_SIZES(X) \
    X(caption, 12)             \
    X(label, 13)               \
    X(body, 14)                \
    X(field, 15)               \
    X(button, 16)              \
    X(title, 18)               \
    X(headline, 20)            \
    X(display, 22)             \
    X(hero, 26)

namespace vav_auth {

#define VAV_AUTH_NAME(name, ...) name,
enum class AuthColor {
    VAV_AUTH_COLORS(VAV_AUTH_NAME)
};
enum class AuthText {
    VAV_AUTH_TEXT_SIZES(VAV_AUTH_NAME)
};
#undef VAV_AUTH_NAME

namespace auth_palette {

QColor color(AuthColor name);
// The colour as a style sheet writes it: "#rrggbb", or rgba() when translucent.
QString css(AuthColor name);

constexpr int pixelSize(AuthText name)
{
#define VAV_AUTH_SIZE(name, size) size,
    constexpr int sizes[] = {VAV_AUTH_TEXT_SIZES(VAV_AUTH_SIZE)};
#undef VAV_AUTH_SIZE
    return sizes[static_cast<int>(name)];
}

// A text size as a style sheet writes it: "font-size: 16px".
QString fontSizeCss(int pixels);
QString fontSizeCss(AuthText name);

} // namespace auth_palette

} // namespace vav_auth
