/*
 * Turns an in-app link into a pending target and moves the main screen to it. goto_() leaves
 * simple mode, unwinds the navigator, parses the link, switches the bottom tab and then acts on
 * the link's type. Parsing comes before the switch because the screens read their target from this
 * object. Controllers, screens and the context widget may be absent; the steps that need them are
 * then skipped. A link with a bad number or a screen without a tab ends the run without notifying
 * listeners.
 */
#include "app/managers/manager_goto.h"

#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/setting_register.h"
#include "app/navigation/goto_screens.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/page_route.h"

#include <QRegularExpression>
#include <QUrl>

#include <limits>
#include <type_traits>

namespace {

constexpr auto kTag = "GotoManager";

// Decimal digits with an optional sign, within the range of the field: an entry's id in 64
// bits, a category or programme in an int.
template<typename Integer>
std::optional<Integer> parseInteger(const QString &text)
{
    // The anchors take in the whole text. toLongLong() alone would accept surrounding spaces, and
    // a plain $ would let a final line break through.
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // ok is false beyond 64 bits; the limits then narrow the value to the field. "3000000000" is
    // accepted as an id but refused as a category, whose int ends at 2147483647.
    if (!ok || value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
        return std::nullopt;
    return static_cast<Integer>(value);
}

} // namespace

const QString GotoManager::kSimpleModeNotice =
    QStringLiteral("알림 페이지 이동을 위해 간편모드를 해제합니다.\n\n하단의 전체탭->간편모드를 통해 다시 설정할 수 있습니다.");

GotoManager::GotoManager(AppSettingManager &settings, QObject *parent)
    : ChangeNotifier(parent)
    , m_settings(settings)
{
}

void GotoManager::setRouteMainController(IRouteMainController *controller)
{
    // A controller that is not a QObject cannot be tracked, so its owner must pass null before it
    // goes away.
    m_routeMainController.set(controller);
}

void GotoManager::setRouteOnairController(IRouteOnairController *controller)
{
    m_routeOnairController.set(controller);
}

IRouteMainController *GotoManager::routeMainController() const
{
    return m_routeMainController.get();
}

IRouteOnairController *GotoManager::routeOnairController() const
{
    return m_routeOnairController.get();
}

bool GotoManager::gotoParse(const QString &text)
{
    // True means that no number was bad, not that a target was set: other text also answers true
    // and leaves the previous target in place.
    if (!text.startsWith(QLatin1String("goto")))
        return true;
    clear();
    m_link = text;
    const QMap<QString, QString> query = NavigatorManager::queryParameters(QUrl(text).query(QUrl::FullyEncoded));
    const QString screen = query.value(QStringLiteral("screen"));
    if (!screen.isEmpty())
        m_screen = screen;
    // The field's own type picks the integer range, 64 bits for the id and int for the others. An
    // absent or empty value is no error and leaves the field unset.
    const auto read = [&query](const char *key, auto &field) {
        const QString value = query.value(QLatin1String(key));
        if (value.isEmpty())
            return true;
        const auto number = parseInteger<typename std::remove_reference_t<decltype(field)>::value_type>(value);
        if (!number) {
            Logger::warning(kTag, QStringLiteral("not a number: ") + QLatin1String(key) + QLatin1Char('=') + value);
            return false;
        }
        field = number;
        return true;
    };
    // The && chain stops at the first bad value: "id=12&category=x&prog=3" keeps id 12, leaves
    // category and prog unset and answers false.
    return read("id", m_id) && read("category", m_category) && read("prog", m_prog);
}

std::optional<int> GotoManager::getBottomTabIndex(const QString &screen)
{
    if (screen == QLatin1String("event"))
        return 0;
    if (screen == QLatin1String("replay"))
        return 2;
    if (screen == QLatin1String("cstips") || screen == QLatin1String("faq") || screen == QLatin1String("settings"))
        return 4;
    return std::nullopt;
}

std::optional<int> GotoManager::tabOfLinkType(GotoLinkType type)
{
    // goto_() compares the tab of the screen text with the selected page but switches to the tab
    // given here, so these numbers must agree with getBottomTabIndex().
    switch (type) {
    case GotoLinkType::replayLink:
        return 2;
    case GotoLinkType::eventLink:
        return 0;
    case GotoLinkType::settingsLink:
    case GotoLinkType::tipsLink:
    case GotoLinkType::faqLink:
        return 4;
    default:
        return std::nullopt;
    }
}

void GotoManager::clear()
{
    // Listeners are not told; a caller that wants them to know notifies them itself.
    m_link.clear();
    m_screen.clear();
    m_id.reset();
    m_category.reset();
    m_prog.reset();
}

QCoro::Task<void> GotoManager::goto_(QWidget *contextArg, ModelGotoLink link)
{
    // The widget may be destroyed during the waits below, so it is tested again before it is used.
    QPointer<QWidget> context(contextArg);
    QPointer<GotoManager> self(this);
    Logger::debug(kTag, QStringLiteral("goto ") + link.link());

    if (AppManager::isSimpleMode) {
        auto leave = m_settings.setSimpleModeWithBuild(false);
        co_await std::move(leave);
        if (!self)
            co_return;
        // The main screen needs its normal window back, as after simple mode's own exit: the
        // fixed size would otherwise hold the tiny window for the rest of the run.
        DesktopWindowSize::setKDesktopWindowSize(platform::windowManager(), false);
        if (m_screens)
            m_screens->showNotice(context, kSimpleModeNotice);
    }

    NavigatorManager *navigators = context ? NavigatorManager::of(context) : nullptr;
    if (navigators)
        navigators->returnToFirstNavigator();

    if (!gotoParse(link.link()))
        co_return;
    const std::optional<int> tab = getBottomTabIndex(m_screen);
    if (!tab)
        co_return;

    IRouteMainController *main = routeMainController();
    // No switch is made when the wanted tab is already selected.
    if (main && context && *tab != main->selectedPage()) {
        if (const std::optional<int> target = tabOfLinkType(link.type()))
            main->switchRoute(context, *target);
    }

    switch (link.type()) {
    case GotoLinkType::replayLink:
        // Looked up after the tab switch, since the main screen hands over the on-air controller
        // when it builds.
        if (IRouteOnairController *onair = routeOnairController())
            onair->moveTabController(IRouteOnairController::kPodcastPage);
        // Returns before the clearing below, so a replay link keeps its target even without an id.
        notifyListeners();
        co_return;
    case GotoLinkType::settingsLink:
    case GotoLinkType::tipsLink:
    case GotoLinkType::faqLink:
        if (context && m_screens) {
            if (NavigatorManager *manager = NavigatorManager::of(context)) {
                // The builder captures these two values instead of the manager or the link, so it
                // depends on neither still existing.
                GotoScreens *screens = m_screens;
                const GotoLinkType type = link.type();
                auto *route = new toolkit::PageRoute([screens, type] { return screens->buildPage(type); });
                auto opened = manager->push(route, true);
                // Lasts until the opened page is closed, so the clearing and the notification
                // below come after that.
                co_await std::move(opened);
                if (!self)
                    co_return;
            }
        }
        break;
    case GotoLinkType::eventLink:
        break; // the events tab reads the target
    default:
        notifyListeners();
        co_return;
    }

    // A target without an id is dropped before listeners hear of it: "goto:?screen=event&id=7"
    // reaches the events tab as a target, while "goto:?screen=event" just switches the tab.
    if (!m_id)
        clear();
    notifyListeners();
}

bool GotoManager::isGuideShown() const
{
    return SettingRegister::guideShown.value();
}

void GotoManager::setGuideShown()
{
    // Goes one way: nothing in this class sets the flag back to false.
    SettingRegister::guideShown.set(true);
}
