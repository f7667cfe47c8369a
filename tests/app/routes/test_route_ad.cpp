/*
 * Opens an advertisement page on a navigator and checks when it closes by itself, when its skip
 * button works and where a tap leads. Each test makes an AdInfo from a model advertisement, opens
 * it through the fixture and moves virtual time by hand, so that countdowns pass without real
 * waiting. What the page does to the outside is read from the fake server's requests, the fake
 * browser's launched list, the goto manager's link and the fake engine's last player. The fixture
 * holds the page in a QPointer, which turns null on deletion, so a test may still ask about a page
 * that has closed.
 */
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/managers/setting_register.h"
#include "app/navigation/outside_open.h"
#include "app/routes/route_ad.h"
#include "app/routes/route_pages.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/screen_dialogs.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/fake_media_engine.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::LogCapture;

namespace {

// The caller picks the seconds and the link; the rest is fixed. A time of 0 means different things
// by kind: the tests expect no countdown for a picture and 5 seconds for a video.
ModelIntroAd introAd(int time, QString link = {})
{
    ModelIntroAd ad;
    ad.adverID = 77;
    ad.adverURL = QStringLiteral("http://127.0.0.1:9/ad.png");
    ad.linkURL = std::move(link);
    ad.time = time;
    return ad;
}

// An advertisement page pushed on a navigator of its own, on virtual time, with the
// advertising server, the browser and the media engine faked.
class AdPage : public ::testing::Test
{
protected:
    AdPage()
    {
        // The server listens before its origin is read, because the configuration built from that
        // origin points the advertising requests here.
        server.listen();
        config = std::make_unique<testing_support::ScopedConfig>(testing_support::ScopedConfig::allAt(server.origin()));
        platform::installPreferences(&prefs);
        AppManager::resetForTesting();
        AuthManager::initializeDevice();
        context.provide<GotoManager>(&links).provide<DialogPresenter>(&dialogs);
        toolkit::Navigator::Options options;
        // Any route name gives a blank page. The advertisement is pushed as a finished route, so
        // it does not come through here, and closing it leaves the navigator with a page.
        options.onGenerateRoute = [](const toolkit::RouteSettings &routeSettings) -> toolkit::Route * {
            return new toolkit::PageRoute([] { return new QWidget; }, routeSettings);
        };
        navigator = new toolkit::Navigator(options, &host);
        host.resize(432, 768);
        navigator->resize(host.size());
        host.show();
    }
    ~AdPage() override
    {
        // Deleted by hand although it was given the host as its parent, so that its pages go while
        // the preferences are still installed. A deleted child leaves its parent's list, so the
        // host does not delete it again.
        delete navigator;
        platform::installPreferences(nullptr);
        AppManager::resetForTesting();
    }

    // Returns null when the route on top is no page route or holds another kind of page, which is
    // why the tests assert on the result before they use the page.
    RouteAd *open(const AdInfo &info, bool isMainAd = false)
    {
        auto pushed = navigator->push(RouteAd::route(context, info, isMainAd));
        Q_UNUSED(pushed);
        time.advance(0); // the first frame
        auto *route = qobject_cast<toolkit::PageRoute *>(navigator->currentRoute());
        page = route ? qobject_cast<RouteAd *>(route->page()) : nullptr;
        return page;
    }
    // Closed covers both a deleted page, where the null pointer ends the test early, and one that
    // is alive but no longer mounted.
    bool isOpen() const { return page && routepages::isMounted(page); }
    void settle(qint64 ms)
    {
        time.advance(ms);
        testing_support::waitUntil([] { return true; }, 0);
    }
    // The "action" values in the order the server recorded them. The tests expect "0" for the
    // opening of an advertisement and "1" for a click on its web link.
    QList<QString> reportedActions()
    {
        QList<QString> actions;
        for (const fakes::RecordedRequest &request : server.requestsTo(QStringLiteral("/Reg_AdverAction.asp")))
            actions.append(request.queryValue(QStringLiteral("action")));
        return actions;
    }
    void tap()
    {
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
        time.advance(0);
    }

