/*
 * Holds the theme's values and turns them into what Qt widgets take: colours, fonts, a palette and
 * style-sheet text. The named colours and text styles are constant tables, read by static methods
 * that need no theme object. The channel's colours live in m_themeData, which changeColor replaces
 * before it notifies; palette, appBarStyleSheet and progressBarStyleSheet read it afresh at the
 * call, so widgets must ask again after a change.
 */
#include "app/utils/rozizi_theme.h"

#include <QFontMetrics>
#include <QLoggingCategory>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// channelColor clamps its index to 0 to 3, so a change in the number of rows needs a change there
// too.
constexpr QRgb kChannelColors[] = {
    0xFF7B31EB, // violet
    0xFF007FE1, // blue
    0xFFA2CE5B, // green
    0xFFFF4C53, // red
};

// The hex form has no alpha, so a translucent colour takes the rgba form, with alpha from 0 to
// 255: 0x3F000000 becomes rgba(0, 0, 0, 63).
QString css(const QColor &color)
{
    return color.alpha() == 255
               ? color.name(QColor::HexRgb)
               : QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

#define DOD_THEME_COLOR_ROW(name, argb) {QLatin1StringView(#name), argb},
// Built from the same list as the ThemeColor enum, so an enum value is also its row's index; color
// relies on that. The stored name serves the lookup in sheet.
constexpr struct
{
    QLatin1StringView name;
    QRgb argb;
} kColors[] = {DOD_THEME_COLORS(DOD_THEME_COLOR_ROW)};
#undef DOD_THEME_COLOR_ROW

#define DOD_THEME_TEXT_ROW(name, size, weight) {QLatin1StringView(#name), {size, QFont::weight}},
constexpr struct
{
    QLatin1StringView name;
    ThemeTextStyle style;
} kTextStyles[] = {DOD_THEME_TEXT_STYLES(DOD_THEME_TEXT_ROW)};
#undef DOD_THEME_TEXT_ROW

Q_LOGGING_CATEGORY(lcTheme, "dod.theme")

bool isNameCharacter(QChar c)
{
    // ASCII letters and digits, so a space, semicolon, hyphen or underscore ends a name in sheet.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Whole pixels only: Qt's style-sheet parser ignores a size with a decimal point.
QString pixels(qreal value)
{
    return QString::number(qRound(value)) + QStringLiteral("px");
}

} // namespace

RoziziThemeData RoziziThemeData::toolkitDefault()
{
    const QColor primary = QColor::fromRgba(0xFF2196F3);
    RoziziThemeData data;
    data.primaryColor = primary;
    data.primaryColorLight = QColor::fromRgba(0xFFBBDEFB);
    data.primaryColorDark = QColor::fromRgba(0xFF1976D2);
    // trackHeight stays unset here, and the slider track shape draws nothing until a theme gives
    // it one above 0.
    data.sliderTheme.activeTrackColor = primary;
    data.sliderTheme.inactiveTrackColor = QColor(primary.red(), primary.green(), primary.blue(), 61);
    data.sliderTheme.disabledActiveTrackColor = QColor(0, 0, 0, 82);
    data.sliderTheme.disabledInactiveTrackColor = QColor(0, 0, 0, 31);
    data.sliderTheme.thumbColor = primary;
    return data;
}

RoziziTheme::RoziziTheme(RoziziThemeData initial, QObject *parent)
    : toolkit::ChangeNotifier(parent)
    , m_themeData(std::move(initial))
{
}

QColor RoziziTheme::channelColor(int index)
{
    return QColor::fromRgba(kChannelColors[std::clamp(index, 0, 3)]);
}

QColor RoziziTheme::volumeActive(const QColor &bar)
{
    // The alpha is replaced, not scaled: a bar that is already translucent also ends at 200.
    QColor active = bar;
    active.setAlpha(200);
    return active;
}

void RoziziTheme::changeColor(int index)
{
    const QColor c = channelColor(index);
    const QColor white(Qt::white);
    // Works on a copy, so settings not named below survive the change, such as the slider's track
    // height and its disabled colours.
    RoziziThemeData next = m_themeData;

    next.primaryColor = c;
    next.primaryColorLight = c;
    next.primaryColorDark = c;

    auto &appBar = next.appBarTheme;
    appBar.backgroundColor = c;
    appBar.surfaceTintColor = QColor(Qt::transparent);
    appBar.iconColor = white;
    // An existing title style keeps its font size and changes colour alone; a missing one is
    // created at 20 pixels.
    if (appBar.titleTextStyle)
        appBar.titleTextStyle->color = white;
    else
        appBar.titleTextStyle = RoziziThemeData::TextStyle{white, 20};

    next.floatingActionButtonTheme = {white, c, true};
    next.progressIndicatorTheme = {c, QColor::fromRgba(grey300), QColor::fromRgba(grey300)};

    next.sliderTheme.activeTrackColor = c;
    next.sliderTheme.thumbColor = c;
    next.sliderTheme.inactiveTrackColor = QColor::fromRgba(grey);

    next.tabBarTheme.dividerHeight = 0;
    next.dialogTheme = {QColor(Qt::transparent), QMarginsF(8, 8, 8, 8)};
    next.dividerTheme = {QColor::fromRgba(grey200), 0};
    next.expansionTileTheme.borderColor = QColor::fromRgba(grey200);

    // The new data must be in place before the call below, since listeners read it back through
    // themeData and the style-sheet methods.
    m_themeData = std::move(next);
    notifyListeners();
}

QPalette RoziziTheme::palette(const QPalette &base) const
{
    QPalette p = base;
    const QColor ground = color(ThemeColor::ground);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, ground);
        p.setColor(group, QPalette::Base, ground);
    }
    // Without a group, setColor writes the active, inactive and disabled groups together. Roles
    // not set here keep the values of base.
    p.setColor(QPalette::Highlight, m_themeData.primaryColor);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, m_themeData.primaryColor);
    return p;
}

