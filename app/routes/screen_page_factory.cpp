/*
 * Builds the concrete routes behind the ScreenPages interface, so callers that know only the
 * interface need not include the route classes. The widgets are made with no parent passed, so the
 * caller has to place or delete them. Opening a program home differs: it returns a task instead of
 * a widget.
 */
#include "app/routes/screen_page_factory.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_main.h"
#include "app/managers/manager_player_provider.h"
#include "app/routes/program_home_opener.h"
#include "app/routes/route_desktop_visible_radio.h"
#include "app/routes/route_event_detail.h"
#include "app/routes/route_one_to_one_ask.h"
#include "app/routes/route_podcast_episode_list.h"

QWidget *ScreenPageFactory::eventDetail(const toolkit::AppContext &context, const ModelVavEvent &event)
{
    return new RouteEventDetail(context, event);
}

QWidget *ScreenPageFactory::podcastEpisodeList(const toolkit::AppContext &context, int progID)
{
    return new RoutePodcastEpisodeList(context, progID);
}

QWidget *ScreenPageFactory::oneToOneAsk()
{
    return new RouteOneToOneAsk;
}

QWidget *ScreenPageFactory::visibleRadio(const toolkit::AppContext &context, VisibleRadio radio)
{
    RouteDesktopVisibleRadio::Settings settings;
    settings.url = radio.url;
    settings.title = radio.title;
    settings.start = radio.start;
    settings.end = radio.end;
    // These three are addresses of objects the context hands out by reference, so they must
    // outlive the page.
    settings.playerProvider = &context.get<PlayerProvider>();
    settings.routeMainController = &context.get<RouteMainController>();
    settings.floatingBottomPanelController = &context.get<FloatingBottomPanelController>();
    return new RouteDesktopVisibleRadio(context, settings);
}

QCoro::Task<void> ScreenPageFactory::openProgramHome(QPointer<QWidget> page, toolkit::AppContext context, int pid)
{
    // Not a coroutine itself: it moves its by-value arguments on and returns the opener's task,
    // and every call passes the same m_programHomes.
    return ProgramHomeOpener::open(std::move(page), std::move(context), m_programHomes, pid);
}
