/*
 * Supplies only the log tag and the address; the request itself is the inherited getData().
 */
#pragma once

#include "app/apis/api_add_view_count_base.h"

// An event's detail screen opened.
class APIAddViewCountEvent : public APIAddViewCountBase
{
public:
    APIAddViewCountEvent()
        : APIAddViewCountBase(QStringLiteral("APIAddViewCountEvent"))
    {
    }
    QUrl baseUrl() const override;
};