    // The order of the members matters: prefs takes its path from dir and links takes settings, so
    // each stands after what it uses. Destruction runs the other way round.
    fakes::VirtualTime time;
    fakes::FakeHttpServer server;
    std::unique_ptr<testing_support::ScopedConfig> config;
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeUrlLauncher browser;
    fakes::FakeMediaEngine engine;
    AppSettingManager settings;
    GotoManager links{settings};
    ScreenDialogs dialogs;
    toolkit::AppContext context;
    QWidget host;
    toolkit::Navigator *navigator = nullptr;
    QPointer<RouteAd> page;
};

TEST_F(AdPage, APictureCountsDownAndClosesOneTickAfterZero)
{
    ASSERT_NE(open(AdInfo::fromModelIntroImageAd(introAd(3))), nullptr);
    EXPECT_EQ(page->skipButton()->text(), QStringLiteral("건너뛰기"));
    EXPECT_TRUE(testing_support::waitUntil([&] { return reportedActions() == QList<QString>{QStringLiteral("0")}; }));
    // With 3 seconds the ticks at 1,000, 2,000 and 3,000 ms bring the count to 0, so at 3,500 ms
    // the page is still there. The tick at 4,000 ms closes it, which the next 600 ms pass.
    settle(3500);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(page->remainSeconds(), 0);
    settle(600);
    EXPECT_FALSE(isOpen());
}

TEST_F(AdPage, AVideoMaySkipOnlyAfterItsCountdown)
{
    AdInfo info = AdInfo::fromModelIntroVideoAd(introAd(0));
    ASSERT_EQ(info.seconds, 5);
    ASSERT_NE(open(info), nullptr);
    QStringList labels{page->skipButton()->text()};
    QTest::mouseClick(page->skipButton(), Qt::LeftButton);
    EXPECT_TRUE(isOpen()) << "the skip button does nothing while it counts";
    // The label read before the loop and the five read in it make the six expected, from "5초 후
    // 건너뛰기" down to the plain "건너뛰기".
    for (int second = 0; second < 5; ++second) {
        settle(1000);
        labels.append(page->skipButton()->text());
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("5초 후 건너뛰기"), QStringLiteral("4초 후 건너뛰기"), QStringLiteral("3초 후 건너뛰기"),
                                   QStringLiteral("2초 후 건너뛰기"), QStringLiteral("1초 후 건너뛰기"), QStringLiteral("건너뛰기")}));
    // Five more seconds at zero, where a picture would have closed after one.
    settle(5000);
    EXPECT_TRUE(isOpen()) << "a video stays until its end or a skip";
    QTest::mouseClick(page->skipButton(), Qt::LeftButton);
    time.advance(0);
    EXPECT_FALSE(isOpen());
}

TEST_F(AdPage, APictureWithoutATimeStaysUntilSkipped)
{
    ASSERT_NE(open(AdInfo::fromModelIntroImageAd(introAd(0))), nullptr);
    settle(60000);
    ASSERT_TRUE(isOpen());
    EXPECT_FALSE(page->isCountingDown());
    QTest::mouseClick(page->skipButton(), Qt::LeftButton);
    time.advance(0);
    EXPECT_FALSE(isOpen());
}

