/*
 * Resolves a programme number to one of three outcomes through a replaceable fetch function. A
 * std::exception from the fetch becomes a log line and the failed outcome, so the caller reads a
 * result.
 */
#include "app/controllers/controller_program_home_opener.h"

#include "app/services/program_service.h"
#include "app/utils/logger.h"

#include <exception>
#include <optional>

namespace {

constexpr auto kTag = "ProgramHomeOpener";

} // namespace

ProgramHomeOpenerController::ProgramHomeOpenerController()
    : ProgramHomeOpenerController([](int pid) { return ProgramService::program(pid); })
{
}

ProgramHomeOpenerController::ProgramHomeOpenerController(Fetch fetch)
    : m_fetch(std::move(fetch))
{
}

QCoro::Task<ProgramHomeOpenerController::Opening> ProgramHomeOpenerController::find(int pid) const
{
    // The copy lives in the coroutine's own frame: if the callable is a coroutine lambda, its
    // captures must outlast the wait even when this object does not.
    const Fetch fetch = m_fetch;
    std::optional<ModelProgram> program;
    try {
        auto fetching = fetch(pid);
        program = co_await std::move(fetching);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("programme %1 not fetched: ").arg(pid) + QString::fromUtf8(e.what()));
    }
    Opening opening;
    if (program) {
        opening.found = program->useHome == 0 ? Found::noHome : Found::home;
        opening.program = *program;
    }
    co_return opening;
}
