#include "app/main/main_widget.h"

#include "app/managers/manager_app.h"
#include "app/utils/logger.h"
#include "app/widgets/app_lifecycle_detect_widget.h"

#include <QPalette>
#include <QVBoxLayout>

MainWidget::MainWidget(QWidget *parent)
    : QWidget(parent)
{
    Logger::debug("_MainWidget", QStringLiteral("main widget build!"));

    QWidget *page = m_routes.generate(AppRouteGenerator::kSplash);
    // The window itself is transparent; the page area is not.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0x26, 0x26, 0x26));
    page->setPalette(palette);

    auto *lifecycle = new AppLifecycleDetectWidget(page, [](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            AppManager::onResumed();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lifecycle);
}
