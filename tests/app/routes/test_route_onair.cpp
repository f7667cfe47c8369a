/*
 * Drives the on-air screen with mouse events and direct calls against a fake server, then checks
 * which route is on top and whether the floating panel is docked. The fixture puts the controller
 * and the panel into a context, builds the screen from it and shows it in a navigator nested
 * inside the window's page. Two route stacks therefore matter: dialogs are looked up on the
 * window's navigator, programme homes on the nested one. Fetches end in real time while
 * transitions run on the services' clock, so a test waits for a condition first and settles
 * afterwards.
 */
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_onair.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_onair.h"
#include "app/routes/route_onair_podcast.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/controls/control_pager.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/panels/panel_onair_channel.h"
#include "tests/app/controllers/fake_onair_main_screen.h"
#include "tests/app/controllers/radio_player_fixture.h"
#include "tests/support/double_click.h"
#include "toolkit/modal_route.h"
#include "toolkit/page_route.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using radio_player_testing::koreaMs;
using testing_support::waitUntil;

namespace {

// Shared by the fake route and by the request counts in the tests; both have to name the same path
// or the counts would prove nothing.
constexpr auto kProgramItemPath = "/50/01/GetInfo_Program_Item.asp";

// Every channel's programme has a home; the programme fetched for a tap answers by its PID:
// 900 has a home, 901 has none, 902 fails.
QJsonObject dayWithHomes(int channel)
{
    // The span 0 to 2359 covers the whole day, so the programme is on at the fixture's 10:40.
    QJsonObject program = program_data_testing::program(channel, 900, QStringLiteral("홈 있는 방송"), 0, 2359);
    program.insert(QStringLiteral("UseHome"), 1);
    return QJsonObject{{"ProgramList", QJsonArray{program}}};
}

// The on-air screen as the first page of the window, on the main screen's services with the
// radio playing channel 1.
class OnairScreenTest : public ::testing::Test
{
protected:
    // The order matters: the server must know the item path before a tap can ask for it, and the
    // context must hold the panel and the controller before show builds the screen from it.
    void SetUp() override
    {
        ASSERT_TRUE(s.ready);
        s.services.env.server.route(QString::fromLatin1(kProgramItemPath), [](const fakes::RecordedRequest &request) {
            const int pid = program_data_testing::intQuery(request, "progID");
            if (pid == 902)
                return fakes::FakeReply::text("<html>busy</html>", 500, "text/html");
            QJsonObject program = program_data_testing::program(1, pid, QStringLiteral("프로그램 %1").arg(pid), 0, 2359);
            // 901 is a valid answer with UseHome 0, which keeps "has no home" apart from the
            // failed fetch of 902.
            program.insert(QStringLiteral("UseHome"), pid == 900 ? 1 : 0);
            return fakes::FakeReply::json(QJsonDocument(program).toJson(QJsonDocument::Compact));
        });
        controller = std::make_unique<RouteOnairController>(s.stations(), s.player(), mainScreen, panel);
        context.provide<FloatingBottomPanelController>(&panel).provide<RouteOnairController>(controller.get());
        // In a nested navigator, as on the main screen: the programme home opens on it.
        window = s.services.show([this] {
            return new toolkit::PageRoute([this] {
                RoziziNavigator tabs;
                // The builder also fills the screen member, which stays null until the nested
                // navigator builds its first page.
                tabs.child = [this] { return screen = new RouteOnair(context); };
                return tabs.build();
            });
        });
        s.services.settle(500);
    }

    void TearDown() override
    {
        // The window lives in s, the first member and so the last destroyed. Without this reset
        // the screen's widgets would outlive the controller and the panel, which they know by
        // plain pointer.
        s.services.window.reset();
        controller.reset();
    }

    // Waits until cond holds, the clock standing still: the fetch runs in real time against
    // the fake server, its time-out on virtual time.
    bool settleUntil(const std::function<bool()> &cond)
    {
        return waitUntil([&] {
            s.services.settle(0);
            return cond();
        });
    }

