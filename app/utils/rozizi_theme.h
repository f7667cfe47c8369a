#pragma once

#include "toolkit/change_notifier.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPalette>
#include <QString>
#include <QStringView>

#include <optional>

// The application's colours, one name per role, as ARGB. Code takes them through
// RoziziTheme::color(ThemeColor::name); style sheets write "@name" (RoziziTheme::sheet).
#define DOD_THEME_COLORS(X)                                                               \
    /* text, darkest first */                                                             \
    X(textBlack, 0xFF000000)     /* rich text and answers that stand out most */          \
    X(textStrong, 0xFF212121)    /* text of lists and dialogs */                          \
    X(text, 0xFF222222)          /* the usual text, and dark buttons */                   \
    X(textBody, 0xFF424242)      /* descriptions and long text */                         \
    X(textDim, 0xFF555555)       /* text of outlined buttons */                           \
    X(textMuted, 0xFF616161)     /* text beside the main one */                           \
    X(textSubtle, 0xFF666666)    /* notes under a failed step */                          \
    X(textSecondary, 0xFF757575) /* secondary text: dates, names, counts */               \
    X(textMeta, 0xFF8C8C8C)      /* a podcast's duration, likes and replies */            \
    X(textSubtitle, 0xFF999999)  /* subtitles and unselected labels */                    \
    X(textHint, 0xFF9E9E9E)      /* hints, counters and disabled text */                  \
    X(textFaint, 0xFFADADAD)     /* the least text: a chat's user id */                   \
    /* translucent */                                                                     \
    X(shadow, 0x3F000000)          /* shadows under floating panels */                    \
    X(barrier, 0x80000000)         /* the dimmed page behind a dialog or a video */       \
    X(trackInactive, 0x1F000000)   /* the part of a volume track above the level */       \
    X(trackBackground, 0x8AFFFFFF) /* behind a volume track */                            \
    X(previewBackdrop, 0x809E9E9E) /* behind an emoji's preview on a board */             \
    /* black and white, and the translucent steps of them the screens use (per cent) */   \
    X(black, 0xFF000000)                                                                  \
    X(black9, 0x18000000)  /* the bottom bar's outline */                                 \
    X(black10, 0x1A000000) /* the edges of shaded pictures */                             \
    X(black12, 0x1F000000) /* grooves of sliders, a chat slide's track */                 \
    X(black16, 0x28000000) /* a wheel picker's lines */                                   \
    X(black20, 0x33000000) /* the top of a programme header's shade */                    \
    X(black24, 0x3C000000) /* shadows under podcast tiles */                              \
    X(black30, 0x4D000000) /* buttons over an advert */                                   \
    X(black38, 0x61000000) /* unselected labels and times */                              \
    X(black54, 0x8A000000) /* the top of a picture's shade, a small volume track */       \
    X(black60, 0x99000000) /* badges over pictures */                                     \
    X(black75, 0xBF000000) /* the page behind an update */                                \
    X(black80, 0xCC000000) /* the shortcut screen's backdrop */                           \
    X(black87, 0xDE000000) /* the player's start time */                                  \
    X(white, 0xFFFFFFFF)                                                                  \
    X(white12, 0x1EFFFFFF) /* a title-bar button under the pointer */                     \
    X(white30, 0x4DFFFFFF) /* unselected tabs on dark pages */                            \
    X(white35, 0x5AFFFFFF) /* disabled header buttons, a dark volume track */             \
    X(white63, 0xA0FFFFFF) /* lines between header buttons */                             \
    X(white70, 0xB3FFFFFF) /* faded text on the window's opacity control */               \
    X(white80, 0xCCFFFFFF) /* a dark volume level */                                      \
    X(white95, 0xF2FFFFFF) /* a dark volume thumb */                                      \
    /* lines and bars */                                                                  \
    X(barFill, 0xFF9A9A9A)     /* a poll's result bar */                                  \
    X(barUnmarked, 0xFFB4B4B4) /* a live poll's options the listener did not mark */      \
    X(lineStrong, 0xFFBDBDBD)  /* outlines of inputs, dividers of rows */                 \
    X(dividerDark, 0xFFC8C8C8) /* the divider of podcast tiles */                         \
    X(lineMedium, 0xFFCCCCCC)  /* outlines of small buttons */                            \
    X(lineRule, 0xFFD6D6D6)    /* a chat's rules */                                       \
    X(lineSoft, 0xFFDDDDDD)    /* outlines of inputs on event pages */                    \
    X(line, 0xFFE0E0E0)        /* the usual line and border */                            \
    X(divider, 0xFFE5E5E5)     /* dividers in dialogs */                                  \
    X(barTrack, 0xFFECECEC)    /* a poll bar's track */                                   \
    X(lineLight, 0xFFEEEEEE)   /* light lines between tiles, empty tracks */              \
    /* surfaces */                                                                        \
    X(ground, 0xFFFFFFFF)          /* the ground of pages, sheets and lists */            \
    X(windowDark, 0xFF262626)      /* the title bar and the simple mode's window */       \
    X(placeholderDark, 0xFFD9D9D9) /* a missing picture on a light page */                \
    X(placeholder, 0xFFE8E8E8)     /* a missing picture */                                \
    X(surfaceMuted, 0xFFF2F2F2)    /* boxes, off switches, light buttons */               \
    X(surfaceGrey, 0xFFF5F5F5)     /* grey backgrounds of lists */                        \
    X(surfaceLight, 0xFFF7F7F7)    /* a reply list's box */                               \
    X(surfaceFaint, 0xFFFAFAFA)    /* a question's box */                                 \
    /* blues */                                                                           \
    X(accent, 0xFF007FE1)       /* the application's blue: selections, switches, notes */ \
    X(accentBright, 0xFF2196F3) /* focus and sending in dialogs */                        \
    X(accentLight, 0xFF42A5F5)  /* sending a reply */                                     \
    X(accentSend, 0xFF1E6BF0)   /* the listener's own chat and sending on boards */       \
    X(accentAction, 0xFF2F80ED) /* the send button of event pages */                      \
    X(link, 0xFF1E88E5)         /* links in podcast details */                            \
    X(linkDeep, 0xFF1E6FD9)     /* links in notices */                                    \
    X(splash, 0xFF005BAA)       /* the splash screen */                                   \
    /* reds */                                                                            \
    X(danger, 0xFFEB4438)          /* deleting, liking and on-air times */                \
    X(dangerBright, 0xFFF44336)    /* saving an edit, the liked page's header */          \
    X(error, 0xFFE53935)           /* numbers and hidden chats */                         \
    X(live, 0xFFE62E3D)            /* a live poll: running, marked */                     \
    X(podcast, 0xFFF0405A)         /* podcasts' play and like */                          \
    X(podcastProgress, 0xFFF78C9C) /* how much of an episode was heard */                 \
    /* other colours */                                                                   \
    X(highlight, 0xFFFFD54F)  /* the export button */                                     \
    X(darkYellow, 0xFFC99A06) /* a programme's home header */                             \
    X(secret, 0xFF673AB7)     /* a secret chat */                                         \
    X(tagPurple, 0xFFCE93D8)  /* the tags of my tiles */                                  \
    X(tagBlue, 0xFF90CAF9)                                                                \
    X(tagGreen, 0xFFA5D6A7)                                                               \
    X(tagYellow, 0xFFFFF59D)                                                              \
    X(tagOrange, 0xFFFF9800)                                                              \
    X(onAirBlue, 0xFF448AFF) /* the on-air tab's changing colours */                      \
    X(onAirGreen, 0xFF69F0AE)                                                             \
    X(onAirPink, 0xFFFF4081)                                                              \
    X(onAirOrange, 0xFFFFAB40)                                                            \
    X(shortcutGold, 0xFFFFD700) /* the shortcut screen */                                 \
    X(shortcutYellow, 0xFFFFFF00)

