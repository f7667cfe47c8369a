/*
 * Hands the kept link over once, to the screen it names.
 */
#include "app/controllers/pending_link.h"

#include "app/managers/manager_goto.h"

std::optional<PendingLink::Target> PendingLink::take(GotoManager &links, const QString &screen)
{
    if (links.link().isEmpty() || links.screen() != screen)
        return std::nullopt;
    // Copied out before clear(), so the target no longer depends on links.
    Target target{links.screen(), links.id(), links.category(), links.prog()};
    links.clear();
    return target;
}
