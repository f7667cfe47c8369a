#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"
#include "toolkit/completer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kList = QStringLiteral("/InfoCache_Adver_Banner.asp");
const QString kAction = QStringLiteral("/Reg_AdverAction.asp");

ModelSubBanner banner(int id, QString link = {})
{
    ModelSubBanner made;
    made.adverID = id;
    made.adverURL = QStringLiteral("assets/images/gold.png");
    made.linkURL = link.isEmpty() ? QStringLiteral("https://ads.example/%1").arg(id) : std::move(link);
    return made;
}

QList<ModelSubBanner> banners(int count, int firstID = 1)
{
    QList<ModelSubBanner> made;
    for (int i = 0; i < count; ++i)
        made.append(banner(firstID + i));
    return made;
}

QByteArray bannerListBody(const QList<ModelSubBanner> &list)
{
    QJsonArray array;
    for (const ModelSubBanner &b : list)
        array.append(b.toJson());
    return QJsonDocument(QJsonObject{{QStringLiteral("Banner"), array}}).toJson();
}

void reverse(QList<ModelSubBanner> &list)
{
    std::reverse(list.begin(), list.end());
}

class BannerRotatorTest : public ::testing::Test
{
protected:
    BannerRotatorTest()
    {
        server.listen();
        config.emplace(testing_support::ScopedConfig::allAt(server.origin()));
        AuthManager::initializeDevice();
        AppManager::setAppRunningState(AppRunningState::normal);
    }
    ~BannerRotatorTest() override { AuthManager::resetForTesting(); }

    // A rotator whose list comes from the test when it calls deliver().
    std::unique_ptr<BannerRotator> heldRotator(int adverType = 8)
    {
        BannerRotator::Sources sources;
        sources.shuffle = [this](QList<ModelSubBanner> &list) {
            ++shuffles;
            reverse(list);
        };
        sources.fetch = [this](int) -> QCoro::Task<QList<ModelSubBanner>> {
            auto waiting = pending.future();
            co_return co_await std::move(waiting);
        };
        auto rotator = std::make_unique<BannerRotator>(adverType, dialogs, nullptr, sources);
        rotator->start();
        return rotator;
    }
    void deliver(QList<ModelSubBanner> list)
    {
        pending.complete(std::move(list));
        time.advance(0);
    }

    // The adverIDs of the reports of an action, in order, once count have arrived (and a
    // moment more, for any that should not).
    QList<int> reported(int action, qsizetype count)
    {
        const auto collect = [this, action] {
            QList<int> ids;
            for (const fakes::RecordedRequest &request : server.requestsTo(kAction)) {
                if (request.queryValue(QStringLiteral("action")).toInt() == action)
                    ids.append(request.queryValue(QStringLiteral("adverID")).toInt());
            }
            return ids;
        };
        testing_support::waitUntil([&] { return collect().size() >= count; }, 2000);
        testing_support::waitUntil([] { return false; }, 50);
        return collect();
    }

    testing_support::FreshProcessState processState;
    fakes::VirtualTime time;
    fakes::FakeHttpServer server;
    std::optional<testing_support::ScopedConfig> config;
    fakes::FakeUrlLauncher browser;
    ScreenDialogs dialogs;
    toolkit::Completer<QList<ModelSubBanner>> pending;
    int shuffles = 0;
};

} // namespace

