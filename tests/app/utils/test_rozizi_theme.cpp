/*
 * These tests follow the theme from a channel number to what reaches the screen. changeColor
 * rewrites the theme data, and the palette and style sheets are read from it; sheet replaces
 * @names with colours and text styles, and a real QLabel shows that Qt's parser accepts the
 * result. The slider's track shape is checked in two steps: segments is compared as plain
 * rectangles and colours, then paint draws into an image whose pixels are read.
 */
#include "app/utils/rozizi_rounded_rect_slider_track_shape.h"
#include "app/utils/rozizi_theme.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RoziziTheme, ChannelColoursRecolourTheTheme)
{
    // Numbers outside 1 to 3 take the colour of the nearer end: -2 gives the same as 0, and 7 the
    // same as 3.
    const std::pair<int, QRgb> cases[] = {
        {-2, 0xFF7B31EB},
        {0, 0xFF7B31EB},
        {1, 0xFF007FE1},
        {2, 0xFFA2CE5B},
        {3, 0xFFFF4C53},
        {7, 0xFFFF4C53},
    };
    for (const auto &[index, rgb] : cases) {
        SCOPED_TRACE(index);
        // A new theme for each case, so that a field which changeColor misses cannot pass with the
        // colour of the case before.
        RoziziTheme theme;
        theme.changeColor(index);
        const QColor c = QColor::fromRgba(rgb);
        const RoziziThemeData &d = theme.themeData();
        EXPECT_EQ(d.primaryColor, c);
        EXPECT_EQ(d.primaryColorLight, c);
        EXPECT_EQ(d.primaryColorDark, c);
        EXPECT_EQ(d.appBarTheme.backgroundColor, c);
        EXPECT_EQ(d.appBarTheme.surfaceTintColor, QColor(Qt::transparent));
        EXPECT_EQ(d.appBarTheme.iconColor, QColor(Qt::white));
        EXPECT_EQ(d.appBarTheme.titleTextStyle, (RoziziThemeData::TextStyle{QColor(Qt::white), 20}));
        EXPECT_EQ(d.floatingActionButtonTheme, (RoziziThemeData::FloatingActionButtonTheme{QColor(Qt::white), c, true}));
        EXPECT_EQ(d.progressIndicatorTheme.color, c);
        EXPECT_EQ(d.progressIndicatorTheme.linearTrackColor, QColor::fromRgba(0xFFE0E0E0));
        EXPECT_EQ(d.progressIndicatorTheme.circularTrackColor, QColor::fromRgba(0xFFE0E0E0));
        EXPECT_EQ(d.sliderTheme.activeTrackColor, c);
        EXPECT_EQ(d.sliderTheme.thumbColor, c);
        EXPECT_EQ(d.sliderTheme.inactiveTrackColor, QColor::fromRgba(0xFF9E9E9E));
        EXPECT_EQ(d.tabBarTheme.dividerHeight, 0);
        EXPECT_EQ(d.dialogTheme.actionsPadding, QMarginsF(8, 8, 8, 8));
        EXPECT_EQ(d.dividerTheme.color, QColor::fromRgba(0xFFEEEEEE));
        EXPECT_EQ(d.dividerTheme.thickness, 0);
        EXPECT_EQ(d.expansionTileTheme.borderColor, QColor::fromRgba(0xFFEEEEEE));
        EXPECT_EQ(theme.palette().color(QPalette::Highlight), c);
        // Whatever the base palette, no state of a widget grounds it in the toolkit's grey.
        const QPalette grounded = theme.palette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
        // A palette made from one grey derives its other shades from it, so each group has to be
        // overridden, the disabled one included.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_EQ(grounded.color(group, QPalette::Window), QColor(Qt::white));
            EXPECT_EQ(grounded.color(group, QPalette::Base), QColor(Qt::white));
        }
        // name() writes the colour as #rrggbb without alpha, which is the form the style sheets
        // use.
        EXPECT_TRUE(theme.appBarStyleSheet().contains(QStringLiteral("background-color: %1;").arg(c.name())));
        EXPECT_TRUE(theme.progressBarStyleSheet().contains(QStringLiteral("::chunk { background-color: %1; }").arg(c.name())));
    }
}

