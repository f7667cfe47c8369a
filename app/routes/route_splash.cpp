/*
 * Shows the splash logo, runs the start-up checks and opens what follows from where they stopped.
 * RouteSplash starts startState through the event loop; it waits for the controller's result and
 * goes on to the advertisement page, the safe-mode page or a last network dialog. AdShowingPage
 * then shows the image advertisements, after them the videos, and has the main page replace it.
 * Both pages share one controller through a shared pointer, which keeps it alive while the splash
 * is being replaced. A page can be destroyed during a wait, hence the guarded pointers to it.
 */
#include "app/routes/route_splash.h"

#include "app/controllers/controller_route_splash.h"
#include "app/managers/manager_app.h"
#include "app/routes/ad_info.h"
#include "app/routes/app_route_generator.h"
#include "app/routes/route_ad.h"
#include "app/routes/route_pages.h"
#include "app/routes/route_safe_mode_main_page.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/dialog_connectivity.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QMovie>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr auto kTag = "RouteSplashState";
constexpr auto kAdTag = "_AdShowingRoute";

// The empty page under the intro advertisements. After its first frame it shows them one
// after the other (unless the server or an alarm says not to) and then opens "/main".
class AdShowingPage : public QWidget
{
public:
    AdShowingPage(toolkit::AppContext context, std::shared_ptr<RouteSplashController> controller)
        : m_context(std::move(context))
        , m_controller(std::move(controller))
    {
        setObjectName(QStringLiteral("AdShowingRoute"));
        QMetaObject::invokeMethod(
            this, [this] { toolkit::fireAndForget(run(), QString::fromLatin1(kAdTag)); }, Qt::QueuedConnection);
    }

private:
    // Pushes one route per advertisement and waits for it before pushing the next. The list is
    // taken by value, so it stays in the coroutine's frame across the waits. toInfo turns an entry
    // into what RouteAd takes; run passes one converter for images and one for videos.
    QCoro::Task<void> showAds(QList<ModelIntroAd> ads, AdInfo (*toInfo)(const ModelIntroAd &))
    {
        QPointer<AdShowingPage> self(this);
        const toolkit::AppContext context = m_context;
        for (const ModelIntroAd &ad : ads) {
            if (!self || !routepages::isMounted(self))
                co_return;
            toolkit::Navigator *navigator = toolkit::Navigator::of(self);
            if (!navigator)
                co_return;
            auto shown = navigator->push(RouteAd::route(context, toInfo(ad), false));
            co_await std::move(shown);
        }
    }

    QCoro::Task<void> run()
    {
        QPointer<AdShowingPage> self(this);
        try {
            if (m_controller->showsIntroAds()) {
                auto listing = m_controller->introAds();
                const RouteSplashController::IntroAds ads = co_await std::move(listing);
                if (!self)
                    co_return;
                auto imagesShown = showAds(ads.images, &AdInfo::fromModelIntroImageAd);
                co_await std::move(imagesShown);
                if (!self)
                    co_return;
                auto videosShown = showAds(ads.videos, &AdInfo::fromModelIntroVideoAd);
                co_await std::move(videosShown);
                auto pause = platform::scheduler().sleep(toolkit::PageRoute::kDefaultTransitionMs);
                co_await std::move(pause);
            }
            m_controller->forgetAlarmSkipAd();
        } catch (const std::exception &) {
            // A failure while listing or showing is logged and goes no further, so it costs the
            // advertisements but does not keep the main page from opening.
            Logger::error(kAdTag, QStringLiteral("adver show failed"));
        }
        if (!self)
            co_return; // the window is closing
        // Reached after the advertisements, after a failure and when they were left out, so the
        // start is finished in each of these cases. The page is tested again before it is used to
        // find the navigator.
        m_controller->finishStart();
        if (!self || !routepages::isMounted(self))
            co_return;
        if (toolkit::Navigator *navigator = toolkit::Navigator::of(self)) {
            toolkit::fireAndForget(routepages::pushNamedReplacingAll(navigator, AppRouteGenerator::kMain),
                                   QString::fromLatin1(kAdTag));
        }
    }

    toolkit::AppContext m_context;
    std::shared_ptr<RouteSplashController> m_controller;
};

// The network dialog with its retry button while the page is mounted; without the page the
// probe simply runs again.
QCoro::Task<bool> askRetry(QPointer<QWidget> page)
{
    if (!page || !routepages::isMounted(page))
        co_return true;
    auto asked = showConnectivityDialog(page, true);
    co_return co_await std::move(asked);
}

} // namespace

const QColor RouteSplash::kBackground = RoziziTheme::color(ThemeColor::splash);

RouteSplash::RouteSplash(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(std::make_shared<RouteSplashController>(context))
{
    setObjectName(QStringLiteral("RouteSplash"));
    setAutoFillBackground(true);
    QPalette brand = palette();
    brand.setColor(QPalette::Window, kBackground);
    setPalette(brand);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("splashLogo"));
    // The label is the movie's parent, so the animation is destroyed together with the logo.
    auto *movie = new QMovie(QStringLiteral(":/") + QString::fromLatin1(kLogoAsset), QByteArray(), logo);
    logo->setMovie(movie);
    movie->start();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignCenter);

    QMetaObject::invokeMethod(
        this, [this] { toolkit::fireAndForget(startState(), QString::fromLatin1(kTag)); }, Qt::QueuedConnection);
}

QCoro::Task<void> RouteSplash::startState()
{
    QPointer<RouteSplash> self(this);
    // This copy keeps the controller alive while runChecks waits, even if the splash is destroyed
    // meanwhile.
    const std::shared_ptr<RouteSplashController> controller = m_controller;
    const QPointer<QWidget> page(this);
    auto checking = controller->runChecks(page, [page] { return askRetry(page); });
    const std::optional<RouteSplashController::Stop> stop = co_await std::move(checking);
    // An empty result, like a destroyed or unmounted page, ends the start here without opening
    // anything.
    if (!stop || !self || !routepages::isMounted(self))
        co_return;
    switch (*stop) {
    case RouteSplashController::Stop::finished: {
        auto ads = self->goToAdPage();
        co_await std::move(ads);
        break;
    }
    case RouteSplashController::Stop::safeMode: self->goToSafeMain(); break;
    case RouteSplashController::Stop::offline: {
        // askRetry passes true to get the retry button; this last dialog is shown without it.
        auto dialog = showConnectivityDialog(self.data(), false);
        co_await std::move(dialog);
        break;
    }
    }
}

MainCheckSequence RouteSplash::currentStep() const
{
    return m_controller->currentStep();
}

void RouteSplash::goToSafeMain()
{
    // Set before the navigator is looked up, so the state becomes safe even when no navigator is
    // found and no page opens.
    AppManager::setAppRunningState(AppRunningState::safe);
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        return;
    toolkit::fireAndForget(routepages::pushReplacingAll(navigator, RouteSafeModeMainPage::route(m_context)),
                           QString::fromLatin1(kTag));
}

QCoro::Task<void> RouteSplash::goToAdPage()
{
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    // The builder gets its own copies, because this page is among those being replaced and its
    // members may be gone when the new page uses them.
    const toolkit::AppContext context = m_context;
    const std::shared_ptr<RouteSplashController> controller = m_controller;
    auto *route = new toolkit::PageRoute([context, controller] { return new AdShowingPage(context, controller); });
    // Each pop is refused, so the back action cannot leave the advertisement page; it goes when
    // the main page replaces every route.
    route->setWillPop([] { return false; });
    auto shown = routepages::pushReplacingAll(navigator, route);
    co_await std::move(shown);
}
