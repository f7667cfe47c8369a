#include "app/routes/route_safe_mode_main_page.h"
#include "app/routes/route_splash.h"
#include "tests/gallery/gallery_app_screens.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_state.h"

#include <QLabel>
#include <QMovie>

#include <memory>

void renderStartScreenGallery(const QString &outDir)
{
    GalleryAppShell shell(outDir);
    auto *safeMode = qobject_cast<RouteSafeModeMainPage *>(
        shell.show([](const toolkit::AppContext &context) { return new RouteSafeModeMainPage(context); }));
    shell.settle();
    shell.shoot(QStringLiteral("safeMode"), QStringLiteral("channel0"));
    if (safeMode) {
        safeMode->setTabIndex(2);
        shell.settle();
        shell.shoot(QStringLiteral("safeMode"), QStringLiteral("channel2"));
    }

    // The splash starts its start-up checks on the next turn of the event loop, and they
    // would go on into services this gallery takes down: it is drawn before that turn (its
    // picture lets no event through) and goes with its checks unstarted.
    // Its logo animation (a loop from a dot to the full signal and back) is taken half way,
    // the whole logo shown.
    // It is drawn in the window's chrome, under the title bar, as the application shows it.
    {
        auto *splash = new RouteSplash(shell.context());
        const std::unique_ptr<QWidget> window(MainWidget::windowChrome(splash, shell.graph.root));
        window->resize(shell.manager.size());
        auto *logo = splash->findChild<QLabel *>(QStringLiteral("splashLogo"));
        QMovie *movie = logo ? logo->movie() : nullptr;
        const int middle = movie ? movie->frameCount() / 2 : -1;
        while (movie && movie->currentFrameNumber() < middle && movie->jumpToNextFrame()) {
        }
        if (middle < 1 || movie->currentFrameNumber() != middle)
            gallery::noteMissingState(QStringLiteral("splash-logo"), QStringLiteral("the logo animation's middle frame (%1 of %2)")
                                                                         .arg(movie ? movie->currentFrameNumber() : -1)
                                                                         .arg(middle));
        gallery::savePicture(window.get(), QDir(outDir).filePath(QStringLiteral("splash-logo.png")), gallery::Shows::moment);
    }
}