TEST(RoziziTheme, StartsUnchangedAndNotifiesOnEveryChange)
{
    RoziziThemeData initial = RoziziThemeData::toolkitDefault();
    // Black and 16 differ from what the channel sets or leaves, so the checks below can tell that
    // the title's colour was replaced and its size kept.
    initial.appBarTheme.titleTextStyle = RoziziThemeData::TextStyle{QColor(Qt::black), 16};
    initial.sliderTheme.trackHeight = 4;
    RoziziTheme theme(initial);
    EXPECT_EQ(theme.themeData(), initial);

    QSignalSpy spy(&theme, &toolkit::ChangeNotifier::changed);
    theme.changeColor(1);
    const RoziziThemeData first = theme.themeData();
    // The same channel a second time changes no data but is announced all the same, so a listener
    // cannot take the signal as proof of a difference.
    theme.changeColor(1);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(theme.themeData(), first);
    // Settings the channel does not touch stay; the title keeps its size.
    EXPECT_EQ(first.appBarTheme.titleTextStyle, (RoziziThemeData::TextStyle{QColor(Qt::white), 16}));
    EXPECT_EQ(first.sliderTheme.trackHeight, 4);
    EXPECT_EQ(first.sliderTheme.disabledActiveTrackColor, initial.sliderTheme.disabledActiveTrackColor);
    EXPECT_EQ(theme.appBarStyleSheet(), QStringLiteral("background-color: #007fe1; color: #ffffff; font-size: 16px;"));
}

TEST(RoziziTheme, StyleSheetsNameTheThemesColoursAndTextStyles)
{
    // A text style stands for declarations without a last semicolon, so the one written after the
    // name closes them. A translucent colour becomes rgba() with its alpha from 0 to 255. The
    // longest name counts: @lineLight must not be read as @line followed by Light. A %1 passes
    // through, so a sheet can still be filled with arg afterwards.
    const std::pair<QString, QString> cases[] = {
        {u"color: @textHint; @caption;"_s, u"color: #9e9e9e; font-size: 12px;"_s},
        {u"QPushButton { border: 1px solid @line; @bodySemibold; }"_s,
         u"QPushButton { border: 1px solid #e0e0e0; font-size: 14px; font-weight: 600; }"_s},
        {u"background: @shadow;"_s, u"background: rgba(0, 0, 0, 63);"_s},
        {u"#lineBox{background:@lineLight}"_s, u"#lineBox{background:#eeeeee}"_s},
        // Only names: a picture's scale, a lone sign and a name the theme lacks stay as written.
        {u"icon@2x.png @ @textHnit"_s, u"icon@2x.png @ @textHnit"_s},
        {u"color: %1; @headlineBold"_s, u"color: %1; font-size: 20px; font-weight: 700"_s},
    };
    for (const auto &[withNames, expected] : cases) {
        SCOPED_TRACE(withNames.toStdString());
        EXPECT_EQ(RoziziTheme::sheet(withNames), expected);
    }
}

TEST(RoziziTheme, NamedStylesReachTheWidgets)
{
    // Through Qt's own style-sheet parser: a label styled by names gets the colour, size and
    // weight they stand for, and a font taken by name keeps the rest of the base font.
    QLabel label(u"텍스트"_s);
    label.setStyleSheet(RoziziTheme::sheet(u"color: @textSecondary; @captionBold;"));
    // The label is never shown, and a style sheet reaches the palette and the font only when the
    // widget is polished.
    label.ensurePolished();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor::fromRgba(0xFF757575));
    EXPECT_EQ(label.font().pixelSize(), 12);
    EXPECT_EQ(label.font().weight(), QFont::Bold);

    QFont base(u"Sans"_s);
    // The theme's style sets size and weight; the italic is there to show that the rest of the
    // base font survives.
    base.setItalic(true);
    const QFont font = RoziziTheme::font(ThemeText::smallSemibold, base);
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(RoziziTheme::color(ThemeColor::barrier), QColor(0, 0, 0, 128));
    EXPECT_EQ(RoziziTheme::css(ThemeColor::accent), u"#007fe1"_s);
}

