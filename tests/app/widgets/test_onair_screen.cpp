#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/program_time_info.h"
#include "app/managers/station_info.h"
#include "app/routes/route_onair.h"
#include "app/widgets/controls/control_onair_appbar.h"
#include "app/widgets/panels/panel_onair_channel.h"
#include "testkit/wait.h"
#include "tests/support/test_config.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

TEST(OnairChannelPage, TheDjPictureOnSmallAndLargeScreens)
{
    struct Case
    {
        double height;
        int divisor;
        double shift;
        double above;
    };
    const Case cases[] = {
        {699, 7, 0.06, (699.0 - 346 - 56) / 7},
        {700, 4, 0.0, (700.0 - 346 - 56) / 4},
        {768, 4, 0.0, (768.0 - 346 - 56) / 4},
        {300, 7, 0.06, 0.0}, // shorter than the panel's reserve: no room above
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        const PanelOnairChannel::DjPictureLayout layout = PanelOnairChannel::djPictureLayout(c.height);
        EXPECT_EQ(layout.divisor, c.divisor);
        EXPECT_DOUBLE_EQ(layout.shift, c.shift);
        EXPECT_DOUBLE_EQ(layout.spaceAbove, c.above);
        EXPECT_DOUBLE_EQ(layout.spaceBelow, 346.0 - 56);
    }
}

TEST(OnairChannelPage, PicturesByNumber)
{
    EXPECT_EQ(PanelOnairChannel::backgroundAsset(3), QStringLiteral("assets/images/img_program/background/BG_3.jpg"));
    const std::pair<int, const char *> objects[] = {
        {0, ""}, {1, "assets/images/img_program/object/1.png"}, {3, "assets/images/img_program/object/3.png"}, {4, ""}, {-1, ""}};
    for (const auto &[number, asset] : objects)
        EXPECT_EQ(PanelOnairChannel::objectAsset(number), QString::fromLatin1(asset)) << number;
}

// The shading's stops never go back: where a later stop would lie above an earlier one it
// stands where that one stands.
// The page's pictures are decoded aside: at a change of programme the layers shown stay in
// view until the new ones are ready, so the page never shows its white ground between them,
// and a change that comes while pictures are on their way leaves only the newest layers.
TEST(OnairChannelPage, ANewProgrammesPicturesReplaceTheShownOnesOnlyWhenReady)
{
    const auto onAir = [](int bgMain) {
        ModelProgram program;
        program.bgMain = bgMain;
        program.bgMainObj = 1;
        return QList<ProgramTimeInfoRef>{std::make_shared<const ProgramTimeInfo>(ProgramTimeInfo::Duration(0), ProgramTimeInfo::Duration(1), program)};
    };
    OnairProgramProvider onair({});
    onair.checkUpdate(0, onAir(1));
    PanelOnairChannel page(0, onair, {});
    page.resize(432, 738);
    page.show();
    const auto ready = [&page] {
        return page.backgroundView() && page.backgroundView()->isVisible() && page.objectView() && page.objectView()->isVisible();
    };
    ASSERT_TRUE(testing_support::waitUntil(ready));
    QPointer<RoziziImageView> shown = page.backgroundView();

    onair.checkUpdate(0, onAir(2));
    QPointer<RoziziImageView> superseded = page.backgroundView();
    onair.checkUpdate(0, onAir(3));
    // Decoding: the shown layers stay in view, the newest wait hidden.
    ASSERT_EQ(page.backgroundView()->state(), RoziziImageView::State::loading);
    EXPECT_TRUE(shown && shown->isVisible());
    EXPECT_FALSE(page.backgroundView()->isVisible());
    EXPECT_TRUE(superseded.isNull());

    ASSERT_TRUE(testing_support::waitUntil(ready));
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(page.backgroundView()->options().path, PanelOnairChannel::backgroundAsset(3));
    EXPECT_EQ(page.backgroundView()->geometry(), page.rect());
    EXPECT_EQ(page.findChildren<RoziziImageView *>().size(), 2);
}

TEST(OnairChannelPage, ShadingStopsRiseDownThePage)
{
    for (const int bgGrad : {0, 40, 100, 200}) {
        const QList<double> stops = PanelOnairChannel::shadingStops(768, bgGrad);
        for (int i = 1; i < stops.size(); ++i)
            EXPECT_GE(stops.at(i), stops.at(i - 1)) << bgGrad << " " << i;
    }
    EXPECT_DOUBLE_EQ(PanelOnairChannel::shadingStops(768, 100).last(), 1.5 * 422 / 768);
}

TEST(OnairScreen, TitleTagsAndTabLabels)
{
    EXPECT_EQ(RouteOnair::titleTag(0, 3), QStringLiteral("oiht03"));
    EXPECT_EQ(RouteOnair::titleTag(2, 1), QStringLiteral("oiht21"));
    testing_support::ScopedConfig config;
    resetStationInfosForTesting();
    EXPECT_EQ(ControlOnairAppbar::labels(),
              (QStringList{QStringLiteral("zeVU"), QStringLiteral("riZU"), QStringLiteral("VOVE7"), QStringLiteral("팟캐스트 ")}));
    EXPECT_DOUBLE_EQ(ControlOnairAppbar::selectedness(1, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(ControlOnairAppbar::selectedness(1, 1.25), 0.75);
    EXPECT_DOUBLE_EQ(ControlOnairAppbar::selectedness(3, 1.0), 0.0);
    resetStationInfosForTesting();
}

// The bar is transparent over pages of any colour: the selected label, with its shadow,
// stands out from a white page, the grey of a picture still loading and a dark picture alike.
// A label not selected has no shadow: nothing of it is darker than the page, and it shows as
// lighter letters on a dark page.
TEST(OnairScreen, OnlyTheSelectedTabLabelHasAShadow)
{
    for (const QColor background : {QColor(Qt::white), QColor(0xE6, 0xE6, 0xE6), QColor(0x20, 0x20, 0x20)}) {
        for (const QString &label : {QStringLiteral("zeVU"), QStringLiteral("VOVE7"), QStringLiteral("팟캐스트 ")}) {
            for (const double selectedness : {0.0, 0.25, 1.0}) {
                QImage cell(108, ControlOnairAppbar::kHeight, QImage::Format_ARGB32_Premultiplied);
                cell.fill(background);
                {
                    QPainter painter(&cell);
                    ControlOnairAppbar::paintLabel(painter, QRectF(cell.rect()), label, selectedness, QFont());
                }
                int darkest = 255;
                int brightest = 0;
                for (int y = 0; y < cell.height(); ++y) {
                    for (int x = 0; x < cell.width(); ++x) {
                        darkest = std::min(darkest, qGray(cell.pixel(x, y)));
                        brightest = std::max(brightest, qGray(cell.pixel(x, y)));
                    }
                }
                const int ground = qGray(background.rgb());
                const std::string what = label.toStdString() + " " + std::to_string(selectedness) + " on " + background.name().toStdString();
                if (selectedness >= 0.5) {
                    // Letters brighter than the ground, or an outline clearly darker than it.
                    EXPECT_GE(std::max(brightest - ground, ground - darkest), 90) << what;
                } else {
                    EXPECT_GE(darkest, ground) << what;
                    if (ground < 128) {
                        EXPECT_GE(brightest - ground, 90) << what;
                    }
                }
            }
        }
    }
}
