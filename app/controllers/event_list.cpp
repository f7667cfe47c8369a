/*
 * Passes the request on to the event service, keeping nothing.
 */
#include "app/controllers/event_list.h"

#include "app/services/event_service.h"

QCoro::Task<QList<ModelVavEvent>> EventList::fetch()
{
    auto fetching = EventService::events();
    co_return co_await std::move(fetching);
}
