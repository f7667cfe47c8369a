/*
 * Tests the advertising strip on a virtual clock, so that rotation and cross-fades are checked to
 * the millisecond without waiting. Tests build a banner list, hand it to show(), advance the clock
 * and then read the index shown or the number of callbacks still pending in the scheduler. Taps
 * end in a fake browser, in the real in-app link manager, or as requests recorded by a fake HTTP
 * server. The fixture holds the state these share, and it must outlive the strip.
 */
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/widgets/controls/control_banner.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/double_click.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/paint_counter.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/animation_ticker.h"
#include "toolkit/app_context.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

ModelSubBanner banner(int adverID, int time, QString link)
{
    ModelSubBanner b;
    b.adverID = adverID;
    b.adverURL = QStringLiteral("assets/images/ic_onair/banner_%1.png").arg(adverID);
    b.linkURL = std::move(link);
    b.time = time;
    return b;
}

// Banners with these times, each with a link of its own.
QList<ModelSubBanner> banners(std::initializer_list<int> times, int firstId = 1)
{
    // Ids count up from firstId, so banners({4, 6}, 10) has ids 10 and 11 and links ending in
    // /ad/10 and /ad/11. Lists made with ids that do not overlap therefore share no link.
    QList<ModelSubBanner> list;
    int id = firstId;
    for (int time : times) {
        list.append(banner(id, time, QStringLiteral("http://127.0.0.1:9/ad/%1").arg(id)));
        ++id;
    }
    return list;
}

// The fixture is named as the application's strip widget is; a namespace of its own keeps the
// two apart when this file is compiled together with others.
namespace strip_fixture {

// A strip on virtual time, its click reports going to a fake advertising server, the browser
// faked, the in-app links real.
class BannerStrip : public ::testing::Test
{
protected:
    BannerStrip()
    {
        // The server listens before its origin is read, since the configuration has to point at an
        // address that already answers.
        server.listen();
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
        AuthManager::initializeDevice();
        context.provide<GotoManager>(&links).provide<DialogPresenter>(&dialogs);
    }
    // Undoes the device initialisation of the constructor, which lives outside the fixture and
    // would otherwise reach the next test.
    ~BannerStrip() override { AuthManager::resetForTesting(); }

    ControlBanner &show(QList<ModelSubBanner> list)
    {
        strip = std::make_unique<ControlBanner>(context, std::move(list));
        strip->resize(432, ControlBanner::kHeight);
        strip->show();
        // Runs what is already due without moving the clock, so the times in a test count from the
        // moment of showing.
        time.advance(0);
        return *strip;
    }

    // Steps through (milliseconds to advance, index then shown).
    void expectRotation(std::initializer_list<std::pair<qint64, int>> steps)
    {
        // The steps are relative and the sum serves only the failure message: {4999, 0}, {1, 1}
        // looks just before and exactly at 5000 ms.
        qint64 at = 0;
        for (const auto &[ms, index] : steps) {
            time.advance(ms);
            at += ms;
            EXPECT_EQ(strip->indexShown(), index) << "after " << at << " ms";
        }
    }

    QList<QString> reportedClicks()
    {
        // Each click becomes "action/adverID", so "1/2" is action 1 on banner 2.
        QList<QString> clicks;
        for (const fakes::RecordedRequest &request : server.requestsTo(QStringLiteral("/Reg_AdverAction.asp")))
            clicks.append(request.queryValue(QStringLiteral("action")) + QLatin1Char('/') + request.queryValue(QStringLiteral("adverID")));
        return clicks;
    }

    // Members are built in this order and destroyed in reverse. The fakes stand before the
    // managers, settings must precede links, which is built from it, and the strip goes while its
    // clock and context still exist.
    testing_support::FreshProcessState processState;
    fakes::VirtualTime time;
    fakes::FakeHttpServer server;
    // Optional because it needs the server's origin, which is read only in the constructor body.
    std::optional<testing_support::ScopedConfig> config;
    fakes::FakeUrlLauncher browser;
    AppSettingManager settings;
    GotoManager links{settings};
    ScreenDialogs dialogs;
    toolkit::AppContext context;
    std::unique_ptr<ControlBanner> strip; // goes first
};

TEST(BannerIndexGenerater, StepsAndWrapsToTheFirst)
{
    BannerIndexGenerater generator(3);
    QList<int> seen{generator.current()};
    for (int i = 0; i < 4; ++i) {
        // The step that wraps from 2 to 0 also returns true; the end of the list is no stop.
        EXPECT_TRUE(generator.moveNext());
        seen.append(generator.current());
    }
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 0, 1}));
}

TEST_F(BannerStrip, EachBannerStaysForItsOwnTimeThenTheFirstComesAgain)
{
    show(banners({5, 10, 3}));
    // The changes fall at 5000, 15000 and 18000 ms; the last step reaches 23000 ms, where the
    // first banner's second turn ends.
    expectRotation({{4999, 0}, {1, 1}, {9999, 1}, {1, 2}, {2999, 2}, {1, 0}, {5000, 1}});
}

