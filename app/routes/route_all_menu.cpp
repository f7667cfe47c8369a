/*
 * Builds the menu tab: a station row on top and, below it, a scrolling column of button rows that
 * depends on whether the listener is signed in. Each row carries an action; most push a screen
 * through openScreen, while the account rows run their own coroutines. rebuild throws the rows
 * away and makes them again from the current station and sign-in state. A station change calls it
 * through a signal, but a sign-in change does not, so the coroutines ask for a rebuild themselves
 * when they come back. They do so through scheduleRebuild, after checking that the menu still
 * exists.
 */
#include "app/routes/route_all_menu.h"

#include "app/controllers/controller_route_all_menu.h"
#include "app/controllers/reports.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_station.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/route_main_controller_interface.h"
#include "app/navigation/route_onair_controller_interface.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/route_all_menu_blocked_user.h"
#include "app/routes/route_cs_center.h"
#include "app/routes/route_desktop_all_menu_storage.h"
#include "app/routes/route_preferences.h"
#include "app/routes/route_regions.h"
#include "app/routes/route_tips_list.h"
#include "app/routes/settings_page.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/panels/panel_simple_mode.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "RouteAllMenu";
constexpr int kAllMenuScreen = 12;

// Gives every screen's constructor the same function type, so that a row can name its screen as
// &build<Screen> and openScreen can make it later.
template<typename Screen>
QWidget *build(const toolkit::AppContext &context)
{
    return new Screen(context);
}

} // namespace

// The region label and the button start without a parent; they get one when the station row, whose
// layout they join, takes them in.
RouteAllMenu::RouteAllMenu(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_signIn(&context.get<SignInService>())
    , m_controller(std::make_unique<RouteAllMenuController>(context))
    , m_region(new QLabel)
    , m_change(new QPushButton(QStringLiteral("변경")))
{
    Reports::screenAccess(m_context, kAllMenuScreen);
    Logger::debug(kTag, QStringLiteral("main-allmenu view count"));

    QVBoxLayout *column = settingspage::tabColumn(this, QStringLiteral("전체"));

    auto *station = new QWidget;
    station->setObjectName(QStringLiteral("stationRow"));
    station->setFixedHeight(kStationRowHeight);
    auto *line = new QHBoxLayout(station);
    line->setContentsMargins(15, 0, 15, 0);
    line->setSpacing(6);
    auto *brand = new QLabel(QStringLiteral("VAV"));
    brand->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @titleBold; }"));
    auto *dot = new QLabel(QStringLiteral("•"));
    dot->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @tiny; }"));
    m_region->setObjectName(QStringLiteral("stationRegion"));
    m_region->setTextFormat(Qt::PlainText);
    m_region->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @accent; @titleBold; }"));
    m_change->setObjectName(QStringLiteral("allMenuRegions"));
    m_change->setCursor(Qt::PointingHandCursor);
    m_change->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: 1px solid @lineMedium; border-radius: 14px; padding: 4px 14px;"
                                               " background: white; color: black; @small; }"));
    line->addWidget(brand);
    line->addWidget(dot);
    line->addWidget(m_region);
    line->addStretch();
    line->addWidget(m_change);
    column->addWidget(station);
    connect(m_change, &QPushButton::clicked, this,
            [this] { toolkit::fireAndForget(openScreen(&build<RouteRegions>), tag()); });

    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("allMenuRows"));
    m_rowColumn = new QVBoxLayout(rows);
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(0);
    column->addWidget(settingspage::scrolling(rows, kScrollStep), 1);

    // Only station changes arrive by signal. The first rebuild comes last because it fills
    // m_rowColumn and m_region, which must be set up by then.
    connect(&m_context.get<StationManager>(), &StationManager::changed, this, &RouteAllMenu::rebuild);
    rebuild();
}

// Defined here, where RouteAllMenuController is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
RouteAllMenu::~RouteAllMenu() = default;

