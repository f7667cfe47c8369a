#pragma once

#include <QCoroTask>
#include <QString>

class QProcess;

namespace platform {

// How a program run as a process of its own ended.
struct ProgramRun
{
    bool started = false;
    bool finished = false;  // ended by itself within the time given
    bool succeeded = false; // exited normally with status 0
    QString error;          // why it did not start or did not finish, for the log
};

// Runs the program the caller has set up on process (program, arguments, channels) and
// completes when it has ended, without holding the event loop. A program that cannot be
// started answers at once: one that is not installed is looked up before anything starts,
// and a start that fails otherwise is reported as it happens (a waiting start would report
// either only when its 30 s ran out). With timeoutMs >= 0 a program still running then is
// killed and counts as not finished. process must outlive the run.
QCoro::Task<ProgramRun> runProgram(QProcess &process, qint64 timeoutMs = -1);

} // namespace platform
