#include "app/controllers/main_check_sequence.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/routes/app_route_generator.h"
#include "app/routes/route_ad.h"
#include "app/routes/route_safe_mode_main_page.h"
#include "app/routes/route_splash.h"
#include "app/widgets/dialogs/dialog_connectivity.h"
#include "tests/app/managers/service_graph.h"
#include "tests/support/screen_pages.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using program_data_testing::koreaMs;
using service_graph_testing::ServiceGraph;

namespace {

// Used both to replace the reply and to count the requests, so the two cannot drift apart.
const QString kAppInfoPath = QStringLiteral("/50/01/AppInfo_Check.asp");

enum class Outcome {
    main,
    safeMode,
    networkDialog
};

// Names let a failed comparison print "safe mode" instead of a bare number.
const char *outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::main: return "main";
    case Outcome::safeMode: return "safe mode";
    case Outcome::networkDialog: return "network dialog";
    }
    return "?";
}

// The stand-in's application information with one field changed.
fakes::FakeReply appInfoWith(const char *key, int value)
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data/appData/50/01/AppInfo_Check.asp.json"));
    file.open(QIODevice::ReadOnly);
    QJsonObject reply = QJsonDocument::fromJson(file.readAll()).object();
    // This is a copy, as Qt's JSON objects are values: the change has to be put back into the
    // reply below, or it would be lost.
    QJsonObject info = reply.value(QStringLiteral("AppInfo")).toObject();
    info.insert(QLatin1String(key), value);
    reply.insert(QStringLiteral("AppInfo"), info);
    return fakes::FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// The root navigator of a first start, its "/splash" built with the graph's services and
// "/main" a named empty page. The intro advertisement lists are empty unless a test says so.
class Startup : public ::testing::Test
{
protected:
    // Everything here has to stand before start() builds the splash page. A test that wants an
    // intro advertisement removes the empty list again with unroute() before it starts.
    Startup()
    {
        graph.standin.server(QStringLiteral("advertising")).route(QStringLiteral("/InfoCache_Adver_Intro_Image.asp"), fakes::FakeReply::json(R"({"IntroImage": []})"));
        graph.standin.server(QStringLiteral("advertising")).route(QStringLiteral("/InfoCache_Adver_Intro_Video.asp"), fakes::FakeReply::json(R"({"IntroVideo": []})"));
        AppManager::isFirstStart = true;
        // The advertisement pages tell through the root's dialogs.
        testing_support::provideScreenPages(graph.root);
        // The start-up reads the signed-in user from this test's preferences.
        AuthManager::resetForTesting();
        AuthManager::initializeDevice();
    }
    ~Startup() override
    {
        // The pages work with the graph's services, so they go while the graph still lives;
        // members are destroyed after this body. For a test that never called start() this deletes
        // null, which does nothing.
        delete navigator;
        AuthManager::resetForTesting();
        AuthManager::initializeDevice();
        // Overrides are static and would reach into the next test. An empty function is set for
        // each step, "end" included, whether or not the test replaced it.
        for (int step = 0; step <= static_cast<int>(MainCheckSequence::end); ++step)
            MainCheckSequenceExt::overrideForTesting(static_cast<MainCheckSequence>(step), {});
    }

    void start()
    {
        // The context, and below it the routes and the name, are captured by value, because the
        // navigator may call these functions after start() has returned.
        const toolkit::AppContext context = graph.root.appContext();
        const AppRouteGenerator routes([context](const toolkit::AppContext &) -> QWidget * { return new RouteSplash(context); },
                                       [](const toolkit::AppContext &) -> QWidget * {
                                           auto *page = new QWidget;
                                           page->setObjectName(QStringLiteral("RouteMain"));
                                           return page;
                                       });
        toolkit::Navigator::Options options;
        options.initialRoute = AppRouteGenerator::kSplash;
        options.onGenerateRoute = [routes](const toolkit::RouteSettings &settings) -> toolkit::Route * {
            const QString name = settings.name;
            return new toolkit::PageRoute([routes, name] { return routes.generate(name); }, settings);
        };
        navigator = new toolkit::Navigator(options);
        navigator->resize(432, 768);
        navigator->show();
    }

