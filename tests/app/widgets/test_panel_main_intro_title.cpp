/*
 * Exercises the title card in two halves: the static picker that draws one address from a list of
 * sub banners, and the constructed card, which is read back through its getters. The first half
 * feeds the picker lists from introBanners, while the second hands the card its banner directly,
 * so the random choice never affects it.
 */
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/panels/panel_main_intro_title.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QList<ModelSubBanner> introBanners(int count)
{
    QList<ModelSubBanner> list;
    for (int i = 0; i < count; ++i) {
        ModelSubBanner banner;
        banner.adverID = i + 1;
        // Numbering starts at 1 and keeps the addresses distinct, so a set of them counts the
        // banners drawn.
        banner.adverURL = QStringLiteral("http://127.0.0.1:9/banner%1.png").arg(i + 1);
        list.append(banner);
    }
    return list;
}

TEST(PanelMainIntroTitle, ABannerIsPickedAtRandomAmongTheChannelsSubBannersAndNoneWithout)
{
    EXPECT_EQ(PanelMainIntroTitle::randomBannerUrl(std::nullopt), std::nullopt);
    EXPECT_EQ(PanelMainIntroTitle::randomBannerUrl(QList<ModelSubBanner>{}), std::nullopt);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(PanelMainIntroTitle::randomBannerUrl(introBanners(1)), introBanners(1).constFirst().adverURL);

    QSet<QString> picked;
    // A missing result would enter the set as an empty string and make four entries beside the
    // three addresses.
    for (int i = 0; i < 60; ++i)
        picked.insert(PanelMainIntroTitle::randomBannerUrl(introBanners(3)).value_or(QString()));
    EXPECT_EQ(picked.size(), 3); // every banner can come (missing one here: a chance of 2^-35)
}

TEST(PanelMainIntroTitle, ShowsItsTextsAndABannerBoxOnlyWithABannerAndTakesNoTouches)
{
    // No banner and an empty address must both leave bannerView null; only the third case builds
    // the view.
    for (const std::optional<QString> &banner : {std::optional<QString>(), std::optional<QString>(QString()),
                                                 std::optional<QString>(QStringLiteral("http://127.0.0.1:9/b.png"))}) {
        PanelMainIntroTitle card(QStringLiteral("zeVU"), QStringLiteral("아침 방송"), QStringLiteral("07:00 ~ 09:00"), banner);
        EXPECT_EQ(card.channelName(), QStringLiteral("zeVU"));
        EXPECT_EQ(card.programName(), QStringLiteral("아침 방송"));
        EXPECT_EQ(card.dispTime(), QStringLiteral("07:00 ~ 09:00"));
        const bool hasBanner = banner && !banner->isEmpty();
        EXPECT_EQ(card.bannerView() != nullptr, hasBanner);
        if (hasBanner) {
            EXPECT_EQ(card.bannerView()->options().path, *banner);
            EXPECT_EQ(card.bannerView()->options().fit, BoxFit::fill);
        }
        EXPECT_TRUE(card.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

} // namespace
