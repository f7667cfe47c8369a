/*
 * Makes a one-pixel-high, borderless frame that carries the given object name and takes its colour
 * from the theme's sheet.
 */
#include "app/widgets/tiles/list_divider.h"

#include "app/utils/rozizi_theme.h"

#include <QFrame>

QFrame *listDivider(const QString &objectName, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(objectName);
    line->setFixedHeight(1);
    line->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineLight; border: none; }"));
    return line;
}
