/*
 * Filters the events of the whole application and, when an item view or scroll area is polished,
 * gives it a DesktopScrollBehavior as its child.
 */
#include "app/main/desktop_scroll_install.h"

#include "app/desktop/desktop_scroll_behavior.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

DesktopScrollInstall::DesktopScrollInstall(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

DesktopScrollInstall::~DesktopScrollInstall()
{
    // At shutdown the application object can be gone first; instance() is then null.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool DesktopScrollInstall::eventFilter(QObject *watched, QEvent *event)
{
    // A widget is polished once, before it is first shown.
    if (event->type() == QEvent::Polish) {
        QAbstractScrollArea *list = qobject_cast<QAbstractItemView *>(watched);
        if (!list)
            list = qobject_cast<QScrollArea *>(watched);
        // Looks at direct children only, so a behaviour on a nested list does not count as this
        // one's.
        if (list && !list->findChild<DesktopScrollBehavior *>(QString(), Qt::FindDirectChildrenOnly))
            new DesktopScrollBehavior(list);
    }
    return QObject::eventFilter(watched, event);
}