// The order of the appends is the order on screen. Signed in there are eight rows, signed out
// seven: the member data row is missing and the last row is login instead of logout.
QList<RouteAllMenu::Row> RouteAllMenu::rowsForState(bool signedIn)
{
    // Turns a screen's factory into a row action. The factory is copied into the action, so it
    // outlives this call.
    const auto open = [this](std::function<QWidget *(const toolkit::AppContext &)> make) {
        return [this, make] { toolkit::fireAndForget(openScreen(make), tag()); };
    };
    QList<Row> rows;
    rows.append({QStringLiteral("간편모드"), QStringLiteral("ic_simple"), QStringLiteral("allMenuSimpleMode"), [this] { onSimpleMode(); }});
    if (signedIn) {
        rows.append({QStringLiteral("내 정보"), QStringLiteral("ic_my"), QStringLiteral("memberDataEntry"),
                     [this] { toolkit::fireAndForget(openMemberData(), tag()); }});
    }
    rows.append({QStringLiteral("내 저장소"), QStringLiteral("ic_my_storage"), QStringLiteral("allMenuStorage"),
                 open(&build<RouteDesktopAllMenuStorage>)});
    rows.append({QStringLiteral("차단 목록"), QStringLiteral("ic_blocked"), QStringLiteral("allMenuBlockedUsers"),
                 open(&build<RouteAllMenuBlockedUser>)});
    rows.append({QStringLiteral("환경설정"), QStringLiteral("ic_settings"), QStringLiteral("allMenuPreferences"),
                 open(&build<RoutePreferences>)});
    rows.append({QStringLiteral("이용팁"), QStringLiteral("ic_tips"), QStringLiteral("allMenuTips"), open(&build<RouteTipsList>)});
    rows.append({QStringLiteral("고객센터"), QStringLiteral("ic_callcenter"), QStringLiteral("allMenuCsCenter"),
                 open(&build<RouteCSCenter>)});
    if (signedIn) {
        rows.append({QStringLiteral("로그아웃"), QStringLiteral("ic_logout"), QStringLiteral("allMenuLogout"),
                     [this] { toolkit::fireAndForget(logOut(), tag()); }});
    } else {
        rows.append({QStringLiteral("로그인"), QStringLiteral("ic_logout"), QStringLiteral("allMenuLogin"),
                     [this] { toolkit::fireAndForget(logIn(), tag()); }});
    }
    return rows;
}

void RouteAllMenu::rebuild()
{
    // Shows the region name up to its first space: "A B" becomes "A", and a name without a space
    // is shown whole.
    m_region->setText(m_context.get<StationManager>().currentStationInfo().regionName.section(QLatin1Char(' '), 0, 0));
    settingspage::clearRows(m_rowColumn);
    const QList<Row> rows = rowsForState(m_signIn->isSignin());
    // The last row is told apart because it has no line below it.
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_rowColumn->addWidget(makeRow(rows.at(i), i + 1 == rows.size()));
    // The stretch takes the spare height and keeps the rows at the top. It is a layout item
    // without a widget, which the loops over m_rowColumn have to allow for.
    m_rowColumn->addStretch();
}

void RouteAllMenu::scheduleRebuild()
{
    // Never inside the tapped row's own signal: the rebuild replaces the rows.
    QMetaObject::invokeMethod(this, &RouteAllMenu::rebuild, Qt::QueuedConnection);
}

// The button's own text stays empty, since the title is drawn by a label inside it. The title is
// therefore also stored as a property, and rowTitles and row() read it from there.
QPushButton *RouteAllMenu::makeRow(const Row &row, bool last)
{
    auto *entry = new QPushButton;
    entry->setObjectName(row.name);
    entry->setProperty("title", row.title);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setMinimumHeight(56);
    entry->setStyleSheet(last ? QStringLiteral("QPushButton { border: none; background: white; }")
                              : RoziziTheme::sheet(u"QPushButton { border: none; border-bottom: 1px solid @line; background: white; }"));
    auto *line = new QHBoxLayout(entry);
    line->setContentsMargins(15, 8, 15, 8);
    line->setSpacing(12);
    RoziziImageView::Options icon;
    icon.path = QStringLiteral("assets/images/ic_setting/%1.png").arg(row.icon);
    icon.width = kIconSize;
    icon.height = kIconSize;
    icon.color = QColor(Qt::black);
    auto *picture = new RoziziImageView(icon);
    // The icon and the title let the mouse through, so a click on either of them reaches the
    // button.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(picture);
    QLabel *title = titleText(row.title);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(title, 1);
    // connect keeps its own copy of the action, so the Row may go away once rebuild returns. The
    // connection ends with either the button or the menu.
    connect(entry, &QPushButton::clicked, this, row.action);
    return entry;
}

