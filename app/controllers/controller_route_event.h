#pragma once

#include "app/models/kept_list.h"
#include "app/models/model_vav_event.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

// The events tab's list: every event, performance and notice, as the server last sent it.
class RouteEventController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit RouteEventController(QObject *parent = nullptr);

    // True until a list has arrived.
    bool isLoading() const { return !m_events.isLoaded(); }
    // Empty until a list has arrived.
    const QList<ModelVavEvent> &events() const { return m_events.items(); }
    // The events of one kind (0: every kind), in the server's order.
    QList<ModelVavEvent> eventsOfType(int type) const;

    // Asks for the list; false when the call failed (logged; the list already there stays).
    QCoro::Task<bool> load();

private:
    KeptList<ModelVavEvent> m_events;
};
