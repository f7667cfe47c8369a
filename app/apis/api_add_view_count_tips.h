/*
 * Differs from the other counts in log tag and address only; getData() is inherited.
 */
#pragma once

#include "app/apis/api_add_view_count_base.h"

// A usage tip was opened.
class APIAddViewCountTips : public APIAddViewCountBase
{
public:
    APIAddViewCountTips()
        : APIAddViewCountBase(QStringLiteral("APIAddViewCountTips"))
    {
    }
    QUrl baseUrl() const override;
};
