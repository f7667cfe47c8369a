/*
 * Checks that the widget turns Qt's application states into AppLifecycleState values for its
 * callback, and stops once it is deleted.
 */
#include "app/widgets/app_lifecycle_detect_widget.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(AppLifecycleDetectWidget, ReportsTheApplicationsStatesWhileItExists)
{
    QList<AppLifecycleState> seen;
    auto *child = new QWidget;
    auto *widget = new AppLifecycleDetectWidget(child, [&](AppLifecycleState state) { seen.append(state); });
    EXPECT_EQ(widget->child(), child);
    EXPECT_EQ(child->parentWidget(), widget);

    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The signal is emitted by hand, so the four states come in a known order; Suspended is the
    // one reported as paused.
    Q_EMIT app->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT app->applicationStateChanged(Qt::ApplicationActive);
    Q_EMIT app->applicationStateChanged(Qt::ApplicationHidden);
    Q_EMIT app->applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_EQ(seen, (QList<AppLifecycleState>{AppLifecycleState::inactive, AppLifecycleState::resumed, AppLifecycleState::hidden,
                                              AppLifecycleState::paused}));

    // Deleting the parent deletes child too. The next emission must leave seen at four entries.
    delete widget;
    Q_EMIT app->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(seen.size(), 4);
}

} // namespace
