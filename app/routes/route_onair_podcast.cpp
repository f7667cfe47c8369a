#include "app/routes/route_onair_podcast.h"

#include "app/apis/api_add_view_count_podcast_banner.h"
#include "app/apis/api_report.h"
#include "app/managers/manager_goto.h"
#include "app/routes/route_podcast_episode_list.h"
#include "app/routes/rozizi_navigator.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

RouteOnairPodcast::RouteOnairPodcast(const toolkit::AppContext &context, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("팟캐스트"), parent)
    , m_context(context)
    , m_goto(context.get<GotoManager>())
{
}

void RouteOnairPodcast::afterFirstFrame()
{
    followLinksTo(m_goto, QStringLiteral("replay"), [this] { followTarget(); });
}

void RouteOnairPodcast::followTarget()
{
    const std::optional<int> category = m_goto.category();
    if (!category)
        return;
    if (const std::optional<int> prog = m_goto.prog()) {
        apireport::send<APIAddViewCountPodcastBanner>(QVariant(*prog));
        const toolkit::AppContext context = m_context;
        const int progID = *prog;
        auto *route = new toolkit::PageRoute([context, progID] { return new RoutePodcastEpisodeList(context, progID); });
        toolkit::fireAndForget(RoziziNavigator::push(this, route), tag());
        return;
    }
    if (*category >= 0 && *category <= 2)
        toolkit::fireAndForget(openPlaceholder(QStringLiteral("팟캐스트 카테고리 ") + QString::number(*category)), tag());
    m_goto.clear();
}