    // Null when the window's top route is not modal, and also when it is modal but holds something
    // other than this dialog.
    OnebuttonDialog *shownDialog() const
    {
        auto *route = qobject_cast<toolkit::ModalRoute *>(window->currentRoute());
        return route ? qobject_cast<OnebuttonDialog *>(route->content()) : nullptr;
    }

    // Looks at the top of the navigator around the screen, not the window's. A home covered by
    // another route there would count as not shown.
    RouteProgramHome *shownProgramHome() const
    {
        auto *route = qobject_cast<toolkit::PageRoute *>(toolkit::Navigator::of(screen)->currentRoute());
        return route ? qobject_cast<RouteProgramHome *>(route->page()) : nullptr;
    }

    // Runs the fetch and what it opens to its end.
    void openProgramHome(int pid)
    {
        // The task is kept in a local so that it can be polled. A failed assertion below leaves
        // this helper only; the calling test runs on.
        QCoro::Task<void> opening = screen->openProgramHome(pid);
        ASSERT_TRUE(settleUntil([&] { return opening.isReady(); }));
        s.services.settle(500);
    }

    // Has to stay above context, which is initialised from it: members are built in the order they
    // are declared.
    radio_player_testing::PlayingServices s{koreaMs(10, 40), 1, dayWithHomes};
    FloatingBottomPanelController panel;
    onair_testing::FakeMainScreen mainScreen;
    std::unique_ptr<RouteOnairController> controller;
    toolkit::AppContext context = s.services.context;
    toolkit::Navigator *window = nullptr;
    RouteOnair *screen = nullptr;
};

} // namespace

TEST_F(OnairScreenTest, ATapOnAPageWithAHomeOpensItDockedAndItsPopFloatsThePanelAgain)
{
    EXPECT_EQ(controller->tabIndex(), 1);
    PanelOnairChannel *page = screen->channelPage(1);
    ASSERT_TRUE(page->isTappable());
    EXPECT_EQ(page->program().pid, 900);
    QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
    ASSERT_TRUE(settleUntil([&] { return shownProgramHome() != nullptr; }));
    RouteProgramHome *home = shownProgramHome();
    ASSERT_TRUE(home->program().has_value());
    EXPECT_EQ(home->programID(), 900);
    // The page already holds programme 900, yet the tap asks the server for it again by its PID.
    EXPECT_EQ(s.services.env.server.requestsTo(QString::fromLatin1(kProgramItemPath)).last().rawQuery, QByteArray("progID=900"));
    s.services.settle(500);
    EXPECT_TRUE(panel.isDocked());
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inDocked);

    // Popping the nested navigator takes the home away and leaves the window's own page in place.
    toolkit::Navigator::of(screen)->maybePop();
    s.services.settle(500);
    EXPECT_TRUE(panel.isFloating());
    EXPECT_FALSE(panel.isPanelAnimating());
    EXPECT_EQ(panel.panelState(), FloatingBottomPanelState::inLive);
}

TEST_F(OnairScreenTest, AProgrammeWithoutAHomeSaysSoAndAFailedFetchOpensNothing)
{
    // Kept to compare by identity: the very same route must be on top again after the dialog and
    // after the failed fetch.
    toolkit::Route *onair = window->currentRoute();
    openProgramHome(901);
    OnebuttonDialog *dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(RouteOnair::kNoProgramHomeMessage)) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(panel.isDocked());
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(), Qt::LeftButton);
    s.services.settle(500);
    // An assertion that ends the test, because a dialog still open would spoil the checks on 902
    // below.
    ASSERT_EQ(window->currentRoute(), onair);

    // No answer: nothing opens; the common error text shows for a moment.
    openProgramHome(902);
    EXPECT_EQ(shownProgramHome(), nullptr);
    s.services.settle(2500);
    EXPECT_EQ(window->currentRoute(), onair);
    EXPECT_FALSE(panel.isDocked());
}

