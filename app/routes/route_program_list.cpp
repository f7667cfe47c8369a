#include "app/routes/route_program_list.h"

RouteProgramList::RouteProgramList(QWidget *parent)
    : RoutePlaceholder(QStringLiteral("편성표"), parent)
{
}
