/*
 * Drives a gallery shell until a screen state has arrived and remembers the states that never did.
 * waitForState polls the caller's condition, then gives the visible pictures up to five more
 * seconds. A time-out goes through noteMissingState into one list that the whole process shares
 * and missingStates hands out as a copy. openListPage clicks a button and uses the same wait for
 * the list page that opens.
 */
#include "tests/gallery/gallery_state.h"

#include "app/routes/route_podcast_lists.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/kit/async_content.h"
#include "tests/gallery/gallery_app_shell.h"
#include "tests/support/test_helpers.h"

#include <QPushButton>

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
        noteMissingState(picture, what);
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
    // Still true when a picture is loading after those five seconds: only the state itself decides
    // the answer.
    return true;
}

void noteMissingState(const QString &picture, const QString &what)
{
    missingOfRun().append(picture + QStringLiteral(": ") + what);
}

RouteListFrame *openListPage(GalleryAppShell &shell, QPushButton *seeAll, const QString &picture)
{
    if (!seeAll) {
        // A condition that never holds, with no time to wait, records the missing button like any
        // other missing state.
        waitForState(
            shell, picture, QStringLiteral("the section's 모두보기"), [] { return false; }, 0);
        return nullptr;
    }
    seeAll->click();
    RouteListFrame *list = nullptr;
    const bool shown = waitForState(shell, picture, QStringLiteral("the list's rows"), [&] {
        const QList<RouteListFrame *> lists = shell.manager.findChildren<RouteListFrame *>();
        list = lists.isEmpty() ? nullptr : lists.constLast();
        return list && list->body()->state() == LoadState::ready && !list->rows().isEmpty();
    });
    shell.settle(800);
    return shown ? list : nullptr;
}

QStringList missingStates()
{
    return missingOfRun();
}

} // namespace gallery
