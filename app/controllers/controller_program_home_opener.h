#pragma once

#include "app/models/model_program.h"

#include <QCoroTask>

// The first step of opening a programme's home when only the programme's number is known
// (from a programme row, the on-air title, the attendance list, or a link): the programme as
// the server has it.
class ProgramHomeOpenerController
{
public:
    // Throws when the call got no readable answer. Reads nothing of this after it was sent:
    // the screen that asked may go meanwhile.
    QCoro::Task<ModelProgram> fetchProgram(int pid) const;
};