QColor RoziziTheme::color(ThemeColor name)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would drop; the
    // translucent names depend on it.
    return QColor::fromRgba(kColors[static_cast<int>(name)].argb);
}

QColor RoziziTheme::color(ThemeColor name, int alpha)
{
    // The given alpha replaces the one in the table, so shadow with 255 comes out as opaque black.
    QColor c = color(name);
    c.setAlpha(alpha);
    return c;
}

QString RoziziTheme::css(ThemeColor name)
{
    // The leading :: reaches the helper at the top, which this method's own name would otherwise
    // hide.
    return ::css(color(name));
}

QString RoziziTheme::fontSizeCss(qreal pixelSize)
{
    // A text scaled down to less than a pixel still asks for one: Qt refuses a size of 0
    // with a warning for every font made from the sheet.
    return QStringLiteral("font-size: %1").arg(pixels(std::max<qreal>(pixelSize, 1)));
}

QFont RoziziTheme::font(ThemeText name, QFont base)
{
    const ThemeTextStyle style = textStyle(name);
    base.setPixelSize(style.pixelSize);
    base.setWeight(style.weight);
    return base;
}

QFont RoziziTheme::fittedFont(ThemeText name, const QString &text, int width, QFont base)
{
    QFont fitted = font(name, std::move(base));
    // The metrics belong to one font size and are made anew for each try. At 6 pixels the loop
    // ends even if the text is still too wide, so a caller may have to elide or clip it.
    while (fitted.pixelSize() > 6 && QFontMetrics(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

QString RoziziTheme::sheet(QStringView withNames)
{
    QString out;
    out.reserve(withNames.size() + 64);
    qsizetype i = 0;
    while (i < withNames.size()) {
        const QChar c = withNames[i];
        qsizetype end = i + 1;
        // Takes the longest run of name characters, so "@black10" is not read as "black" followed
        // by "10". For a character other than @, end stays at i + 1.
        while (c == u'@' && end < withNames.size() && isNameCharacter(withNames[end]))
            ++end;
        // An ordinary character, or an @ with no name after it, is copied as it stands.
        if (end == i + 1) {
            out += c;
            ++i;
            continue;
        }
        const QStringView name = withNames.mid(i + 1, end - i - 1);
        const auto colour = std::find_if(std::begin(kColors), std::end(kColors), [&](const auto &row) { return row.name == name; });
        const auto text = std::find_if(std::begin(kTextStyles), std::end(kTextStyles), [&](const auto &row) { return row.name == name; });
        // Colours are tried first, so a name present in both lists would give the colour. Names
        // match exactly, case included.
        if (colour != std::end(kColors)) {
            out += ::css(QColor::fromRgba(colour->argb));
        } else if (text != std::end(kTextStyles)) {
            // No closing semicolon is added, so the sheet must write its own: "@smallSemibold;"
            // becomes "font-size: 13px; font-weight: 600;".
            out += QStringLiteral("font-size: %1px").arg(text->style.pixelSize);
            if (text->style.weight != QFont::Normal)
                out += QStringLiteral("; font-weight: %1").arg(int(text->style.weight));
        } else {
            qCWarning(lcTheme) << "no colour or text style named" << name;
            out += withNames.mid(i, end - i);
        }
        // Resumes at the character that ended the name, which the next round copies or reads as a
        // new @.
        i = end;
    }
    return out;
}

QString RoziziTheme::appBarStyleSheet() const
{
    const auto &appBar = m_themeData.appBarTheme;
    // Before the first changeColor the default theme has no bar colour, and the primary colour
    // stands in. After changeColor(0) on that theme the result is "background-color: #7b31eb;
    // color: #ffffff; font-size: 20px;".
    QString out = QStringLiteral("background-color: %1;").arg(::css(appBar.backgroundColor.value_or(m_themeData.primaryColor)));
    if (appBar.titleTextStyle) {
        out += QStringLiteral(" color: %1;").arg(::css(appBar.titleTextStyle->color));
        if (appBar.titleTextStyle->fontSize)
            out += QStringLiteral(" font-size: %1;").arg(pixels(*appBar.titleTextStyle->fontSize));
    }
    return out;
}

QString RoziziTheme::progressBarStyleSheet() const
{
    // Unset values fall back to grey300 for the track and the primary colour for the chunk, so the
    // default theme also gives complete rules.
    const auto &progress = m_themeData.progressIndicatorTheme;
    return QStringLiteral("QProgressBar { background-color: %1; border: none; } QProgressBar::chunk { background-color: %2; }")
        .arg(::css(progress.linearTrackColor.value_or(QColor::fromRgba(grey300))),
             ::css(progress.color.value_or(m_themeData.primaryColor)));
}
