#include "app/widgets/tiles/list_divider.h"

#include <QFrame>

QFrame *listDivider(const QString &objectName)
{
    auto *line = new QFrame;
    line->setObjectName(objectName);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE; border: none;"));
    return line;
}