// The application's text styles, one name per role: a size in pixels and a weight.
// Code takes them through RoziziTheme::font(ThemeText::name); style sheets write "@name".
#define DOD_THEME_TEXT_STYLES(X)     \
    X(tiny, 10, Normal)              \
    X(tinyBold, 10, Bold)            \
    X(mini, 11, Normal)              \
    X(caption, 12, Normal)           \
    X(captionLight, 12, Light)       \
    X(captionBold, 12, Bold)         \
    X(small, 13, Normal)             \
    X(smallSemibold, 13, DemiBold)   \
    X(smallBold, 13, Bold)           \
    X(body, 14, Normal)              \
    X(bodyLight, 14, Light)          \
    X(bodySemibold, 14, DemiBold)    \
    X(bodyBold, 14, Bold)            \
    X(subtitle, 15, Normal)          \
    X(subtitleMedium, 15, Medium)    \
    X(subtitleBold, 15, Bold)        \
    X(title, 16, Normal)             \
    X(titleLight, 16, Light)         \
    X(titleSemibold, 16, DemiBold)   \
    X(titleBold, 16, Bold)           \
    X(titleHeavy, 16, ExtraBold)     \
    X(heading, 17, Normal)           \
    X(headingSemibold, 17, DemiBold) \
    X(headingBold, 17, Bold)         \
    X(large, 18, Normal)             \
    X(largeSemibold, 18, DemiBold)   \
    X(largeBold, 18, Bold)           \
    X(introTime, 19, Light)          \
    X(headline, 20, Normal)          \
    X(headlineBold, 20, Bold)        \
    X(display, 22, Normal)           \
    X(displayHeavy, 22, ExtraBold)   \
    X(hero, 24, Normal)              \
    X(heroBold, 24, Bold)            \
    X(heroHeavy, 24, ExtraBold)      \
    X(introProgram, 30, Bold)

