#include "tests/gallery/gallery_state.h"

#include "app/widgets/controls/rozizi_image_view.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/support/test_helpers.h"

#include <algorithm>

namespace gallery {

namespace {

QStringList &missingOfRun()
{
    static QStringList missing;
    return missing;
}

} // namespace

bool waitForState(GalleryAppShell &shell, const QString &picture, const QString &what, const std::function<bool()> &shows, int timeoutMs)
{
    const bool arrived = testing_support::waitUntil(
        [&] {
            shell.settle(0);
            return shows();
        },
        timeoutMs);
    if (!arrived) {
        missingOfRun().append(picture + QStringLiteral(": ") + what);
        return false;
    }
    // The pictures the state brought in.
    testing_support::waitUntil(
        [&] {
            shell.settle(0);
            const QList<RoziziImageView *> views = shell.manager.findChildren<RoziziImageView *>();
            return std::none_of(views.cbegin(), views.cend(), [](const RoziziImageView *view) {
                return view->isVisible() && view->state() == RoziziImageView::State::loading;
            });
        },
        5000);
    return true;
}

QStringList missingStates()
{
    return missingOfRun();
}

} // namespace gallery
