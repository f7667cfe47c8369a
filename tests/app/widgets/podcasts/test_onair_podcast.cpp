/*
 * Drives the on-air podcast page against a fake HTTP server and checks its banner rotation, its
 * recommendation, category and listened sections, and the other pages it opens. The fixture adds a
 * ProgramInfoDataManager to the shared PodcastTest, fills its banner and recommendation lists and
 * hands it to the context the page is built with. Tests therefore set routes and lists first, call
 * open(), then tap widgets or let time pass with settle(). They judge the outcome by the page's
 * accessors, the pages found below the window and the requests the server recorded.
 */
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_program_info_data.h"
#include "app/navigation/one_tap.h"
#include "app/routes/route_my_listen_podcast.h"
#include "app/routes/route_onair_podcast.h"
#include "app/routes/route_podcast_episode_list.h"
#include "app/routes/route_podcast_lists.h"
#include "app/routes/route_podcast_program_list.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/controls/control_onair_appbar.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/podcasts/tile_podcast_listen.h"
#include "app/widgets/podcasts/tile_podcast_square.h"
#include "platform/network_image_cache.h"
#include "tests/app/widgets/podcasts/podcast_fixture.h"
#include "tests/support/test_images.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace podcast_testing;
using fakes::FakeReply;

namespace {

const QString kBanners = QStringLiteral("/50/01/InfoCache_Podcast_Banner.asp");
const QString kRecommends = QStringLiteral("/50/01/InfoCache_Podcast_Recommend.asp");
const QString kTop5 = QStringLiteral("/50/03/GetInfo_Podcast_Program_Top5.asp");
const QString kEpisode = QStringLiteral("/50/03/GetInfo_Podcast_Item.asp");
// Given no reply in these tests; itemsReported() only reads back the requests that reached it.
const QString kBannerView = QStringLiteral("/50/99/Data_ViewCount_Podcast_Banner.asp");

// A banner or recommendation entry: a programme with one episode, or none when itemID is 0.
QJsonObject entry(int progID, int itemID = 0)
{
    QJsonObject made{{"progID", progID}, {"progName", QStringLiteral("방송 %1").arg(progID)}, {"img", QStringLiteral("pc_%1.jpg").arg(progID)}};
    // The three episode keys go in together or not at all, so an entry without an episode lacks
    // the itemID key instead of carrying a 0. entry(101, 500) has itemID 500 and the title 500회.
    if (itemID) {
        made.insert(QStringLiteral("itemID"), itemID);
        made.insert(QStringLiteral("itemTitle"), QStringLiteral("%1회").arg(itemID));
        made.insert(QStringLiteral("streamUrl"), QStringLiteral("http://127.0.0.1:9/podcast/%1.mp3").arg(itemID));
    }
    return made;
}

// Wraps the entries in an object under the one given key. With no entries the reply is still valid
// JSON holding an empty array, which is a different case from a failed request.
QByteArray listJson(const char *key, const QList<QJsonObject> &entries)
{
    QJsonArray list;
    for (const QJsonObject &one : entries)
        list.append(one);
    return QJsonDocument(QJsonObject{{QLatin1String(key), list}}).toJson(QJsonDocument::Compact);
}

// Owns the programme data the page reads. The context gets only a raw pointer to it, so the
// manager has to outlive the pages built from that context; TearDown() keeps that order.
class OnairPodcastTest : public PodcastTest
{
public:
    void SetUp() override
    {
        PodcastTest::SetUp();
        programs = std::make_unique<ProgramInfoDataManager>(sockets, polling, health);
        context.provide<ProgramInfoDataManager>(programs.get());
        // Both lists start empty, so a test that sets neither gets the placeholder banner and a
        // hidden recommendation section.
        setBanners({});
        setRecommends({});
    }
    void TearDown() override
    {
        // Taken down in the reverse order of building: first the window with its pages, then the
        // manager the context points to, then the base. Freeing the manager first could leave a
        // living page with a dangling pointer.
        window.reset();
        programs.reset();
        PodcastTest::TearDown();
    }
    void setBanners(const QList<QJsonObject> &banners)
    {
        server.route(kBanners, FakeReply::json(listJson("Podcast_Banner", banners)));
        // A new route alone leaves the manager with its old list, so the update is run here as
        // well. Call this before open() to have the page start with these banners.
        testing_support::runTask(programs->updatePodcastBanner());
    }
    void setRecommends(const QList<QJsonObject> &recommends)
    {
        server.route(kRecommends, FakeReply::json(listJson("Podcast_Recommend", recommends)));
        testing_support::runTask(programs->updatePodcastRecommend());
    }
    RouteOnairPodcast *open()
    {
        // Keeps the latest page for the helpers. bannerShown() and the tests use the pointer
        // without checking it, so open() has to come first; a second open() in one test moves them
        // on to the new page.
        page = show<RouteOnairPodcast>([this] { return new RouteOnairPodcast(context); });
        return page;
    }
    // The progID of the banner shown, 0 for the placeholder.
    int bannerShown() const { return page->shownBanner() ? page->shownBanner()->progInfo.progID : 0; }
    template<typename Page>
    Page *opened() const
    {
        // findChild searches the whole tree below the window and gives null when there is no such
        // page, so waiting for a non-null result tells that a tap has navigated.
        return window->findChild<Page *>();
    }
    // Gives one entry for each recorded view report, repeats included, so its size counts the
    // reports. The itemID parameter holds the banner's episode if it has one and its progID
    // otherwise: entry(101, 500) reports 500 and entry(102) reports 102.
    QStringList itemsReported() const
    {
        QStringList items;
        for (const auto &request : server.requestsTo(kBannerView))
            items.append(param(request, QStringLiteral("itemID")));
        return items;
    }

