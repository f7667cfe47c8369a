#pragma once

#include "app/routes/route_placeholder.h"

// Stands in for the one-to-one question form until it is built.
class RouteOneToOneAsk : public RoutePlaceholder
{
    Q_OBJECT
public:
    static const QString kTitle; // "1:1 문의하기"

    explicit RouteOneToOneAsk(QWidget *parent = nullptr);
};
