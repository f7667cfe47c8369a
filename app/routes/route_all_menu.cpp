#include "app/routes/route_all_menu.h"

#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_station.h"
#include "app/managers/route_main_controller_interface.h"
#include "app/managers/route_onair_controller_interface.h"
#include "app/routes/route_all_menu_blocked_user.h"
#include "app/routes/route_desktop_all_menu_storage.h"
#include "app/routes/route_preferences.h"
#include "app/routes/route_regions.h"
#include "app/routes/route_tips_list.h"
#include "app/routes/rozizi_navigator.h"
#include "app/widgets/panels/panel_simple_mode.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "RouteAllMenu";

} // namespace

RouteAllMenu::RouteAllMenu(QWidget *parent)
    : RoutePlaceholder(QStringLiteral("전체"), parent)
    , m_simpleMode(new QPushButton(QStringLiteral("간편모드")))
    , m_memberData(new QPushButton(QStringLiteral("회원정보 변경")))
{
    m_simpleMode->setObjectName(QStringLiteral("allMenuSimpleMode"));
    m_simpleMode->setCursor(Qt::PointingHandCursor);
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(column->count() - 1, m_simpleMode, 0, Qt::AlignHCenter);
    connect(m_simpleMode, &QPushButton::clicked, this, &RouteAllMenu::onSimpleMode);
    m_memberData->setObjectName(QStringLiteral("memberDataEntry"));
    layout()->addWidget(m_memberData);
    connect(m_memberData, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(openMemberData(), QString::fromLatin1(kTag)); });
    addSettingsEntries();
    showMember();
}

void RouteAllMenu::addSettingsEntries()
{
    using Build = std::function<QWidget *(const toolkit::AppContext &)>;
    struct Entry
    {
        QString title;
        QString name;
        Build build;
    };
    const Entry entries[] = {
        {QStringLiteral("방송국 선택"), QStringLiteral("allMenuRegions"),
         [](const toolkit::AppContext &c) -> QWidget * { return new RouteRegions(c); }},
        {QStringLiteral("차단 목록"), QStringLiteral("allMenuBlockedUsers"),
         [](const toolkit::AppContext &c) -> QWidget * { return new RouteAllMenuBlockedUser(c); }},
        {QStringLiteral("환경설정"), QStringLiteral("allMenuPreferences"),
         [](const toolkit::AppContext &c) -> QWidget * { return new RoutePreferences(c); }},
        {QStringLiteral("내 저장소"), QStringLiteral("allMenuStorage"),
         [](const toolkit::AppContext &c) -> QWidget * { return new RouteDesktopAllMenuStorage(c); }},
        {QStringLiteral("이용팁"), QStringLiteral("allMenuTips"),
         [](const toolkit::AppContext &c) -> QWidget * { return new RouteTipsList(c); }},
    };
    // Under "간편모드", in the middle of the page: the player bar covers its foot.
    auto *column = new QVBoxLayout;
    for (const Entry &e : entries) {
        auto *entry = new QPushButton(e.title);
        entry->setObjectName(e.name);
        const Build build = e.build;
        entry->setCursor(Qt::PointingHandCursor);
        column->addWidget(entry, 0, Qt::AlignHCenter);
        connect(entry, &QPushButton::clicked, this, [this, build] { openScreen(build); });
    }
    auto *page = qobject_cast<QVBoxLayout *>(layout());
    page->insertLayout(page->indexOf(m_simpleMode) + 1, column);
}

void RouteAllMenu::openScreen(const std::function<QWidget *(const toolkit::AppContext &)> &build)
{
    NavigatorManager *manager = NavigatorManager::of(this);
    if (!manager)
        return;
    const toolkit::AppContext context = manager->appContext();
    auto *route = new toolkit::PageRoute([build, context] { return build(context); });
    toolkit::fireAndForget(RoziziNavigator::push(this, route), QString::fromLatin1(kTag));
}

void RouteAllMenu::onSimpleMode()
{
    NavigatorManager *manager = NavigatorManager::of(this);
    if (!manager)
        return;
    RootProviders &providers = manager->providers();
    GotoManager &links = providers.gotoManager();
    const int channel = providers.stationManager().currentChannelIndex();
    AppSettingManager &settings = providers.appSettingManager();
    // The main screen shows its on-air tab on the current channel under simple mode.
    if (IRouteMainController *main = links.routeMainController())
        main->switchRoute(this, 2);
    if (IRouteOnairController *onair = links.routeOnairController())
        onair->moveTabController(channel);
    toolkit::fireAndForget(PanelSimpleMode::enter(settings, platform::windowManager()), QString::fromLatin1(kTag));
}

void RouteAllMenu::showMember()
{
    setDetail(AuthManager::isSignin() ? AuthManager::dispName() : QString());
}

QCoro::Task<void> RouteAllMenu::openMemberData()
{
    auto alive = lifeGuard();
    QWidget *context = this;
    // The account package's pages stand on the root navigator, above the tabs.
    const AuthManager::PagePusher pushPage = [context](std::unique_ptr<QWidget> page) -> QCoro::Task<QVariant> {
        toolkit::Navigator *root = toolkit::Navigator::rootOf(context);
        if (!root)
            return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
        QWidget *built = page.release();
        return root->push(new toolkit::PageRoute([built] { return built; }));
    };
    auto modifying = AuthManager::modify(pushPage);
    co_await std::move(modifying);
    if (!alive)
        co_return;
    showMember();
}
