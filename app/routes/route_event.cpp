#include "app/routes/route_event.h"

#include "app/controllers/controller_route_event.h"
#include "app/controllers/pending_link.h"
#include "app/controllers/reports.h"
#include "app/managers/manager_goto.h"
#include "app/navigation/dialog_presenter.h"
#include "app/routes/settings_page.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/tiles/list_divider.h"
#include "app/widgets/tiles/tile_event.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

constexpr auto kTag = "RouteEvent";

// A tab: its title, the kind of event it lists (0: every kind) and its text without events.
struct Tab
{
    const char *title;
    int type;
    const char *empty;
};
constexpr Tab kTabs[] = {{"전체", 0, "전체 목록이 없습니다."},
                         {"이벤트", 1, "이벤트 목록이 없습니다."},
                         {"공연", 2, "공연 목록이 없습니다."},
                         {"공지", 3, "공지 목록이 없습니다."}};

} // namespace

RouteEvent::RouteEvent(GotoManager &gotoManager, toolkit::AppContext pages, BannerRotator::Sources banners, QWidget *parent)
    : RouteStateBase(parent)
    , m_goto(gotoManager)
    , m_pages(std::move(pages))
    , m_controller(std::make_unique<RouteEventController>())
    , m_banners(new BannerRotator(kBannerKind, m_pages.get<DialogPresenter>(), this, std::move(banners)))
    , m_tabs(new TabStrip)
    , m_content(new AsyncContent)
{
    Reports::screenAccess(m_pages, kScreen);
    Logger::debug(kTag, QStringLiteral("main-event view count"));

    QVBoxLayout *column = settingspage::tabColumn(this, QStringLiteral("이벤트"));
    m_tabs->setObjectName(QStringLiteral("eventTabs"));
    column->addWidget(m_tabs);
    for (int tab = 0; tab < int(std::size(kTabs)); ++tab)
        m_tabs->addTab(
            QString::fromUtf8(kTabs[tab].title), [this, tab] { return tabPage(tab); }, TabStrip::Page::recreated);
    m_content->setObjectName(QStringLiteral("eventContent"));
    m_content->setContent(m_tabs->pages());
    column->addWidget(m_content, 1);
    connect(m_content, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(load(), tag()); });
    // A link followed while the tab is shown reaches it here.
    connect(&m_goto, &GotoManager::changed, this, [this] { followLink(); });

    m_banners->start();
    m_tabs->setCurrentIndex(0);
    toolkit::fireAndForget(load(), tag());
}

RouteEvent::~RouteEvent() = default;

bool RouteEvent::isLoading() const
{
    return m_controller->isLoading();
}

const QList<ModelVavEvent> &RouteEvent::events() const
{
    return m_controller->events();
}

QList<ModelVavEvent> RouteEvent::eventsOfTab(int tab) const
{
    if (tab <= 0 || tab >= int(std::size(kTabs)))
        return events();
    return m_controller->eventsOfType(kTabs[tab].type);
}

QCoro::Task<void> RouteEvent::load()
{
    auto alive = lifeGuard();
    m_content->setState(LoadState::loading);
    auto loading = m_controller->load();
    const bool loaded = co_await std::move(loading);
    if (!alive)
        co_return;
    if (!loaded) {
        m_content->setState(LoadState::error);
        co_return;
    }
    // Every tab is made anew from the list.
    ++m_generation;
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        m_tabs->setKey(tab, m_generation);
    m_content->setState(LoadState::ready);
    followLink();
}

QWidget *RouteEvent::tabPage(int tab)
{
    const QList<ModelVavEvent> listed = eventsOfTab(tab);
    if (listed.isEmpty()) {
        auto *empty = new QLabel(isLoading() ? QString() : QString::fromUtf8(kTabs[tab].empty), m_tabs->pages());
        empty->setObjectName(QStringLiteral("eventsEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSubtitle; @body; }"));
        return empty;
    }
    // The list stands in its tab's page before its rows are made in it: a filled widget moved
    // into another has the style sheets of all its widgets applied again.
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("eventRows%1").arg(tab));
    FastScrollArea *scroll = settingspage::scrolling(rows, kScrollStep, m_tabs->pages());
    scroll->setObjectName(QStringLiteral("eventList%1").arg(tab));
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (i > 0)
            column->addWidget(listDivider(QStringLiteral("eventDivider"), rows));
        // The banner block (its own divider under it; hidden without banners) precedes the
        // second row of all events.
        if (tab == 0 && i == 1)
            column->addWidget(new BannerStrip(m_banners, 1.0, false, rows));
        column->addWidget(tileEvent(m_pages, listed.at(i), rows));
    }
    column->addStretch();
    return scroll;
}

void RouteEvent::followLink()
{
    // The link waits for the list.
    if (isLoading())
        return;
    // Only a link to the events names one of them; another screen's link stays pending.
    const std::optional<PendingLink::Target> target = PendingLink::take(m_goto, QString::fromLatin1(kLinkScreen));
    if (!target || !target->id)
        return;
    for (const ModelVavEvent &event : events()) {
        if (event.eventID == *target->id) {
            m_openedEventID = event.eventID;
            toolkit::fireAndForget(TileEvent::openEvent(this, m_pages, event), tag());
            return;
        }
    }
}