    // Runs virtual time on, letting the traffic on loopback settle, until the start has an
    // outcome (or a minute has passed).
    std::optional<Outcome> outcome()
    {
        // 600 rounds of 100 ms make the 60 virtual seconds. The wait on a condition that is never
        // true spends about 5 ms of real time per round, in which loopback replies can arrive. The
        // state is read before each advance, so an outcome already on screen returns at once,
        // without moving time.
        for (int i = 0; i < 600; ++i) {
            if (const std::optional<Outcome> reached = current())
                return reached;
            graph.env.time.advance(100);
            testing_support::waitUntil([] { return false; }, 5);
        }
        return std::nullopt;
    }
    // Judges by the top route alone, without waiting, and gives no value while the start is still
    // going on.
    std::optional<Outcome> current() const
    {
        const toolkit::Route *top = navigator->currentRoute();
        if (const auto *modal = qobject_cast<const toolkit::ModalRoute *>(top)) {
            // Another kind of dialog is not taken for the network outcome.
            if (qobject_cast<ConnectivityDialog *>(modal->content()))
                return Outcome::networkDialog;
        }
        const auto *page = qobject_cast<const toolkit::PageRoute *>(top);
        // A page counts once it is built and is the sole route, so a main page that still has the
        // splash beneath it is not yet an outcome.
        if (!page || !page->page() || navigator->routes().size() != 1)
            return std::nullopt; // still on the way
        if (page->page()->objectName() == QLatin1String("RouteMain"))
            return Outcome::main;
        if (qobject_cast<RouteSafeModeMainPage *>(page->page()))
            return Outcome::safeMode;
        // The splash itself and an advertisement page end up here.
        return std::nullopt;
    }
    QString stepsLogged() const
    {
        const QString prefix = QStringLiteral("Current State Check : MainCheckSequence.");
        QStringList steps;
        for (const QString &line : graph.env.log.plainLines()) {
            // The prefix may stand anywhere in the line, and what follows it is the step's name: a
            // line ending in "MainCheckSequence.checkAppInfo" after the prefix's first words gives
            // "checkAppInfo". Joined with commas, the result shows order and repeats as well.
            const qsizetype at = line.indexOf(prefix);
            if (at >= 0)
                steps.append(line.mid(at + prefix.size()));
        }
        return steps.join(QLatin1Char(','));
    }

    ServiceGraph graph{koreaMs(10, 30)};
    toolkit::Navigator *navigator = nullptr;
};

// The 11 steps in the order they must be logged. A case that stops early expects the first
// stepsRun of them: 2 means "appInitialize,checkAppInfo".
const QStringList kAllSteps{
    QStringLiteral("appInitialize"), QStringLiteral("checkAppInfo"), QStringLiteral("checkUserInfo"),
    QStringLiteral("fetchProgramNowInfo"), QStringLiteral("fetchAdverIntroAudio"), QStringLiteral("fetchAdverTermSubBannere"),
    QStringLiteral("fetchPodcast"), QStringLiteral("checkIgnoreBatteryOptimizations"), QStringLiteral("checkNotificationPermission"),
    QStringLiteral("alarmReProgram"), QStringLiteral("end")};