    // Its callback answers false every time. Being declared before programs, which is built with
    // it, it is also destroyed after it.
    HealtyCheckService health{[] { return false; }};
    std::unique_ptr<ProgramInfoDataManager> programs;
    // Not owned: the window's reset in TearDown() ends its use.
    RouteOnairPodcast *page = nullptr;
};

TEST_F(OnairPodcastTest, WithoutBannersThePlaceholderShowsStillAndOpensItsProgramme)
{
    open();
    EXPECT_EQ(bannerShown(), 0);
    EXPECT_FALSE(page->isRotating());
    // Two whole periods give a running timer time to fire, so the placeholder staying put is more
    // than a matter of checking too early.
    settle(RouteOnairPodcast::kRotationMs * 2);
    EXPECT_EQ(bannerShown(), 0);
    EXPECT_TRUE(page->recommendSection()->isHidden());

    // The placeholder takes taps like a real banner: it opens the list of kDummyProgID and sends a
    // view report. The report is waited for separately, since the list can be open before it
    // arrives.
    QTest::mouseClick(page->banner(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return opened<RoutePodcastEpisodeList>() != nullptr; }));
    EXPECT_EQ(opened<RoutePodcastEpisodeList>()->progID(), PodcastManager::kDummyProgID);
    ASSERT_TRUE(waitFor([this] { return !itemsReported().isEmpty(); }));
    EXPECT_EQ(itemsReported(), QStringList{"11003"});
}

TEST_F(OnairPodcastTest, BannersTurnEveryThreeSecondsOnlyWhileShown)
{
    struct Case
    {
        QList<QJsonObject> banners;
        QList<int> shown; // at 0, 3, 6 s
    };
    // Two banners wrap round to the first at the third reading. A single banner stays on 101, but
    // its timer is still expected to run, unlike the placeholder's.
    const Case cases[] = {{{entry(101), entry(102)}, {101, 102, 101}}, {{entry(101)}, {101, 101, 101}}};
    for (const Case &c : cases) {
        setBanners(c.banners);
        open();
        QList<int> seen;
        for (int i = 0; i < 3; ++i) {
            // Read before waiting, so the three readings fall after zero, one and two periods.
            seen.append(bannerShown());
            settle(RouteOnairPodcast::kRotationMs);
        }
        EXPECT_EQ(seen, c.shown);
        EXPECT_TRUE(page->isRotating());
    }

    // Hidden, it stands still and its timer is gone; shown again, it goes on from there.
    setBanners({entry(101), entry(102)});
    open();
    page->hide();
    EXPECT_FALSE(page->isRotating());
    // An odd number of periods matters here. Three turns of two banners would end on 102, so still
    // reading 101 proves that nothing turned; after two turns a running timer would be back on 101
    // unnoticed.
    settle(RouteOnairPodcast::kRotationMs * 3);
    EXPECT_EQ(bannerShown(), 101);
    page->show();
    settle(RouteOnairPodcast::kRotationMs);
    EXPECT_EQ(bannerShown(), 102);
}