// From the server: the kind asked, the order shuffled before the first view is reported,
// then one view every 10 s for the banner shown; fewer than two banners never rotate.
TEST_F(BannerRotatorTest, RotatesEveryTenSecondsAndReportsEachBannerShown)
{
    struct Case
    {
        int count;
        QList<int> shownAfterTicks; // adverIDs: on arrival, then after each of four ticks
        QList<int> views;
        bool rotating;
    };
    const Case cases[] = {
        {0, {}, {}, false},
        {1, {1, 1, 1, 1, 1}, {1}, false},
        {3, {3, 2, 1, 3, 2}, {3, 2, 1, 3, 2}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        server.clearRequests();
        server.route(kList, fakes::FakeReply::json(bannerListBody(banners(c.count))));
        BannerRotator::Sources sources;
        sources.shuffle = reverse;
        BannerRotator rotator(8, dialogs, nullptr, sources);
        rotator.start();
        ASSERT_TRUE(testing_support::waitUntil([&] { return !server.requestsTo(kList).isEmpty(); }));
        testing_support::waitUntil([&] { return rotator.banners().size() == c.count; }, 2000);
        QList<int> shown;
        for (int tick = 0; tick <= 4; ++tick) {
            if (tick > 0)
                time.advance(BannerRotator::kTickMs);
            if (rotator.current())
                shown.append(rotator.current()->adverID);
            // Each report reaches the server before the clock moves on (its wait is on it).
            reported(BannerRotator::kViewAction, std::min<qsizetype>(tick + 1, c.views.size()));
        }
        EXPECT_EQ(server.requestsTo(kList).first().queryValue(QStringLiteral("adverType")), QStringLiteral("8"));
        EXPECT_EQ(shown, c.shownAfterTicks);
        EXPECT_EQ(reported(BannerRotator::kViewAction, c.views.size()), c.views);
        EXPECT_EQ(rotator.isRotating(), c.rotating);
    }
}

TEST_F(BannerRotatorTest, InTheBackgroundTheBannersMoveOnWithoutViews)
{
    auto rotator = heldRotator();
    deliver(banners(3));
    reported(BannerRotator::kViewAction, 1);
    AppManager::setAppRunningState(AppRunningState::background);
    time.advance(3 * BannerRotator::kTickMs);
    EXPECT_EQ(rotator->index(), 0); // three steps: round once
    EXPECT_EQ(reported(BannerRotator::kViewAction, 1), (QList<int>{3}));

    AppManager::setAppRunningState(AppRunningState::normal);
    time.advance(BannerRotator::kTickMs);
    EXPECT_EQ(reported(BannerRotator::kViewAction, 2), (QList<int>{3, 2}));
}

// A list that comes after the first tick is shown, its first banner reported, and it never
// rotates; a list that comes after the host is gone does nothing at all.
TEST_F(BannerRotatorTest, ALateListStaysAndAListForAGoneHostIsDropped)
{
    auto late = heldRotator();
    time.advance(BannerRotator::kTickMs);
    EXPECT_FALSE(late->isRotating());
    deliver(banners(3));
    reported(BannerRotator::kViewAction, 1);
    time.advance(3 * BannerRotator::kTickMs);
    EXPECT_EQ(late->current()->adverID, 3);
    EXPECT_EQ(reported(BannerRotator::kViewAction, 1), (QList<int>{3}));

    server.clearRequests();
    pending = {};
    shuffles = 0;
    auto gone = heldRotator();
    gone.reset();
    EXPECT_EQ(time.scheduler.pendingCount(), 0);
    deliver(banners(3));
    EXPECT_EQ(shuffles, 0);
    EXPECT_TRUE(reported(BannerRotator::kViewAction, 0).isEmpty());
}

TEST_F(BannerRotatorTest, TwoHostsKeepTheirOwnListsAndTimers)
{
    server.route(kList, [](const fakes::RecordedRequest &request) {
        const int kind = request.queryValue(QStringLiteral("adverType")).toInt();
        return fakes::FakeReply::json(bannerListBody(banners(kind == 11 ? 2 : 3, kind * 10)));
    });
    BannerRotator::Sources fixed;
    fixed.shuffle = [](QList<ModelSubBanner> &) {};
    BannerRotator my(11, dialogs, nullptr, fixed);
    my.start();
    ASSERT_TRUE(testing_support::waitUntil([&] { return my.banners().size() == 2; }));
    time.advance(5000);
    BannerRotator tab(8, dialogs, nullptr, fixed);
    tab.start();
    ASSERT_TRUE(testing_support::waitUntil([&] { return tab.banners().size() == 3; }));
    time.advance(5000);
    EXPECT_EQ(my.current()->adverID, 111);
    EXPECT_EQ(tab.current()->adverID, 80);
    time.advance(5000);
    EXPECT_EQ(my.current()->adverID, 111);
    EXPECT_EQ(tab.current()->adverID, 81);
}

// Only a web link is reported as a click and opened.
TEST_F(BannerRotatorTest, OnlyWebLinksAreReportedAndOpened)
{
    struct Case
    {
        QString link;
        bool opened;
    };
    const Case cases[] = {
        {QStringLiteral("https://ads.example/page"), true},
        {QStringLiteral(" "), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("goto:?screen=event"), false},
    };
    int id = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        server.clearRequests();
        browser.launched.clear();
        pending = {};
        auto rotator = heldRotator();
        deliver({banner(id, c.link)});
        rotator->tap(nullptr);
        EXPECT_EQ(browser.launched, c.opened ? QList<QUrl>{QUrl(c.link)} : QList<QUrl>{});
        EXPECT_EQ(reported(BannerRotator::kClickAction, c.opened ? 1 : 0), c.opened ? QList<int>{id} : QList<int>{});
        ++id;
    }
}