TEST_F(AdPage, TapsFollowTheLinkByItsKind)
{
    struct Case
    {
        const char *name;
        QString link;
        bool isMainAd;
        bool closes; // at once
        bool opensBrowser;
        bool clickReport;
    };
    const Case cases[] = {
        {"no link", QString(), false, false, false, false},
        {"in-app link on the way in", QStringLiteral("goto:?screen=event&id=3"), false, true, false, false},
        {"neither web nor in-app", QStringLiteral("file:///etc/passwd"), false, false, false, false},
        {"web link", QStringLiteral("https://example.invalid/promo"), false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The server, the browser and the goto manager are shared by the cases, so what an earlier
        // case left must go before the counts are read.
        server.clearRequests();
        browser.launched.clear();
        links.clear();
        ASSERT_NE(open(AdInfo::fromModelIntroImageAd(introAd(3, c.link)), c.isMainAd), nullptr);
        // One second of three has passed, so a page that is gone right after the tap was closed by
        // the tap and not by its countdown.
        settle(1000);
        tap();
        EXPECT_EQ(isOpen(), !c.closes);
        EXPECT_EQ(browser.launched.size(), c.opensBrowser ? 1 : 0);
        if (c.link.startsWith(QLatin1String("goto"))) {
            EXPECT_EQ(links.link(), c.link);
        }
        testing_support::waitUntil([&] { return reportedActions().size() >= (c.clickReport ? 2 : 1); });
        EXPECT_EQ(reportedActions().count(QStringLiteral("1")), c.clickReport ? 1 : 0);
        // A case that leaves its page open must take it off, or the next advertisement would be
        // pushed on top of it.
        if (isOpen())
            navigator->removeRoute(navigator->currentRoute());
        time.advance(400);
    }
}

TEST_F(AdPage, AnOpenedWebLinkPausesTheCountdownUntilTheListenerComesBack)
{
    ASSERT_NE(open(AdInfo::fromModelIntroImageAd(introAd(3, QStringLiteral("https://example.invalid/promo")))), nullptr);
    settle(1000);
    tap();
    tap(); // a second tap while the browser is open opens nothing more
    EXPECT_EQ(browser.launched, QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/promo"))});
    ASSERT_TRUE(page->isExternalWorkPending());
    const int remaining = page->remainSeconds();
    // Ten seconds would have run out the 3-second countdown several times over, so an unchanged
    // count shows that it stands still.
    settle(10000);
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(page->remainSeconds(), remaining);
    AppManager::onResumed();
    time.advance(0);
    EXPECT_FALSE(isOpen());
}

// A web link that nothing could open: the listener is told so and stays with the
// advertisement, whose countdown goes on once the message is closed.
TEST_F(AdPage, AWebLinkNothingCouldOpenIsToldAndTheAdvertisementStays)
{
    // The launch now fails, but the attempt is still recorded, so the launched list can show that
    // it was tried once.
    browser.opens = false;
    ASSERT_NE(open(AdInfo::fromModelIntroImageAd(introAd(3, QStringLiteral("https://example.invalid/promo")))), nullptr);
    settle(1000);
    tap();
    settle(400);
    auto *route = qobject_cast<toolkit::ModalRoute *>(navigator->currentRoute());
    auto *told = route ? qobject_cast<OnebuttonDialog *>(route->content()) : nullptr;
    ASSERT_NE(told, nullptr);
    bool said = false;
    for (const QLabel *label : told->findChildren<QLabel *>())
        said = said || label->text() == outside::kPageNotOpened;
    EXPECT_TRUE(said);
    EXPECT_EQ(browser.launched.size(), 1);
    told->button()->click();
    settle(400);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(page->isExternalWorkPending());
    const int remaining = page->remainSeconds();
    // The count stands at 2 here. One second makes it 1, and the 3,000 ms after that hold the tick
    // to 0 and the closing tick.
    settle(1000);
    EXPECT_EQ(page->remainSeconds(), remaining - 1);
    settle(3000);
    EXPECT_FALSE(isOpen());
}

TEST_F(AdPage, AVideoClosesAtItsEndButWaitsForTheSkipWhenItCouldNotBeOpened)
{
    SettingRegister::volume.set(0.4);
    ASSERT_NE(open(AdInfo::fromModelIntroVideoAd(introAd(0))), nullptr);
    fakes::FakeMediaPlayer *player = engine.lastPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_DOUBLE_EQ(player->volume(), 0.4) << "the listener's volume";
    player->complete(); // the engine gave up on it: no length
    time.advance(0);
    EXPECT_TRUE(isOpen());

    // The length is 4,200 ms. Position 3,900 lies in second 3 and changes nothing, while 4,050
    // lies in second 4 like the length and ends the video.
    player->setDuration(4200);
    Q_EMIT player->positionChanged(3900);
    EXPECT_TRUE(isOpen());
    Q_EMIT player->positionChanged(4050); // the same whole second as the length
    // The player goes with the page: read it first.
    EXPECT_TRUE(player->calls.contains(QStringLiteral("stop")));
    time.advance(0);
    EXPECT_FALSE(isOpen());
}

} // namespace