// Network pictures, each answered a moment late and decoded on a worker: at every rotation
// the banner keeps the picture it shows until the next one is ready, never blank between.
TEST_F(OnairPodcastTest, TheBannerKeepsItsPictureUntilTheNextOneIsReady)
{
    // A cache in a fresh directory holds no picture from an earlier run, so both have to come from
    // the fake server. The cache is set for the class and not for one view, which is why it is set
    // back to null at the end.
    QTemporaryDir cacheDir;
    RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
        platform::ImageCacheConfig{QStringLiteral("podcastBannerTest"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
    QList<QJsonObject> banners;
    for (const int progID : {101, 102}) {
        const QByteArray png = testing_support::pngBytes(progID == 101 ? Qt::darkRed : Qt::darkBlue, {400, 400});
        const QString path = QStringLiteral("/pc/%1.png").arg(progID);
        // The delay opens a gap between the turn and the arrival of the new picture. Without it
        // the new picture might be there at once and a blank moment would go unseen.
        server.route(path, FakeReply::bytes(png, "image/png").delayed(100));
        QJsonObject banner = entry(progID);
        // Replaces the relative file name that entry() put in with a full URL on the fake server,
        // so the picture can really be fetched.
        banner.insert(QStringLiteral("img"), server.origin().toString() + path);
        banners.append(banner);
    }
    setBanners(banners);
    open();
    // Gives null unless the view is visible and its picture is ready, so one that is still loading
    // counts as no picture. shows() then tells the programmes apart by the end of the path.
    const auto shown = [this]() -> RoziziImageView * {
        auto *image = page->banner()->findChild<RoziziImageView *>(QStringLiteral("podcastBannerImage"));
        return image && image->isVisible() && image->state() == RoziziImageView::State::picture ? image : nullptr;
    };
    const auto shows = [&](int progID) {
        return shown() && shown()->options().path.endsWith(QStringLiteral("/pc/%1.png").arg(progID));
    };
    ASSERT_TRUE(waitFor([&] { return shows(101); }));
    // The first turn needs a picture not shown before; the next two come back to pictures that
    // have already been shown.
    for (const int next : {102, 101, 102}) {
        SCOPED_TRACE(next);
        settle(RouteOnairPodcast::kRotationMs);
        // The banner's programme has moved on by now, while the picture in sight may still be the
        // former one. So the next lines ask only that some picture is there, and shows(next) is
        // waited for afterwards.
        ASSERT_EQ(bannerShown(), next);
        // The only picture in sight in the banner, and whole over it.
        RoziziImageView *image = shown();
        ASSERT_NE(image, nullptr) << "the banner shows no picture";
        EXPECT_EQ(image->geometry(), page->banner()->rect());
        for (RoziziImageView *other : page->banner()->findChildren<RoziziImageView *>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(other == image || !other->isVisible());
        ASSERT_TRUE(waitFor([&] { return shows(next); }));
        // The replaced view has to be removed and not merely hidden, or each turn would leave one
        // more child in the banner.
        EXPECT_EQ(page->banner()->findChildren<RoziziImageView *>(Qt::FindDirectChildrenOnly).size(), 1);
    }
    RoziziImageView::setCacheForTesting(nullptr);
}

// The channel tabs are drawn white over the page: at its top over the banner's picture, and
// once the page is scrolled on one opaque ground as high as the bar, whatever scrolls beneath
// (section titles, cards' titles, a header): nothing of the page shows between the labels, and
// a pale unselected label keeps a contrast of 4.5:1 at least on that ground.
TEST_F(OnairPodcastTest, TheChannelLabelsStandOnOneGroundOverTheScrolledPage)
{
    QTemporaryDir cacheDir;
    RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
        platform::ImageCacheConfig{QStringLiteral("podcastTabsGroundTest"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
    server.route(QStringLiteral("/pc/101.png"), FakeReply::bytes(testing_support::pngBytes(Qt::darkRed, {400, 400}), "image/png"));
    QJsonObject banner = entry(101);
    banner.insert(QStringLiteral("img"), server.origin().toString() + QStringLiteral("/pc/101.png"));
    setBanners({banner});
    setRecommends({entry(201, 1), entry(202, 2), entry(203, 3)});
    open();
    ASSERT_TRUE(waitFor([&] {
        auto *image = page->banner()->findChild<RoziziImageView *>(QStringLiteral("podcastBannerImage"));
        return image && image->state() == RoziziImageView::State::picture;
    }));
    settle();
    EXPECT_FALSE(page->tabsGround()->isVisible());
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    // Guards the loop below, which starts 20 px above the banner's foot. With too short a scroll
    // range it could run no step at all and the test would pass having checked nothing.
    ASSERT_GT(bar->maximum(), page->banner()->height());
    // Relative luminance as WCAG defines it: each channel is made linear before it is weighted.
    // Black gives 0 and white 1, so the ratio (lighter + 0.05) / (darker + 0.05) runs from 1 to
    // 21.
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // Every position a bar's height on: over the banner's foot, the title row, each section.
    for (int scrolled = page->banner()->height() - 20; scrolled <= bar->maximum(); scrolled += ControlOnairAppbar::kHeight / 2) {
        SCOPED_TRACE(scrolled);
        bar->setValue(scrolled);
        settle();
        // Grabs the page and not the ground widget alone, so that content showing through would be
        // in the image. The strip is expected to hold one colour throughout, so the top left pixel
        // can serve as the reference for all others.
        const QImage band = page->grab(QRect(0, 0, page->width(), ControlOnairAppbar::kHeight)).toImage();
        const QColor ground = band.pixelColor(0, 0);
        int other = 0;
        for (int y = 0; y < band.height(); ++y) {
            for (int x = 0; x < band.width(); ++x)
                other += band.pixelColor(x, y) != ground ? 1 : 0;
        }
        ASSERT_EQ(other, 0) << "the page shows through the ground under the tabs";
        // A label not selected: white at 60 % over the ground.
        const QColor pale((255 * 6 + ground.red() * 4) / 10, (255 * 6 + ground.green() * 4) / 10, (255 * 6 + ground.blue() * 4) / 10);
        // The label is mixed towards white, so it is the lighter of the two and belongs on top of
        // the fraction. On a black ground it would be 153 in each channel, with a luminance of
        // about 0.32 and a ratio of about 7.4.
        EXPECT_GE((luminance(pale) + 0.05) / (luminance(ground) + 0.05), 4.5);
    }
    // The ground has to go away again at the top: its visibility follows the scroll position and
    // does not stay on once the page has been scrolled.
    bar->setValue(0);
    settle();
    EXPECT_FALSE(page->tabsGround()->isVisible());
    RoziziImageView::setCacheForTesting(nullptr);
}

TEST_F(OnairPodcastTest, ABannerWithAnEpisodePlaysItsCurrentEpisodeAndOneWithoutOpensItsList)
{
    // The server's current episode is 501 while the banner carries 500. The view report is still
    // expected to say 500, the number the banner was showing.
    server.route(kEpisode, FakeReply::json(R"({"progID":101,"progName":"방송 101","itemID":501,"itemTitle":"새 회차","streamUrl":"http://127.0.0.1:9/podcast/501.mp3"})"));
    setBanners({entry(101, 500), entry(102)});
    open();
    QTest::mouseClick(page->banner(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return !server.requestsTo(kEpisode).isEmpty() && itemsReported().size() == 1; }));
    EXPECT_EQ(itemsReported(), QStringList{"500"});
    // The banner takes its next tap once the episode is playing (the listened record is read
    // off the interface thread, which takes real time on a busy machine).
    ASSERT_TRUE(waitFor([this] { return !OneTap::isBusy(page->banner()); }));
    // Checked only after the tap has been dealt with; earlier, the list might be missing just
    // because it had no time to open.
    EXPECT_EQ(opened<RoutePodcastEpisodeList>(), nullptr);

    settle(RouteOnairPodcast::kRotationMs);
    ASSERT_EQ(bannerShown(), 102);
    QTest::mouseClick(page->banner(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return opened<RoutePodcastEpisodeList>() != nullptr; }));
    EXPECT_EQ(opened<RoutePodcastEpisodeList>()->progID(), 102);
    // The view report goes out without waiting: it may reach the server after the list opened.
    EXPECT_TRUE(waitFor([this] { return itemsReported().size() == 2; }));
    EXPECT_EQ(itemsReported(), (QStringList{"500", "102"}));
}

TEST_F(OnairPodcastTest, CategoriesShowTheirProgrammesTheirEmptyTextOrTheErrorWithRetry)
{
    // One handler gives the sections different ends: category 0 fails, 3 is empty, and 1 and 2 get
    // two programmes each, 11 and 12 for category 1. A request without a category would count as
    // 0, because toInt() gives 0 for text that is no number.
    server.route(kTop5, [](const fakes::RecordedRequest &request) {
        const int category = request.queryValue(QStringLiteral("category")).toInt();
        if (category == 0)
            return FakeReply::text("busy", 500, "text/plain");
        if (category == 3)
            return FakeReply::json(R"({"Podcast_Program":[]})");
        return FakeReply::json(listJson("Podcast_Program", {entry(category * 10 + 1), entry(category * 10 + 2)}));
    });
    open();
    ASSERT_TRUE(waitFor([this] {
        // Waits until no section is loading, however it ended, since error and empty are expected
        // results here too.
        return std::all_of(std::begin(RouteOnairPodcast::kCategories), std::end(RouteOnairPodcast::kCategories),
                           [this](int category) { return page->categoryBody(category)->state() != LoadState::loading; });
    }));
    EXPECT_EQ(page->categoryBody(1)->state(), LoadState::ready);
    EXPECT_EQ(page->categoryCards(2).size(), 2);
    EXPECT_EQ(page->categoryBody(0)->state(), LoadState::error);
    EXPECT_EQ(page->categoryBody(3)->state(), LoadState::empty);
    EXPECT_EQ(page->categoryBody(3)->findChild<QLabel *>(QStringLiteral("asyncEmpty"))->text(), QStringLiteral("크리스천 팟캐스트가 없습니다."));

    // Replaced before the tap so that the retry succeeds. The new reply has one programme, so a
    // single card shows that section 0 took its content from the retry.
    server.route(kTop5, FakeReply::json(listJson("Podcast_Program", {entry(7)})));
    QTest::mouseClick(page->categoryBody(0)->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return page->categoryBody(0)->state() == LoadState::ready; }));
    EXPECT_EQ(page->categoryCards(0).size(), 1);

    // Shown again, every section asks again.
    const qsizetype asked = server.requestsTo(kTop5).size();
    // The count is taken after the retry, which added a request of its own. Four more are
    // expected, one for each category.
    page->hide();
    page->show();
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kTop5).size() == asked + 4; }));
}