TEST_F(BannerStrip, ATimeOfZeroOrLessShowsTheBannerForFiveSeconds)
{
    show(banners({0, -2, 1}));
    // Both 0 and -2 count as 5 seconds, giving changes at 5000 and 10000 ms, while the valid time
    // of 1 second ends at 11000 ms.
    expectRotation({{4999, 0}, {1, 1}, {4999, 1}, {1, 2}, {1000, 0}});
}

TEST_F(BannerStrip, AListOfAnotherLengthStartsAgainAtTheFirstBanner)
{
    show(banners({5, 10, 3}));
    time.advance(5000);
    ASSERT_EQ(strip->indexShown(), 1);
    // Going from three banners to two resets the index, and the new first banner gets its full 4
    // seconds from this call.
    strip->setBanners(banners({4, 6}, 10));
    EXPECT_EQ(strip->indexShown(), 0);
    EXPECT_EQ(strip->generator()->length(), 2);
    expectRotation({{3999, 0}, {1, 1}, {6000, 0}});
}

TEST_F(BannerStrip, AListOfTheSameLengthKeepsThePositionAndTimesItsBannerAgain)
{
    show(banners({5, 10, 3}));
    time.advance(5000 + 4000); // four seconds into the second banner
    strip->setBanners(banners({5, 7, 3}, 10));
    EXPECT_EQ(strip->indexShown(), 1);
    EXPECT_EQ(strip->banners().at(1).adverID, 11);
    // The new time of 7 seconds counts from setBanners(); the 4 seconds already spent on the old
    // banner are not deducted.
    expectRotation({{6999, 1}, {1, 2}});
}

TEST_F(BannerStrip, TheSameListAgainChangesNothing)
{
    // The panel hands the list over on every change of the live data.
    const QList<ModelSubBanner> list = banners({5, 10, 3});
    show(list);
    time.advance(5000 + 4000);
    strip->setBanners(list);
    // Of the 10 seconds, 4 have passed, so 6 remain. A restarted timer would change only after 10
    // more.
    expectRotation({{5999, 1}, {1, 2}});
}

TEST_F(BannerStrip, OnlyAShownStripRotatesAndARemovedOneLeavesNoTimer)
{
    show(banners({5, 10}));
    EXPECT_TRUE(strip->isRotating());
    strip->hide();
    EXPECT_FALSE(strip->isRotating());
    // Long enough for several turns if the timer still ran while hidden.
    time.advance(20000);
    EXPECT_EQ(strip->indexShown(), 0);
    strip->show();
    // Showing again gives the current banner its whole time, here 5 seconds.
    expectRotation({{4999, 0}, {1, 1}});

    // Leaves the second banner 1 second short of its 10, so a timer is certainly pending when the
    // strip is destroyed.
    time.advance(9000);
    strip.reset();
    EXPECT_EQ(time.scheduler.pendingCount(), 0);
    time.advance(5000); // where the removed strip's timer was due
}

TEST_F(BannerStrip, BannersWithDifferentLinksCrossFade)
{
    show(banners({5, 5}));
    time.advance(5000);
    ASSERT_EQ(strip->indexShown(), 1);
    EXPECT_GT(time.scheduler.pendingCount(), 1); // the fade's frames beside the rotation
    time.advance(ControlBanner::kFadeMs - toolkit::AnimationTicker::kFrameMs);
    EXPECT_GT(time.scheduler.pendingCount(), 1);
    time.advance(2 * toolkit::AnimationTicker::kFrameMs); // the frame at or after 300 ms ends it
    // What remains is the rotation timer alone.
    EXPECT_EQ(time.scheduler.pendingCount(), 1);

    // The same link: the picture is swapped without a fade.
    QList<ModelSubBanner> sameLink = strip->banners();
    // Only the picture of the banner on display changes. The list therefore differs from the one
    // held, but the link compared for the fade does not.
    sameLink[1].adverURL = QStringLiteral("assets/images/ic_onair/other.png");
    strip->setBanners(sameLink);
    EXPECT_EQ(time.scheduler.pendingCount(), 1);
}

