#pragma once

#include "app/models/model_program.h"

#include <QCoroTask>

#include <functional>

// Opening a programme's home when only the programme's number is known (from a programme
// row, the on-air title, the attendance list, or a link): the programme as the server has it,
// and what the listener gets. Each screen that opens homes holds one.
class ProgramHomeOpenerController
{
public:
    // Gives the programme numbered pid; throws when no readable answer came.
    using Fetch = std::function<QCoro::Task<ModelProgram>(int pid)>;

    // What an opening found: no answer, a programme without a home ("UseHome" 0), or one
    // with its home.
    enum class Found {
        failed,
        noHome,
        home
    };
    struct Opening
    {
        Found found = Found::failed;
        // The programme as the server gave it (empty when failed).
        ModelProgram program;
    };

    // Asks the app-data server.
    ProgramHomeOpenerController();
    // Asks through fetch instead.
    explicit ProgramHomeOpenerController(Fetch fetch);

    // Asks for programme pid; a failure is logged. Reads nothing of this after it was sent:
    // the screen that asked may go meanwhile.
    QCoro::Task<Opening> find(int pid) const;

private:
    Fetch m_fetch;
};