TEST_F(OnairPodcastTest, RecommendationsShowRefreshedOrTheErrorWhenEveryOneFails)
{
    setRecommends({entry(201, 600), entry(202, 602)});
    struct Case
    {
        QList<int> failing; // progIDs whose episode request fails
        LoadState state;
        QStringList titles;
    };
    // With 202 failing, only 201 keeps its card. Its refreshed itemID is 201 + 400 = 601 where the
    // list had 600, so the title also proves that the new episode is shown. With both failing no
    // card is left and the section turns to the error.
    const Case cases[] = {{{202}, LoadState::ready, {"새 601"}}, {{201, 202}, LoadState::error, {}}};
    for (const Case &c : cases) {
        // The list is copied into the handler, which stays with the server after the loop variable
        // is gone.
        server.route(kEpisode, [failing = c.failing](const fakes::RecordedRequest &request) {
            const int progID = request.queryValue(QStringLiteral("progID")).toInt();
            if (failing.contains(progID))
                return FakeReply::text("busy", 500, "text/plain");
            const int itemID = progID + 400;
            const QJsonObject current{{"progID", progID}, {"itemID", itemID}, {"itemTitle", QStringLiteral("새 %1").arg(itemID)}};
            return FakeReply::json(QJsonDocument(current).toJson(QJsonDocument::Compact));
        });
        open();
        EXPECT_FALSE(page->recommendSection()->isHidden());
        const auto titles = [this] {
            QStringList shown;
            for (const TilePodcastSquare *card : page->recommendCards())
                shown.append(card->titleLabel()->text());
            return shown;
        };
        // Titles are compared within the wait, so a ready state with cards not yet up to date does
        // not end it. The error case has no titles and waits for the state alone.
        ASSERT_TRUE(waitFor([&] { return page->recommendBody()->state() == c.state && (c.titles.isEmpty() || titles() == c.titles); }))
            << c.failing.size();
        if (c.state == LoadState::ready) {
            EXPECT_TRUE(page->recommendCards().first()->isVisible());
            // The strip's row holds its cards side by side, also after it was rebuilt.
            EXPECT_GE(page->recommendCards().first()->parentWidget()->width(), TilePodcastSquare::kSize * c.titles.size());
        }
    }
}