TEST_F(OnairScreenTest, ADoubleClickOnThePageOrTheTitleOpensOneHomeAndADragOpensNone)
{
    struct Case
    {
        const char *name;
        // A function rather than a point, so the position is worked out from the widget's geometry
        // at the moment of the click.
        std::function<QPoint()> where; // in the window
    };
    QWidget *top = screen->window();
    const QList<Case> cases{
        {"channel page", [&] { return screen->channelPage(1)->mapTo(top, screen->channelPage(1)->rect().center()); }},
        {"on-air title", [&] {
             auto *mark = screen->titleOverlay()->findChild<QWidget *>(QStringLiteral("onairHomeMark"));
             return mark->mapTo(top, mark->rect().center());
         }},
    };
    const QString path = QString::fromLatin1(kProgramItemPath);
    // A listener's double click: the programme answers before the second click comes.
    for (const Case &c : cases) {
        for (const int gap : testing_support::kDoubleClickGapsMs) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(gap) + " ms apart");
            // The server's record grows over the rounds, so each round counts from its own start:
            // 3 requests before must be exactly 4 after.
            const qsizetype asked = s.services.env.server.requestsTo(path).size();
            testing_support::doubleClick(top->windowHandle(), c.where(), gap, [&](int ms) { s.services.settle(ms); });
            ASSERT_TRUE(settleUntil([&] { return shownProgramHome() != nullptr; }));
            s.services.settle(500);
            // The on-air page and one home make 2; a second home from the second click would make
            // 3.
            EXPECT_EQ(toolkit::Navigator::of(screen)->routes().size(), 2);
            EXPECT_EQ(s.services.env.server.requestsTo(path).size(), asked + 1);
            // Back once: the on-air screen, with the panel floating over it and nothing else open.
            toolkit::Navigator::of(screen)->maybePop();
            s.services.settle(500);
            EXPECT_EQ(toolkit::Navigator::of(screen)->routes().size(), 1);
            EXPECT_TRUE(panel.isFloating());
        }
    }

    // A drag down the picture, longer than the drag distance, is no tap.
    const qsizetype asked = s.services.env.server.requestsTo(path).size();
    const QPoint from = cases.constFirst().where();
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, from);
    // With a drag distance of 10 the pointer ends 40 pixels below the press, well past what may
    // still pass for a tap.
    QTest::mouseMove(top->windowHandle(), from + QPoint(0, QApplication::startDragDistance() * 4));
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, from + QPoint(0, QApplication::startDragDistance() * 4));
    s.services.settle(500);
    // An unchanged count shows that the drag did not even start a fetch, not merely that no page
    // opened.
    EXPECT_EQ(s.services.env.server.requestsTo(path).size(), asked);
    EXPECT_EQ(toolkit::Navigator::of(screen)->routes().size(), 1);
}

TEST_F(OnairScreenTest, ThePagesMadeAfterTheScreenCameUpShowWhenTheirTabsAreTapped)
{
    // The screen came up with the page in view; the others were made on the turns after it,
    // each once.
    EXPECT_EQ(screen->findChildren<RouteOnairPodcast *>().size(), 1);
    EXPECT_EQ(screen->findChildren<PanelOnairChannel *>().size(), RouteOnairController::kChannelCount);
    // Pairs a tab's object name with that of its page. The screen starts on tab 1, so going to 3
    // and then to 0 changes the page both times.
    for (const auto &[tab, page] : {std::pair{"onairTab3", "RouteOnairPodcast"}, std::pair{"onairTab0", "onairChannelPage0"}}) {
        auto *button = screen->findChild<QAbstractButton *>(QString::fromLatin1(tab));
        ASSERT_NE(button, nullptr) << tab;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        s.services.settle(500);
        auto *shown = screen->findChild<QWidget *>(QString::fromLatin1(page));
        ASSERT_NE(shown, nullptr) << page;
        EXPECT_TRUE(shown->isVisible()) << page;
        // Visible is not enough: a page stopped halfway through a slide would be visible too, but
        // would not fill the pager from its top left corner.
        EXPECT_EQ(shown->geometry(), screen->pager()->rect()) << page;
    }
}
