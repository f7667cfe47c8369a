#pragma once

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_main.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/routes/route_main.h"
#include "app/widgets/controls/control_floating_live_panel.h"
#include "platform/wake_lock.h"
#include "tests/app/managers/program_data_fixture.h"
#include "tests/support/fake_window_manager.h"
#include "tests/support/screen_services.h"
#include "tests/support/test_helpers.h"
#include "toolkit/page_route.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace live_testing {

// Counts what the screens ask of the wake lock.
class FakeWakeLock final : public platform::IWakeLock
{
public:
    FakeWakeLock() { platform::installWakeLock(this); }
    ~FakeWakeLock() override { platform::installWakeLock(nullptr); }
    void enable() override
    {
        ++enables;
        enabled = true;
    }
    void disable() override
    {
        ++disables;
        enabled = false;
    }
    bool isEnabled() const override { return enabled; }

    bool enabled = false;
    int enables = 0;
    int disables = 0;
};

// "/main" after the start-up, on channel 1 at the given Korea time, its live data (visible
// radio, poll, new notice) what the fake server answers once downloadLive() asks. serve runs
// on the fake server after the fixture's own answers are set and before the screen starts: it
// may add answers or replace them. page: the size of the main screen's area.
class LiveMainScreen
{
public:
    explicit LiveMainScreen(qint64 koreaMs = program_data_testing::koreaMs(12, 30),
                            const std::function<void(fakes::FakeHttpServer &server)> &serve = {}, QSize page = QSize(432, 768))
        : services(koreaMs)
    {
        services.env.server.route(program_data_testing::kProgramPath, [](const fakes::RecordedRequest &request) {
            const int ch = program_data_testing::intQuery(request, "ch");
            const QJsonObject day{{"ProgramList", QJsonArray{program_data_testing::program(ch, 100 + ch, QStringLiteral("프로그램"), 0, 2359)}}};
            return fakes::FakeReply::json(QJsonDocument(day).toJson(QJsonDocument::Compact));
        });
        services.env.server.route(QStringLiteral("/InfoCache_Adver_Intro_Image.asp"), fakes::FakeReply::json(R"({"IntroImage": []})"));
        services.env.prefs.setBool(QStringLiteral("guide_shown"), true);
        setLive({}, {}, {});
        if (serve)
            serve(services.env.server);
        services.root.stationManager().setCurrentChannelIndex(1);
        AppManager::setAppRunningState(AppRunningState::normal);
        programs();
        testing_support::waitUntil([&] {
            services.settle(0);
            return !programs().isChangingStation() && programs().currentChannelIndex() == 1;
        });
        manager.resize(page);
        toolkit::Navigator::Options options;
        options.key = manager.rootNaviKey();
        options.onGenerateRoute = [this](const toolkit::RouteSettings &settings) {
            auto *route = new toolkit::PageRoute([this] { return new RouteMain(services.context); },
                                                 toolkit::RouteSettings{QStringLiteral("/main")});
            return route;
        };
        root = new toolkit::Navigator(options);
        manager.setChild(root);
        manager.show();
        main = root->findChild<RouteMain *>();
        services.settle(2500);
    }

    // The live records the server answers (an empty object: none).
    void setLive(QJsonObject visibleRadio, QJsonObject poll, QJsonObject notice)
    {
        services.env.server.route(program_data_testing::kVisibleRadioPath,
                                  fakes::FakeReply::json(QJsonDocument(visibleRadio).toJson(QJsonDocument::Compact)));
        services.env.server.route(program_data_testing::kPollPath, fakes::FakeReply::json(QJsonDocument(poll).toJson(QJsonDocument::Compact)));
        services.env.server.route(program_data_testing::kNewPath, fakes::FakeReply::json(QJsonDocument(notice).toJson(QJsonDocument::Compact)));
    }
    // Fetches the live data now and lets the panel follow.
    void downloadLive()
    {
        StationManager &stations = services.root.stationManager();
        testing_support::runTask(programs().downloadLiveData(stations.currentChannelIndex(), stations.currentStationIndex()));
        services.settle();
    }

    // All three live icons shown, their slides over.
    void showAllLiveIcons();
    // Where widget lies in the window.
    QRect inWindow(const QWidget *widget) const { return QRect(widget->mapTo(&manager, QPoint(0, 0)), widget->size()); }

    ProgramInfoDataManager &programs() { return services.root.programInfoDataManager(); }
    PlayerProvider &player() { return services.root.playerProvider(); }
    ControlFloatingLivePanel *panel() const { return qobject_cast<ControlFloatingLivePanel *>(main->floatingLivePanelArea()); }
    // A tap where the listener sees the widget.
    void tap(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        const QPoint at = widget->mapTo(&manager, widget->rect().center());
        QTest::mouseClick(manager.windowHandle(), Qt::LeftButton, {}, at);
        services.settle(0);
    }

    testing_support::ScreenServices services;
    fakes::FakeWindowManager windowManager;
    FakeWakeLock wakeLock;
    NavigatorManager manager;
    toolkit::Navigator *root = nullptr;
    QPointer<RouteMain> main;
};

inline QJsonObject visibleRadio(int start, int end, QString url = {})
{
    // clang-format off
    return QJsonObject{{"CH", 1},           {"Count", 48},     {"liveID", 7002},
                       {"startTime", start}, {"endTime", end}, {"title", QStringLiteral("보이는 스튜디오")},
                       {"url_1", url.isEmpty() ? QStringLiteral("http://127.0.0.1:9/studio/playlist.m3u8") : url}};
    // clang-format on
}

inline QJsonObject livePoll()
{
    // clang-format off
    return QJsonObject{{"CH", 1},     {"PID", 101},      {"eventID", 9102},   {"eventTitle", QStringLiteral("오늘 듣고 싶은 장르는?")},
                       {"item1", "팝"}, {"item2", "재즈"}, {"item3", "록"}, {"count_item1", 3},
                       {"count_item2", 1}, {"count_item3", 0}};
    // clang-format on
}

inline QJsonObject newNotice()
{
    return QJsonObject{{"CH", 1}, {"PID", 123}, {"photoID", 45}, {"changeTC", "20261214123000"}};
}

inline void LiveMainScreen::showAllLiveIcons()
{
    setLive(visibleRadio(1200, 1400), livePoll(), newNotice());
    downloadLive();
    services.settle(600);
}

} // namespace live_testing