#define DOD_THEME_NAME(name, ...) name,
enum class ThemeColor {
    DOD_THEME_COLORS(DOD_THEME_NAME)
};
enum class ThemeText {
    DOD_THEME_TEXT_STYLES(DOD_THEME_NAME)
};
#undef DOD_THEME_NAME

struct ThemeTextStyle
{
    int pixelSize = 0;
    QFont::Weight weight = QFont::Normal;
};

// The theme settings the application's widgets read. Unset optional values mean "the
// widget's own default".
struct RoziziThemeData
{
    struct TextStyle
    {
        QColor color;
        std::optional<qreal> fontSize; // pixels
        bool operator==(const TextStyle &) const = default;
    };

    struct AppBarTheme
    {
        std::optional<QColor> backgroundColor;
        std::optional<QColor> surfaceTintColor;
        std::optional<QColor> iconColor;
        std::optional<TextStyle> titleTextStyle;
        bool operator==(const AppBarTheme &) const = default;
    };

    struct FloatingActionButtonTheme
    {
        std::optional<QColor> foregroundColor;
        std::optional<QColor> backgroundColor;
        bool circular = false;
        bool operator==(const FloatingActionButtonTheme &) const = default;
    };

    struct ProgressIndicatorTheme
    {
        std::optional<QColor> color;
        std::optional<QColor> linearTrackColor;
        std::optional<QColor> circularTrackColor;
        bool operator==(const ProgressIndicatorTheme &) const = default;
    };

    struct SliderTheme
    {
        std::optional<qreal> trackHeight;
        QColor activeTrackColor;
        QColor inactiveTrackColor;
        QColor disabledActiveTrackColor;
        QColor disabledInactiveTrackColor;
        QColor thumbColor;
        bool operator==(const SliderTheme &) const = default;
    };

    struct TabBarTheme
    {
        std::optional<qreal> dividerHeight;
        bool operator==(const TabBarTheme &) const = default;
    };

    struct DialogTheme
    {
        std::optional<QColor> surfaceTintColor;
        std::optional<QMarginsF> actionsPadding;
        bool operator==(const DialogTheme &) const = default;
    };

    struct DividerTheme
    {
        std::optional<QColor> color;
        std::optional<qreal> thickness; // 0 is a hairline
        bool operator==(const DividerTheme &) const = default;
    };

