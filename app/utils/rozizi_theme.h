#pragma once

#include "toolkit/change_notifier.h"

#include <QColor>
#include <QMarginsF>
#include <QPalette>
#include <QString>

#include <optional>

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

    const RoziziThemeData &themeData() const { return m_themeData; }

    // Recolours the theme for a channel and notifies at once, on every call.
    void changeColor(int index);

    // The channel colour as the palette's highlight and link colours.
    QPalette palette(const QPalette &base = QPalette()) const;

    // Style-sheet declarations (no selector) for the widgets that style themselves.
    QString appBarStyleSheet() const;
    // Rules for a QProgressBar (its track and chunk).
    QString progressBarStyleSheet() const;

private:
    RoziziThemeData m_themeData;
};
