#include "app/routes/program_home_opener.h"

#include "app/controllers/load_state.h"
#include "app/navigation/one_tap.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/route_program_home.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QWidget>

namespace {

constexpr auto kTag = "ProgramHomeOpener";

} // namespace

QCoro::Task<void> ProgramHomeOpener::open(QPointer<QWidget> context, toolkit::AppContext services,
                                          const ProgramHomeOpenerController &opener, int pid, std::function<bool()> floatsHere)
{
    // A second tap while the programme is fetched, or while its home slides in, would open a
    // second home over the first.
    std::optional<OneTap> hold = OneTap::take(context.data());
    if (!hold)
        co_return;
    auto finding = opener.find(pid);
    const ProgramHomeOpenerController::Opening opening = co_await std::move(finding);
    if (!context || !context->isVisible())
        co_return;
    // The messages are not waited for: the opening is over once they show.
    if (opening.found == ProgramHomeOpenerController::Found::failed) {
        toolkit::fireAndForget(showNobuttonDialog(context, loadstate::errorText()), QString::fromLatin1(kTag));
        co_return;
    }
    if (opening.found == ProgramHomeOpenerController::Found::noHome) {
        toolkit::fireAndForget(showOnebuttonDialog(context, RouteProgramHome::kNoProgramHomeMessage), QString::fromLatin1(kTag));
        co_return;
    }
    const ModelProgram shown = opening.program;
    auto *route = new toolkit::PageRoute([services, shown, floatsHere] {
        auto *home = new RouteProgramHome(services, shown);
        if (floatsHere)
            home->setFloatsHere(floatsHere);
        return home;
    });
    // On the navigator that holds context: the bottom tabs stay under the programme home.
    const QPointer<toolkit::Route> pushed(route);
    toolkit::fireAndForget(RoziziNavigator::push(context, route), QString::fromLatin1(kTag));
    // Held until the home stands: a second tap while it slides in would open another.
    OneTap::keepUntilEntered(std::move(*hold), pushed.data());
}