TEST_F(OnairPodcastTest, TheListenedSectionShowsThreeAndIsGoneWithoutAny)
{
    open();
    settle();
    EXPECT_TRUE(page->listenSection()->isHidden());

    // Adds more than the section shows, one after another so that the order is fixed. 705 goes in
    // last and is expected on top: the newest comes first, and three of the five are shown.
    for (int n = 1; n <= 5; ++n) {
        ModelPodcast podcast;
        podcast.progInfo = program(14000 + n);
        podcast.itemList = {episode(700 + n)};
        testing_support::runTask(myData.addListenPodcast(podcast));
    }
    page->hide();
    page->show();
    ASSERT_TRUE(waitFor([this] { return page->listenRows().size() == 3; }));
    EXPECT_FALSE(page->listenSection()->isHidden());
    EXPECT_EQ(page->listenRows().first()->titleLabel()->text(), QStringLiteral("705회"));

    QTest::mouseClick(page->seeAllButton(QStringLiteral("seeAllListen")), Qt::LeftButton);
    // The page is looked for before its rows are read, as it does not exist until the tap has
    // navigated. It lists all five where the section stops at three.
    ASSERT_TRUE(waitFor([this] { return opened<RouteMyListenPodcast>() && opened<RouteMyListenPodcast>()->rows().size() == 5; }));
}