TEST(RoziziTheme, TranslucentStepsAndRunTimeSizesReachTheWidgets)
{
    // A text size is a constant expression, so that a screen's size constants take it.
    static_assert(RoziziTheme::textStyle(ThemeText::caption).pixelSize == 12);
    QLabel label(u"텍스트"_s);
    // arg fills in the size before sheet replaces the names, so the sheet gets the finished text.
    label.setStyleSheet(RoziziTheme::sheet(u"color: @black38; %1;"_s.arg(RoziziTheme::fontSizeCss(21))));
    label.ensurePolished();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 0, 97));
    EXPECT_EQ(label.font().pixelSize(), 21);

    // Each step is the colour the screens drew before it had a name.
    const struct
    {
        ThemeColor name;
        // The alphas are written out because the number in a name is not always an exact
        // percentage: 38 % of 255 is 97 as for black38, but 9 % would be 23 while black9 has 24.
        int alpha;
    } blacks[] = {{ThemeColor::black9, 24}, {ThemeColor::black10, 26}, {ThemeColor::black12, 31}, {ThemeColor::black16, 40}, {ThemeColor::black20, 51}, {ThemeColor::black24, 60}, {ThemeColor::black30, 77}, {ThemeColor::black38, 97}, {ThemeColor::black54, 138}, {ThemeColor::black60, 153}, {ThemeColor::black75, 191}, {ThemeColor::black80, 204}, {ThemeColor::black87, 222}},
      whites[] = {{ThemeColor::white12, 30}, {ThemeColor::white30, 77}, {ThemeColor::white35, 90}, {ThemeColor::white63, 160}, {ThemeColor::white70, 179}, {ThemeColor::white80, 204}, {ThemeColor::white95, 242}};
    for (const auto &step : blacks)
        EXPECT_EQ(RoziziTheme::color(step.name), QColor(0, 0, 0, step.alpha)) << step.alpha;
    for (const auto &step : whites)
        EXPECT_EQ(RoziziTheme::color(step.name), QColor(255, 255, 255, step.alpha)) << step.alpha;
    EXPECT_EQ(RoziziTheme::sheet(u"background: @white30;"), u"background: rgba(255, 255, 255, 77);"_s);
}

// A track 4 high in a box of 200 by 20, with four different colours, so that a mix-up of active
// and inactive or of enabled and disabled shows in a comparison.
class SliderTrackShapeTest : public ::testing::Test
{
protected:
    SliderTrackShapeTest()
    {
        theme.trackHeight = 4;
        theme.activeTrackColor = QColor::fromRgba(0xFF007FE1);
        theme.inactiveTrackColor = QColor::fromRgba(0xFF9E9E9E);
        theme.disabledActiveTrackColor = QColor(0, 0, 0, 80);
        theme.disabledInactiveTrackColor = QColor(0, 0, 0, 30);
    }
    RoziziThemeData::SliderTheme theme;
    RoziziRoundedRectSliderTrackShape shape;
    const QSizeF box{200, 20};
};

