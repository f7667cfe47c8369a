#include "app/routes/route_one_to_one_ask.h"

const QString RouteOneToOneAsk::kTitle = QStringLiteral("1:1 문의하기");

RouteOneToOneAsk::RouteOneToOneAsk(QWidget *parent)
    : RoutePlaceholder(kTitle, parent)
{
}
