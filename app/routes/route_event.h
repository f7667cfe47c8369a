#pragma once

#include "app/models/model_vav_event.h"
#include "app/routes/route_placeholder.h"
#include "toolkit/app_context.h"

#include <QList>

#include <optional>

class GotoManager;
class QVBoxLayout;

// Stands in for the events tab (tab 0 of the main screen) until it is built: it lists the
// events as cards that open their pages. Once the list has arrived, and whenever a link to
// the events tab is followed while it is shown, it opens the event the pending target's id
// names (when the list holds it) and clears the target; a link that comes while the list is
// still loading waits for it.
class RouteEvent : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteEvent(GotoManager &gotoManager, toolkit::AppContext pages = {}, QWidget *parent = nullptr);

    // The event last opened from a link.
    std::optional<int> openedEventID() const { return m_openedEventID; }
    bool isLoading() const { return !m_events.has_value(); }
    const QList<ModelVavEvent> &events() const;

protected:
    void afterFirstFrame() override;

private:
    QCoro::Task<void> load();
    void showCards();
    void followTarget();

    GotoManager &m_goto;
    toolkit::AppContext m_pages;
    std::optional<QList<ModelVavEvent>> m_events;
    std::optional<int> m_openedEventID;
    QVBoxLayout *m_cards = nullptr;
};