QStringList RouteAllMenu::rowTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_rowColumn->count(); ++i) {
        // Skips the stretch, whose widget() is null.
        if (QWidget *entry = m_rowColumn->itemAt(i)->widget())
            titles.append(entry->property("title").toString());
    }
    return titles;
}

QPushButton *RouteAllMenu::row(const QString &title) const
{
    for (int i = 0; i < m_rowColumn->count(); ++i) {
        // qobject_cast returns null for a null widget, so the stretch is passed over here too. The
        // first row with the title wins.
        auto *entry = qobject_cast<QPushButton *>(m_rowColumn->itemAt(i)->widget());
        if (entry && entry->property("title").toString() == title)
            return entry;
    }
    return nullptr;
}

QCoro::Task<void> RouteAllMenu::openScreen(std::function<QWidget *(const toolkit::AppContext &)> make)
{
    // The menu may be destroyed while the pushed screen is up, so this is checked before a member
    // is touched after the wait.
    auto alive = lifeGuard();
    // The factory gets its own copy of the context and does not reach into this menu.
    const toolkit::AppContext context = m_context;
    auto *route = new toolkit::PageRoute([make, context] { return make(context); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
    // Whatever the screen was, the listener may have signed in or out from it (the help
    // desk's "1:1 문의" asks to log in): the rows follow.
    if (alive)
        scheduleRebuild();
}

void RouteAllMenu::onSimpleMode()
{
    // Either controller may be null. Its step is then left out, and simple mode is still entered.
    GotoManager &links = m_context.get<GotoManager>();
    const int channel = m_context.get<StationManager>().currentChannelIndex();
    AppSettingManager &settings = m_context.get<AppSettingManager>();
    // The main screen shows its on-air tab on the current channel under simple mode.
    if (IRouteMainController *main = links.routeMainController())
        main->switchRoute(this, 2);
    if (IRouteOnairController *onair = links.routeOnairController())
        onair->moveTabController(channel);
    toolkit::fireAndForget(PanelSimpleMode::enter(settings, platform::windowManager()), QString::fromLatin1(kTag));
}

QCoro::Task<void> RouteAllMenu::openMemberData()
{
    auto alive = lifeGuard();
    // The page pusher holds a guarded pointer instead of this, because the controller may call it
    // after the menu is gone.
    QPointer<QWidget> context(this);
    // The account package's pages stand on the root navigator, above the tabs.
    const RouteAllMenuController::PagePusher pushPage = [context](std::unique_ptr<QWidget> page) -> QCoro::Task<QVariant> {
        toolkit::Navigator *root = context ? toolkit::Navigator::rootOf(context.data()) : nullptr;
        // Without a navigator the answer is an empty QVariant, and the page is deleted with its
        // unique_ptr. The outer lambda is not a coroutine and uses its capture before it returns;
        // the inner one captures nothing, so its task depends on no closure.
        if (!root)
            return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
        // The unique_ptr gives the page up here, and the factory hands over that same widget. It
        // can therefore serve one build only, unlike the other factories, which make a new screen.
        QWidget *built = page.release();
        return root->push(new toolkit::PageRoute([built] { return built; }));
    };
    auto modifying = m_controller->modifyMemberData(pushPage);
    co_await std::move(modifying);
    if (alive)
        scheduleRebuild();
}

// Login has two steps: the login page returns a record when it closes, then the controller signs
// in with it. The record is passed on as it comes, even if it is empty, and the controller's
// answer decides whether the rows change.
QCoro::Task<void> RouteAllMenu::logIn()
{
    auto alive = lifeGuard();
    toolkit::Navigator *root = toolkit::Navigator::rootOf(this);
    if (!root)
        co_return;
    // Copied to a local so that the page factory does not need this.
    SignInService *members = m_signIn;
    auto login = root->push(new toolkit::PageRoute([members] { return members->loginPage(); }));
    const QVariant record = co_await std::move(login);
    // Checked between the two waits as well, because m_controller is destroyed together with the
    // menu.
    if (!alive)
        co_return;
    auto signingIn = m_controller->signIn(record);
    const bool signedIn = co_await std::move(signingIn);
    if (alive && signedIn)
        scheduleRebuild();
}

// No result is looked at here: the rebuild asks SignInService again, so the rows show whatever
// state the sign-out left.
QCoro::Task<void> RouteAllMenu::logOut()
{
    auto alive = lifeGuard();
    auto signingOut = m_controller->signOut();
    co_await std::move(signingOut);
    if (alive)
        scheduleRebuild();
}