TEST_F(SliderTrackShapeTest, SegmentsAroundTheThumb)
{
    // The track is centred in the height of the box: (20 - 4) / 2 = 8. An offset moves it whole,
    // so 30 + 8 = 38.
    EXPECT_EQ(shape.getPreferredRect(box, theme), QRectF(0, 8, 200, 4));
    EXPECT_EQ(shape.getPreferredRect(box, theme, QPointF(10, 30)), QRectF(10, 38, 200, 4));

    // The thumb's centre at x = 50 divides the track, and the segments come from left to right.
    // The 1.0 stands for a fully enabled slider.
    const auto ltr = shape.segments({}, 1.0, Qt::LeftToRight, QPointF(50, 10), box, theme);
    ASSERT_EQ(ltr.size(), 2);
    EXPECT_EQ(ltr[0].rect, QRectF(QPointF(0, 8), QPointF(50, 12)));
    EXPECT_EQ(ltr[0].color, theme.activeTrackColor);
    // Half the track's height of 4, so that a rounded end is a half circle.
    EXPECT_EQ(ltr[0].radius, 2);
    EXPECT_TRUE(ltr[0].roundLeft && ltr[0].roundRight);
    EXPECT_EQ(ltr[1].rect, QRectF(QPointF(50, 8), QPointF(200, 12)));
    EXPECT_EQ(ltr[1].color, theme.inactiveTrackColor);
    // The two segments meet under the thumb, and the right one begins there with a straight edge.
    EXPECT_FALSE(ltr[1].roundLeft);
    EXPECT_TRUE(ltr[1].roundRight);

    const auto rtl = shape.segments({}, 1.0, Qt::RightToLeft, QPointF(50, 10), box, theme);
    ASSERT_EQ(rtl.size(), 2);
    // The direction swaps the colours and not the places: the thumb stays at x = 50, and the part
    // on its left is now the inactive one.
    EXPECT_EQ(rtl[0].color, theme.inactiveTrackColor);
    // The active segment reaches one pixel further up and down here, from 7 to 13, where the
    // inactive track lies between 8 and 12.
    EXPECT_EQ(rtl[1].rect, QRectF(QPointF(50, 7), QPointF(200, 13)));
    EXPECT_EQ(rtl[1].color, theme.activeTrackColor);

    const auto disabled = shape.segments({}, 0.0, Qt::LeftToRight, QPointF(50, 10), box, theme);
    EXPECT_EQ(disabled[0].color, theme.disabledActiveTrackColor);
    EXPECT_EQ(disabled[1].color, theme.disabledInactiveTrackColor);
    // Halfway between enabled and disabled each component is averaged by itself and rounded: alpha
    // (255 + 80) / 2 is 168, green 127 / 2 is 64 and blue 225 / 2 is 113.
    EXPECT_EQ(shape.segments({}, 0.5, Qt::LeftToRight, QPointF(50, 10), box, theme)[0].color, QColor(0, 64, 113, 168));

    RoziziThemeData::SliderTheme noHeight = theme;
    noHeight.trackHeight.reset();
    // Without a height the rectangle falls back to 1, but segments gives nothing to draw, just as
    // for a height of 0.
    EXPECT_EQ(shape.getPreferredRect(box, noHeight).height(), 1);
    EXPECT_TRUE(shape.segments({}, 1.0, Qt::LeftToRight, QPointF(50, 10), box, noHeight).isEmpty());
    noHeight.trackHeight = 0;
    EXPECT_TRUE(shape.segments({}, 1.0, Qt::LeftToRight, QPointF(50, 10), box, noHeight).isEmpty());
}

TEST_F(SliderTrackShapeTest, PaintsTheSegments)
{
    QImage image(200, 20, QImage::Format_ARGB32);
    // Starts fully transparent, so that the alpha of a pixel tells whether the track covered it.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block and so has finished with the image before the pixels
        // are read.
        QPainter painter(&image);
        shape.paint(painter, {}, 1.0, Qt::LeftToRight, QPointF(50, 10), box, theme);
    }
    // x = 25 lies left of the thumb and x = 120 right of it, both well away from the rounded ends;
    // y = 10 is the middle of the track.
    EXPECT_EQ(image.pixel(25, 10), theme.activeTrackColor.rgba());
    EXPECT_EQ(image.pixel(120, 10), theme.inactiveTrackColor.rgba());
    // Row 3 is above the track, which begins at row 8.
    EXPECT_EQ(qAlpha(image.pixel(120, 3)), 0);
    EXPECT_LT(qAlpha(image.pixel(0, 8)), 128); // rounded corner
    // Two pixels in, the radius of 2 is used up and the top row is fully covered.
    EXPECT_EQ(qAlpha(image.pixel(2, 8)), 255);
}

} // namespace
