#pragma once

#include "app/models/model_vav_event.h"

#include <QCoroTask>
#include <QList>

// The events tab's list: every event, performance and notice.
class EventList
{
public:
    EventList() = delete;

    // Throws when the call failed.
    static QCoro::Task<QList<ModelVavEvent>> fetch();
};