// A banner that comes round again shows the picture it showed before: the strip does not read
// and decode it anew on every round.
TEST_F(BannerStrip, ABannerComingRoundAgainKeepsItsPicture)
{
    QList<ModelSubBanner> list = banners({5, 5});
    list[0].adverURL = QStringLiteral("assets/images/ic_bottomNavigationBar/ic_event.png");
    list[1].adverURL = QStringLiteral("assets/images/ic_bottomNavigationBar/ic_my.png");
    show(list);
    // The extra two fade lengths let the first cross-fade finish before the views are counted.
    time.advance(5000 + 2 * ControlBanner::kFadeMs);
    ASSERT_EQ(strip->indexShown(), 1);
    const QList<RoziziImageView *> loaded = strip->findChildren<RoziziImageView *>();
    ASSERT_EQ(loaded.size(), 2);
    // A QPointer turns null when its view is deleted, which shows a view that was replaced by a
    // new one even if the count stays at two.
    std::vector<QPointer<RoziziImageView>> firstRound(loaded.begin(), loaded.end());
    for (const auto &view : firstRound)
        ASSERT_EQ(view->state(), RoziziImageView::State::picture);

    for (int round = 0; round < 2; ++round) {
        // Two banners of 5 seconds make one whole round, so the index is back at 1.
        time.advance(2 * 5000);
        // Carries out pending deleteLater() calls, which otherwise wait for the event loop, so a
        // discarded view is really gone before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(strip->indexShown(), 1);
        EXPECT_EQ(strip->findChildren<RoziziImageView *>().size(), 2) << "round " << round;
        for (const auto &view : firstRound)
            EXPECT_FALSE(view.isNull()) << "round " << round;
    }
}

TEST_F(BannerStrip, ACrossFadeRepaintsNothingUnderTheStrip)
{
    QWidget under;
    show(banners({5, 5}));
    strip->setParent(&under);
    // Declared after under, so it runs first: a strip still parented to under would be deleted by
    // it and then again by the unique_ptr.
    const auto unparent = qScopeGuard([this] { strip->setParent(nullptr); });
    under.resize(strip->size());
    // setParent() hides a widget, so the strip has to be shown again.
    strip->show();
    under.show();
    // Lets the first paints happen before the counters are installed.
    time.advance(0);
    testing_support::PaintCounter beneath;
    testing_support::PaintCounter fading;
    under.installEventFilter(&beneath);
    strip->installEventFilter(&fading);
    time.advance(5000 + ControlBanner::kFadeMs);
    ASSERT_EQ(strip->indexShown(), 1);
    // More than one paint proves that the fade ran in several frames, which gives the zero below
    // its meaning.
    EXPECT_GT(fading.paints, 1);
    EXPECT_EQ(beneath.paints, 0);
}

TEST_F(BannerStrip, ATapOpensAWebLinkAndReportsTheClick)
{
    show(banners({5, 5}));
    time.advance(5000);
    QTest::mouseClick(strip.get(), Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(browser.launched, (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/ad/2"))}));
    // The report travels over HTTP and arrives through the event loop, so it is waited for.
    EXPECT_TRUE(testing_support::waitUntil([&] { return reportedClicks() == QList<QString>{QStringLiteral("1/2")}; }));
    EXPECT_TRUE(links.link().isEmpty());

    // Double clicked through the window: one opening, one click reported.
    for (const int gap : testing_support::kDoubleClickGapsMs) {
        SCOPED_TRACE(gap);
        browser.launched.clear();
        server.clearRequests();
        testing_support::doubleClick(
            strip.get(), gap, [this](int ms) { time.advance(ms); }, QPoint(100, 30));
        EXPECT_EQ(browser.launched.size(), 1);
        EXPECT_TRUE(testing_support::waitUntil([&] { return !reportedClicks().isEmpty(); }));
        // After the first report, a further wait gives a second one time to arrive and be counted.
        QTest::qWait(testing_support::scaledWaitMs(100));
        EXPECT_EQ(reportedClicks(), QList<QString>{QStringLiteral("1/2")});
    }
}

TEST_F(BannerStrip, ALinkTheBrowserCannotOpenGoesToTheInAppLinks)
{
    const QString inApp = QStringLiteral("goto:?screen=event&id=5");
    show({banner(7, 5, inApp)});
    strip->onTap();
    time.advance(0);
    EXPECT_TRUE(browser.launched.isEmpty());
    EXPECT_EQ(links.link(), inApp);
    // The id is taken from the link's query, id=5, not from the banner's adverID of 7.
    EXPECT_EQ(links.id(), 5);
    EXPECT_TRUE(reportedClicks().isEmpty());
}

TEST_F(BannerStrip, TheHeightFollowsTheOpeningAnimation)
{
    ControlBanner &shown = show(banners({5}));
    // The height is the factor times 60, so 0.5 gives 30, and a factor above 1 is held at 60.
    for (const auto &[factor, height] : {std::pair{0.0, 0}, {0.5, 30}, {1.0, 60}, {1.5, 60}}) {
        shown.setHeightFactor(factor);
        EXPECT_EQ(shown.maximumHeight(), height) << factor;
    }
    // At a width of 432 the picture keeps 7 pixels free on either side: 432 - 14 = 418.
    EXPECT_EQ(ControlBanner::pictureArea(432), QRect(7, 0, 418, 53));
}

} // namespace strip_fixture

} // namespace
