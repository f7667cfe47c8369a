#pragma once

#include "app/models/model_vav_event.h"
#include "app/navigation/route_state_base.h"
#include "app/widgets/banner_strip.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class AsyncContent;
class GotoManager;
class RouteEventController;
class TabStrip;

// The events tab (tab 0 of the main screen): the broadcaster's events in the tabs "전체",
// "이벤트", "공연" and "공지" (an event of another kind only under "전체"), fetched once, with
// the rotating advertising banner before the second row of "전체". Nothing shows under the
// tabs while the list loads; a failed list shows the error with its retry. A pending "event"
// link is taken once the list is there (also when it comes while the tab is shown): the
// first event with its ID opens, and the link is cleared whether or not one matched.
class RouteEvent : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 80;
    static constexpr int kBannerKind = 10;
    static constexpr int kScreen = 9;
    static constexpr auto kLinkScreen = "event";

    explicit RouteEvent(GotoManager &gotoManager, toolkit::AppContext pages = {}, BannerRotator::Sources banners = {},
                        QWidget *parent = nullptr);
    ~RouteEvent() override;

    TabStrip *tabs() const { return m_tabs; }
    AsyncContent *content() const { return m_content; }
    BannerRotator *banners() const { return m_banners; }
    bool isLoading() const;
    const QList<ModelVavEvent> &events() const;
    // The events under a tab, in the server's order.
    QList<ModelVavEvent> eventsOfTab(int tab) const;
    // The event last opened from a link.
    std::optional<qint64> openedEventID() const { return m_openedEventID; }

    QCoro::Task<void> load();

private:
    QWidget *tabPage(int tab);
    void followLink();

    GotoManager &m_goto;
    toolkit::AppContext m_pages;
    std::unique_ptr<RouteEventController> m_controller;
    BannerRotator *m_banners;
    TabStrip *m_tabs;
    AsyncContent *m_content;
    std::optional<qint64> m_openedEventID;
    int m_generation = 0;
};