// The strip is absent without banners; with them it shows the label, the banner shown and
// its dividers, and a tap on the picture is the rotator's tap.
TEST_F(BannerRotatorTest, TheStripFollowsTheRotator)
{
    auto rotator = heldRotator();
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *strip = new BannerStrip(rotator.get(), 0.8, true);
    auto *plain = new BannerStrip(rotator.get());
    layout->addWidget(strip);
    layout->addWidget(plain);
    host.resize(432, 300);
    host.show();
    time.advance(0);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(strip->pictureShown().isEmpty());

    QList<ModelSubBanner> list = banners(2);
    list[0].adverURL = QStringLiteral("assets/images/silver.png");
    deliver(list);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->label()->text(), QStringLiteral("광고 영역"));
    EXPECT_EQ(strip->pictureShown(), QStringLiteral("assets/images/gold.png")); // banner 2 first
    EXPECT_EQ(strip->findChildren<QWidget *>(QStringLiteral("bannerDivider")).size(), 2);
    EXPECT_EQ(plain->findChildren<QWidget *>(QStringLiteral("bannerDivider")).size(), 1);
    EXPECT_LT(strip->label()->font().pixelSize(), plain->label()->font().pixelSize());

    time.advance(BannerRotator::kTickMs);
    EXPECT_EQ(strip->pictureShown(), QStringLiteral("assets/images/silver.png"));
    ASSERT_TRUE(strip->picture());
    QTest::mouseClick(strip->picture(), Qt::LeftButton, {}, strip->picture()->rect().center());
    EXPECT_EQ(browser.launched, (QList<QUrl>{QUrl(QStringLiteral("https://ads.example/1"))}));
}