TEST_F(OnairPodcastTest, AReplayLinkOpensItsCategoryOrProgrammeAndOthersAreLeftAlone)
{
    struct Case
    {
        QString link;
        QString programList; // the title of the programme list opened
        int episodeList;     // the programme whose episodes open, 0 for none
        bool stillPending;
    };
    // A replay link is used up even if it opens nothing, as with category 7 or with a prog that
    // has no category and id beside it. When both are there the programme wins and no programme
    // list opens. A link to another screen stays pending.
    const Case cases[] = {
        {"goto:?screen=replay&category=0", "오리지널", 0, false},
        {"goto:?screen=replay&category=1", "시사", 0, false},
        {"goto:?screen=replay&category=2", "음악", 0, false},
        {"goto:?screen=replay&category=3", "크리스천", 0, false},
        {"goto:?screen=replay&category=7", "", 0, false},
        {"goto:?screen=replay&category=1&prog=345&id=9", "", 345, false}, // the episode list took it
        {"goto:?screen=replay&prog=345", "", 0, false},
        {"goto:?screen=event&id=7", "", 0, true},
    };
    for (const Case &c : cases) {
        // Reports from the case before would otherwise be counted in itemsReported().
        server.clearRequests();
        // The link is parsed before the page exists, because opening the page is what acts on it.
        ASSERT_TRUE(gotoManager.gotoParse(c.link));
        open();
        settle();
        auto *programList = opened<RoutePodcastProgramList>();
        EXPECT_EQ(programList ? programList->appBar()->titleLabel()->text() : QString(), c.programList) << qPrintable(c.link);
        auto *episodes = opened<RoutePodcastEpisodeList>();
        EXPECT_EQ(episodes ? episodes->progID() : 0, c.episodeList) << qPrintable(c.link);
        EXPECT_EQ(!gotoManager.link().isEmpty(), c.stillPending) << qPrintable(c.link);
        if (c.episodeList) {
            EXPECT_TRUE(waitFor([this] { return !itemsReported().isEmpty(); })) << qPrintable(c.link);
        }
        EXPECT_EQ(itemsReported(), c.episodeList ? QStringList{"345"} : QStringList{}) << qPrintable(c.link);
        // Leaves no link behind for the next case, whether or not the page took this one.
        gotoManager.clear();
    }
}

} // namespace
