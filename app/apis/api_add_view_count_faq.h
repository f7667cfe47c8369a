/*
 * Adds a log tag and an address to the inherited request, which takes the item number.
 */
#pragma once

#include "app/apis/api_add_view_count_base.h"

// An FAQ question was expanded.
class APIAddViewCountFAQ : public APIAddViewCountBase
{
public:
    APIAddViewCountFAQ()
        : APIAddViewCountBase(QStringLiteral("APIAddViewCountFAQ"))
    {
    }
    QUrl baseUrl() const override;
};