struct SequenceCase
{
    const char *name;
    std::function<void(ServiceGraph &)> arrange;
    Outcome outcome;
    int stepsRun; // how many of kAllSteps were logged
    int appInfoRequests;
    bool safeMode;
    bool dataBlocked = false;
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const SequenceCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartupSequence : public Startup, public ::testing::WithParamInterface<SequenceCase>
{
};

TEST_P(StartupSequence, EndsAsTheServerAndTheNetworkSay)
{
    const SequenceCase &c = GetParam();
    ASSERT_TRUE(graph.standinStarted);
    if (c.arrange)
        c.arrange(graph);
    start();
    const std::optional<Outcome> reached = outcome();
    // Has to be fatal, as the value is dereferenced next; the logged steps tell where the start
    // got stuck.
    ASSERT_TRUE(reached.has_value()) << "steps: " << stepsLogged().toStdString();
    EXPECT_STREQ(outcomeName(*reached), outcomeName(c.outcome));
    // Comparing the whole joined text catches a missing, an extra and a misplaced step alike.
    EXPECT_EQ(stepsLogged().toStdString(), kAllSteps.mid(0, c.stepsRun).join(QLatin1Char(',')).toStdString());
    EXPECT_EQ(graph.requestsTo(kAppInfoPath), c.appInfoRequests);
    EXPECT_EQ(AppManager::isSafeMode, c.safeMode);
    EXPECT_EQ(graph.root.healtyCheckService().dataReqBlocked(), c.dataBlocked);
    // The network dialog leaves the running state at init, even though the safe mode flag is
    // already true in that case.
    const AppRunningState expected = c.outcome == Outcome::main       ? AppRunningState::normal
                                     : c.outcome == Outcome::safeMode ? AppRunningState::safe
                                                                      : AppRunningState::init;
    EXPECT_EQ(AppManager::appRunningState(), expected);
    if (c.outcome == Outcome::networkDialog) {
        const auto *modal = qobject_cast<const toolkit::ModalRoute *>(navigator->currentRoute());
        EXPECT_EQ(qobject_cast<ConnectivityDialog *>(modal->content())->retryButton(), nullptr) << "the dialog has no way out";
        // This message has "Current State:" and not the prefix stepsLogged() looks for, so it does
        // not count as another step.
        EXPECT_TRUE(graph.env.log.contains(
            QStringLiteral("resultFlag==false but AppInfoCheck has been completed, Current State: MainCheckSequence.checkAppInfo")));
    }
}

// With this reply the application information is expected to be asked for 3 times, against once
// when a reply arrives that can be read.
void failAppInfo(ServiceGraph &graph)
{
    graph.standin.server(QStringLiteral("appData")).route(kAppInfoPath, fakes::FakeReply::text("busy", 503));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSequence,
    ::testing::Values(
        SequenceCase{"all good", {}, Outcome::main, 11, 1, false},
        SequenceCase{"app information failing while the internet answers", failAppInfo, Outcome::safeMode, 2, 3, true},
        SequenceCase{"app information failing without internet",
                     [](ServiceGraph &graph) {
                         failAppInfo(graph);
                         // The sole difference from the case before: with the probe unanswered the
                         // start ends in the network dialog instead of safe mode.
                         graph.standin.server(QStringLiteral("media")).route(QStringLiteral("/probe"), fakes::FakeReply::closeWithoutAnswer());
                     },
                     Outcome::networkDialog, 2, 3, true},
        SequenceCase{"server state 2 blocks live data",
                     [](ServiceGraph &graph) { graph.standin.server(QStringLiteral("appData")).route(kAppInfoPath, appInfoWith("SeverState", 2)); },
                     Outcome::main, 11, 1, false, true},
        SequenceCase{"server state 3",
                     [](ServiceGraph &graph) { graph.standin.server(QStringLiteral("appData")).route(kAppInfoPath, appInfoWith("SeverState", 3)); },
                     Outcome::safeMode, 2, 1, true},
        SequenceCase{"an empty reply",
                     [](ServiceGraph &graph) { graph.standin.server(QStringLiteral("appData")).route(kAppInfoPath, fakes::FakeReply::json("{}")); },
                     Outcome::safeMode, 2, 1, true},
        SequenceCase{"a step that throws counts as done",
                     [](ServiceGraph &) {
                         // The co_return after the throw is never reached but makes the lambda a
                         // coroutine. The exception is then kept in the task and comes out where
                         // the step is awaited, not at the call.
                         MainCheckSequenceExt::overrideForTesting(MainCheckSequence::fetchPodcast, [](StartupContext) -> QCoro::Task<bool> {
                             throw std::runtime_error("podcast data broken");
                             co_return false;
                         });
                     },
                     Outcome::main, 11, 1, false}),
    [](const ::testing::TestParamInfo<SequenceCase> &tested) {
        // GoogleTest accepts letters, digits and underscores in these names, so "all good" becomes
        // "all_good". The cast is needed because isalnum is undefined for negative char values.
        // Names must stay distinct after the replacement.
        std::string name;
        for (const char *p = tested.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(Startup, AStepThatThrowsIsLoggedAsCritical)
{
    MainCheckSequenceExt::overrideForTesting(MainCheckSequence::checkUserInfo, [](StartupContext) -> QCoro::Task<bool> {
        throw std::runtime_error("member service broken");
        co_return false;
    });
    start();
    // The start goes on to the main page in spite of the exception; the log is where it shows.
    ASSERT_EQ(outcome(), Outcome::main);
    EXPECT_TRUE(graph.env.log.contains(QStringLiteral("member service broken")));
}

TEST_F(Startup, NoAdModeSkipsTheAudioAdvertisementsAndTheIntroAdvertisements)
{
    graph.standin.server(QStringLiteral("appData")).route(kAppInfoPath, appInfoWith("NoAD", 1));
    graph.standin.server(QStringLiteral("advertising")).unroute(QStringLiteral("/InfoCache_Adver_Intro_Image.asp"));
    start();
    ASSERT_EQ(outcome(), Outcome::main);
    EXPECT_TRUE(AppManager::isNoAdMode);
    const fakes::FakeHttpServer &ads = graph.standin.server(QStringLiteral("advertising"));
    EXPECT_TRUE(ads.requestsTo(QStringLiteral("/InfoCache_Adver_Main_Audio.asp")).isEmpty());
    EXPECT_TRUE(ads.requestsTo(QStringLiteral("/InfoCache_Adver_Intro_Image.asp")).isEmpty());
}

TEST_F(Startup, TheIntroAdvertisementsShowBeforeMain)
{
    // The stand-in's picture advertisement, then its video one.
    graph.standin.server(QStringLiteral("advertising")).unroute(QStringLiteral("/InfoCache_Adver_Intro_Image.asp"));
    start();
    RouteAd *shown = nullptr;
    // outcome() cannot be used here: an advertisement is no outcome to it, so it would run on past
    // the page to main. The loop moves time in the same steps but stops at the first RouteAd.
    for (int i = 0; i < 600 && !shown; ++i) {
        graph.env.time.advance(100);
        testing_support::waitUntil([] { return false; }, 5);
        if (auto *page = qobject_cast<toolkit::PageRoute *>(navigator->currentRoute()))
            shown = qobject_cast<RouteAd *>(page->page());
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->adInfo().type, AdType::banner);
    // The advertisement still counts as being on the way.
    EXPECT_FALSE(current().has_value());
    ASSERT_EQ(outcome(), Outcome::main); // the picture closes itself after its time
}

TEST_F(Startup, AStartAtAnAlarmsMinuteShowsNoAdvertisementAndForgetsTheFlag)
{
    graph.standin.server(QStringLiteral("advertising")).unroute(QStringLiteral("/InfoCache_Adver_Intro_Image.asp"));
    // Set before start(), as the start-up reads it; an advertisement is available, so its absence
    // is due to this flag.
    graph.env.prefs.setBool(QStringLiteral("alarmSkipAd"), true);
    start();
    ASSERT_EQ(outcome(), Outcome::main);
    EXPECT_TRUE(graph.standin.server(QStringLiteral("advertising")).requestsTo(QStringLiteral("/InfoCache_Adver_Intro_Image.asp")).isEmpty());
    // No value means the key was removed, not merely set to false.
    EXPECT_EQ(graph.env.prefs.getBool(QStringLiteral("alarmSkipAd")), std::nullopt);
}

TEST_F(Startup, WithoutAConnectionTheRetryDialogComesBackUntilTheInternetAnswers)
{
    // Both the reported kind of connection and the probe say there is no internet.
    graph.env.network.setKind(platform::ConnectivityKind::none);
    auto &media = graph.standin.server(QStringLiteral("media"));
    media.route(QStringLiteral("/probe"), fakes::FakeReply::closeWithoutAnswer());
    start();
    const auto dialogOnTop = [this]() -> ConnectivityDialog * {
        const auto *modal = qobject_cast<const toolkit::ModalRoute *>(navigator->currentRoute());
        return modal ? qobject_cast<ConnectivityDialog *>(modal->content()) : nullptr;
    };
    ASSERT_EQ(outcome(), Outcome::networkDialog);
    // A QPointer turns null by itself when the dialog is deleted, which the retry may cause while
    // the loop below still compares with it.
    QPointer<ConnectivityDialog> first = dialogOnTop();
    ASSERT_NE(first->retryButton(), nullptr);

    QTest::mouseClick(first->retryButton(), Qt::LeftButton);
    ConnectivityDialog *second = nullptr;
    for (int i = 0; i < 600 && !second; ++i) {
        graph.env.time.advance(100);
        testing_support::waitUntil([] { return false; }, 5);
        ConnectivityDialog *top = dialogOnTop();
        // While the first dialog is on top this gives null, and so does an interval with no
        // dialog, whether or not the first is deleted. A value appears once a different dialog is
        // up.
        second = top != first.data() ? top : nullptr;
    }
    ASSERT_NE(second, nullptr) << "the probe failed: the dialog asks again";
    // The failed retry neither moved on to the next step nor logged the first one again.
    EXPECT_EQ(stepsLogged().toStdString(), "appInitialize");

    // The reported kind stays at none: an answer from the probe is enough for the start to go on.
    media.route(QStringLiteral("/probe"), fakes::FakeReply::text("ok"));
    QTest::mouseClick(second->retryButton(), Qt::LeftButton);
    // Time for the second dialog to leave. outcome() looks before it advances, so it could
    // otherwise find that dialog still on top and return networkDialog.
    graph.env.time.advance(400);
    EXPECT_EQ(outcome(), Outcome::main);
}

} // namespace
