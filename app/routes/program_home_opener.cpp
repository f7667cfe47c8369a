#include "app/routes/program_home_opener.h"

#include "app/controllers/controller_program_home_opener.h"
#include "app/controllers/load_state.h"
#include "app/navigation/one_tap.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/route_program_home.h"
#include "app/utils/logger.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QWidget>

namespace {

constexpr auto kTag = "ProgramHomeOpener";

} // namespace

QCoro::Task<void> ProgramHomeOpener::open(QPointer<QWidget> context, toolkit::AppContext services, int pid,
                                          std::function<bool()> floatsHere)
{
    // A second tap while the programme is fetched, or while its home slides in, would open a
    // second home over the first.
    std::optional<OneTap> hold = OneTap::take(context.data());
    if (!hold)
        co_return;
    const ProgramHomeOpenerController opener{};
    std::optional<ModelProgram> program;
    try {
        auto fetching = opener.fetchProgram(pid);
        program = co_await std::move(fetching);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("programme %1 not fetched: ").arg(pid) + QString::fromUtf8(e.what()));
    }
    if (!context || !context->isVisible())
        co_return;
    // The messages are not waited for: the opening is over once they show.
    if (!program) {
        toolkit::fireAndForget(showNobuttonDialog(context, loadstate::errorText()), QString::fromLatin1(kTag));
        co_return;
    }
    if (program->useHome == 0) {
        toolkit::fireAndForget(showOnebuttonDialog(context, RouteProgramHome::kNoProgramHomeMessage), QString::fromLatin1(kTag));
        co_return;
    }
    const ModelProgram shown = *program;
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
