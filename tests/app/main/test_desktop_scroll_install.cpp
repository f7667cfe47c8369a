/*
 * Checks that showing a list view or scroll area while a DesktopScrollInstall exists gives it one
 * DesktopScrollBehavior as a direct child, and that this ends with the install.
 */
#include "app/desktop/desktop_draggable_scroll_behavior.h"
#include "app/main/desktop_scroll_install.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>

namespace {

int behaviours(const QWidget &widget)
{
    return static_cast<int>(widget.findChildren<DesktopScrollBehavior *>(QString(), Qt::FindDirectChildrenOnly).size());
}

TEST(DesktopScrollInstall, EveryListShownGetsTheScrollBehaviourOnceUnlessItBroughtItsOwn)
{
    auto install = std::make_unique<DesktopScrollInstall>();
    QListView view;
    QScrollArea area;
    QScrollArea draggable;
    auto *own = new DesktopDraggableScrollBehavior(&draggable);
    QPlainTextEdit editor;
    // Each widget is shown twice, so a behaviour added at every show would be counted as two.
    for (QWidget *widget : std::initializer_list<QWidget *>{&view, &area, &draggable, &editor}) {
        widget->show();
        widget->hide();
        widget->show();
    }
    EXPECT_EQ(behaviours(view), 1);
    EXPECT_EQ(behaviours(area), 1);
    EXPECT_EQ(draggable.findChildren<DesktopScrollBehavior *>(), QList<DesktopScrollBehavior *>{own});
    EXPECT_EQ(behaviours(editor), 0);

    install.reset();
    // Made and shown after the install is gone, so it must stay without one.
    QListView later;
    later.show();
    EXPECT_EQ(behaviours(later), 0);
}

} // namespace