// Network banners in a list's column as the music schedule holds them: a wide picture is
// fitted into the column's width and never widens it (the rows beside it would leave the
// view), and at each rotation the picture shown stays until the next one is ready, so the
// strip never shows blank.
TEST_F(BannerRotatorTest, AWideNetworkBannerKeepsTheColumnsWidthAndTheStripIsNeverBlank)
{
    QTemporaryDir cacheDir;
    RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
        platform::ImageCacheConfig{QStringLiteral("bannerStripTest"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
    // "오늘의 추천" is 640 × 80: 480 wide at the strip's 60.
    server.route(QStringLiteral("/ad/wide.png"), fakes::FakeReply::bytes(testing_support::pngBytes(Qt::darkMagenta, {640, 80}), "image/png").delayed(150));
    server.route(QStringLiteral("/ad/plain.png"), fakes::FakeReply::bytes(testing_support::pngBytes(Qt::darkCyan, {300, 60}), "image/png").delayed(150));
    QList<ModelSubBanner> list = banners(2);
    list[0].adverURL = server.origin().toString() + QStringLiteral("/ad/plain.png");
    list[1].adverURL = server.origin().toString() + QStringLiteral("/ad/wide.png");

    auto rotator = heldRotator();
    QScrollArea sheet;
    sheet.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    auto *strip = new BannerStrip(rotator.get(), 0.8, true);
    layout->addWidget(strip);
    auto *row = new QWidget;
    row->setMinimumHeight(400);
    layout->addWidget(row);
    sheet.setWidget(column);
    sheet.setWidgetResizable(true);
    sheet.resize(426, 600);
    sheet.show();
    deliver(list); // the wide one first (the order reversed)
    const auto shows = [&](const QString &file) {
        RoziziImageView *picture = strip->picture();
        return picture && picture->isVisible() && picture->state() == RoziziImageView::State::picture
               && picture->options().path.endsWith(file);
    };
    bool first = true;
    for (const QString &file : {QStringLiteral("wide.png"), QStringLiteral("plain.png"), QStringLiteral("wide.png")}) {
        SCOPED_TRACE(file.toStdString());
        // Until the next picture is ready, the one before stays in view.
        RoziziImageView *before = strip->picture();
        EXPECT_TRUE(first || (before && before->isVisible() && before->state() == RoziziImageView::State::picture))
            << "the strip shows no picture";
        ASSERT_TRUE(testing_support::waitUntil([&] { return shows(file); }, 5000));
        column->layout()->activate();
        EXPECT_EQ(column->width(), sheet.viewport()->width());
        EXPECT_LE(strip->picture()->geometry().right(), column->width());
        EXPECT_LE(strip->picture()->drawnRect().width(), column->width());
        time.advance(BannerRotator::kTickMs);
        first = false;
    }
    RoziziImageView::setCacheForTesting(nullptr);
}

// While the strip's first picture loads (its server has not answered) the picture's band
// shows the placeholder ground the other pictures show while they load, never an empty band;
// the picture, once shown, takes its place (a banner narrower than the strip on the page's
// own ground beside it).
TEST_F(BannerRotatorTest, ThePicturesBandShowsItsGroundWhileTheFirstPictureLoads)
{
    QTemporaryDir cacheDir;
    RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
        platform::ImageCacheConfig{QStringLiteral("bannerGroundTest"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
    server.route(QStringLiteral("/ad/held.png"), fakes::FakeReply::never());
    server.route(QStringLiteral("/ad/plain.png"), fakes::FakeReply::bytes(testing_support::pngBytes(Qt::darkCyan, {300, 60}), "image/png"));
    QList<ModelSubBanner> list = banners(2);
    list[0].adverURL = server.origin().toString() + QStringLiteral("/ad/plain.png");
    list[1].adverURL = server.origin().toString() + QStringLiteral("/ad/held.png");

    auto rotator = heldRotator();
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *strip = new BannerStrip(rotator.get());
    layout->addWidget(strip);
    layout->addStretch(1);
    page.resize(426, 300);
    page.show();
    deliver(list); // the held one first (the order reversed)
    ASSERT_TRUE(testing_support::waitUntil([&] { return strip->isVisible() && !server.requestsTo(QStringLiteral("/ad/held.png")).isEmpty(); }));
    const auto bandAt = [&](int x) {
        const QImage shot = page.grab(strip->geometry()).toImage();
        const QRect band = strip->pictureBand();
        return shot.pixelColor((QPointF(x, band.center().y()) * shot.devicePixelRatio()).toPoint());
    };
    EXPECT_EQ(strip->pictureBand().height(), BannerStrip::kPictureHeight);
    EXPECT_EQ(strip->pictureBand().width(), strip->width());
    EXPECT_EQ(bandAt(2), RoziziImageView::kNoImageColor);
    EXPECT_EQ(bandAt(strip->width() / 2), RoziziImageView::kNoImageColor);

    time.advance(BannerRotator::kTickMs);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return strip->picture() && strip->picture()->isVisible() && strip->picture()->state() == RoziziImageView::State::picture;
    }));
    EXPECT_EQ(bandAt(strip->width() / 2), QColor(Qt::darkCyan));
    EXPECT_EQ(bandAt(2), QColor(Qt::white));
    RoziziImageView::setCacheForTesting(nullptr);
}
