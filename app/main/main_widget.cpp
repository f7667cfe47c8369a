#include "app/main/main_widget.h"

#include "app/managers/manager_app.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_navigator.h"
#include "app/utils/logger.h"
#include "app/widgets/app_lifecycle_detect_widget.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QPalette>
#include <QVBoxLayout>

namespace {

// The connectivity service's stop dialog, drawn on the root navigator.
void installStopperDialog(QPointer<QWidget> context)
{
    ConnectivityManager::instance().setStopperDialogPresenter(
        [context](const QString &message, std::function<void()> onClosed) {
            if (!context) {
                if (onClosed)
                    onClosed();
                return;
            }
            OnebuttonDialogOptions options;
            options.icon = DialogIcon::exclamation;
            options.onTapAction = [onClosed](QPointer<QWidget>) -> QCoro::Task<void> {
                if (onClosed)
                    onClosed();
                co_return;
            };
            auto shown = showOnebuttonDialog(context, message, options);
            toolkit::fireAndForget(std::move(shown), QStringLiteral("ConnectivityManager"));
        });
}

} // namespace

MainWidget::MainWidget(AppRouteGenerator routes, QWidget *parent)
    : QWidget(parent)
    , m_routes(std::move(routes))
    , m_manager(new NavigatorManager)
{
    Logger::debug("_MainWidget", QStringLiteral("main widget build!"));

    toolkit::Navigator::Options options;
    options.key = m_manager->rootNaviKey();
    options.initialRoute = AppRouteGenerator::kSplash;
    options.onGenerateRoute = [this](const toolkit::RouteSettings &settings) -> toolkit::Route * {
        const QString name = settings.name;
        return new toolkit::PageRoute(
            [this, name] {
                QWidget *page = m_routes.generate(name);
                // The window itself is transparent; the page area is not.
                page->setAutoFillBackground(true);
                QPalette palette = page->palette();
                palette.setColor(QPalette::Window, QColor(0x26, 0x26, 0x26));
                page->setPalette(palette);
                return page;
            },
            settings);
    };
    m_rootNavigator = new toolkit::Navigator(options);
    m_manager->setChild(m_rootNavigator);
    installStopperDialog(m_rootNavigator.data());

    auto *lifecycle = new AppLifecycleDetectWidget(m_manager, [](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            AppManager::onResumed();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lifecycle);
}