    struct ExpansionTileTheme
    {
        std::optional<QColor> borderColor; // a border on all four sides
        bool operator==(const ExpansionTileTheme &) const = default;
    };

    QColor primaryColor;
    QColor primaryColorLight;
    QColor primaryColorDark;
    AppBarTheme appBarTheme;
    FloatingActionButtonTheme floatingActionButtonTheme;
    ProgressIndicatorTheme progressIndicatorTheme;
    SliderTheme sliderTheme;
    TabBarTheme tabBarTheme;
    DialogTheme dialogTheme;
    DividerTheme dividerTheme;
    ExpansionTileTheme expansionTileTheme;

    // The theme the widget layer starts with, before any channel colour is applied.
    static RoziziThemeData toolkitDefault();

    bool operator==(const RoziziThemeData &) const = default;
};

// The theme in force, coloured by the channel that plays. Widgets read the data, the palette
// or a style-sheet fragment and restyle themselves on changed().
class RoziziTheme : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr QRgb grey200 = 0xFFEEEEEE;
    static constexpr QRgb grey300 = 0xFFE0E0E0;
    static constexpr QRgb grey = 0xFF9E9E9E;

    explicit RoziziTheme(RoziziThemeData initial = RoziziThemeData::toolkitDefault(), QObject *parent = nullptr);

    // The colour of a channel; the index is clamped to 0 to 3 (3 is a fourth colour that no
    // channel uses).
    static QColor channelColor(int index);
    // The desktop volume's played part on the player bar: the bar's colour at 200 of 255.
    static QColor volumeActive(const QColor &bar);

    const RoziziThemeData &themeData() const { return m_themeData; }

    // Recolours the theme for a channel and notifies at once, on every call.
    void changeColor(int index);

    // The channel colour as the palette's highlight and link colours, and the theme's ground
    // as its window and base colours in every state, so that no page, sheet or list shows the
    // toolkit's own window grey where it leaves its ground unpainted.
    QPalette palette(const QPalette &base = QPalette()) const;

    // A named colour or text style.
    static QColor color(ThemeColor name);
    static QColor color(ThemeColor name, int alpha);
    // A named colour as a style sheet writes it ("#rrggbb", or rgba() when translucent).
    static QString css(ThemeColor name);
    static constexpr ThemeTextStyle textStyle(ThemeText name);
    // A font size that a screen works out at run time (a share of its width, a scaled style),
    // as a style sheet writes it: "font-size: 14px", at least 1px. A fixed size is a text
    // style, "@name".
    static QString fontSizeCss(qreal pixelSize);
    // `base` with the style's pixel size and weight.
    static QFont font(ThemeText name, QFont base = QFont());
    // font(name, base) made a pixel smaller at a time, to no less than 6 pixels, until `text`
    // fits in `width` pixels: a cell of a fixed width whose text can outgrow it.
    static QFont fittedFont(ThemeText name, const QString &text, int width, QFont base = QFont());

    // A style sheet with the theme's names filled in: "@textHint" becomes "#9e9e9e" and
    // "@caption" becomes "font-size: 12px" (with "; font-weight: 700" for a bold style; a
    // regular style leaves the weight to the widget). An unknown name is left as written and
    // warned about.
    static QString sheet(QStringView withNames);

    // Style-sheet declarations (no selector) for the widgets that style themselves.
    QString appBarStyleSheet() const;
    // Rules for a QProgressBar (its track and chunk).
    QString progressBarStyleSheet() const;

private:
    RoziziThemeData m_themeData;
};

constexpr ThemeTextStyle RoziziTheme::textStyle(ThemeText name)
{
#define DOD_THEME_TEXT_STYLE(name, size, weight) ThemeTextStyle{size, QFont::weight},
    constexpr ThemeTextStyle styles[] = {DOD_THEME_TEXT_STYLES(DOD_THEME_TEXT_STYLE)};
#undef DOD_THEME_TEXT_STYLE
    return styles[static_cast<int>(name)];
}
