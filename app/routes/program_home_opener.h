#pragma once

#include "app/controllers/controller_program_home_opener.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>

class QWidget;

// Opens a programme's home from what shows the programme (the on-air title, the programme
// rows, the attendance list): finds the programme through the screen's opener; with a home
// ("UseHome" not 0) pushes RouteProgramHome on the navigator that holds context, else says
// "프로그램 홈이\n존재하지 않습니다."; without an answer pushes nothing and shows the common
// error text for a moment.
class ProgramHomeOpener
{
public:
    ProgramHomeOpener() = delete;

    // floatsHere: whether the floating panel floats again when the home is popped (by
    // default the on-air screen's rule, read through the link service).
    static QCoro::Task<void> open(QPointer<QWidget> context, toolkit::AppContext services, const ProgramHomeOpenerController &opener,
                                  int pid, std::function<bool()> floatsHere = {});
};
