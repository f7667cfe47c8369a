#include "app/controllers/controller_program_home_opener.h"

#include "app/services/program_service.h"

QCoro::Task<ModelProgram> ProgramHomeOpenerController::fetchProgram(int pid) const
{
    auto fetching = ProgramService::program(pid);
    co_return co_await std::move(fetching);
}
