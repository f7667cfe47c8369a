#include "platform/program_run.h"

#include "platform/platform_services.h"
#include "platform/scheduler.h"
#include "toolkit/completer.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace platform {

QCoro::Task<ProgramRun> runProgram(QProcess &process, qint64 timeoutMs)
{
    const QString program = process.program();
    const bool installed = QFileInfo(program).isAbsolute() ? QFileInfo(program).isExecutable()
                                                           : !QStandardPaths::findExecutable(program).isEmpty();
    if (!installed)
        co_return ProgramRun{false, false, false, program + QStringLiteral(" is not installed")};

    // Each outcome resumes the run on a later turn of the event loop, outside the process's
    // own signal: the caller may delete the process as soon as the run has ended.
    toolkit::Completer<ProgramRun> ended;
    QPointer<QProcess> guard(&process);
    auto end = [guard, ended](ProgramRun run) mutable {
        if (guard)
            QMetaObject::invokeMethod(
                guard.data(), [ended, run]() mutable { ended.complete(run); }, Qt::QueuedConnection);
    };
    // A program still running when its time is up is killed; its end then says so.
    auto timedOut = std::make_shared<bool>(false);
    const QMetaObject::Connection onFinished = QObject::connect(
        &process, &QProcess::finished, &process, [&process, end, timedOut](int code, QProcess::ExitStatus status) mutable {
            if (*timedOut)
                end(ProgramRun{true, false, false, process.program() + QStringLiteral(" did not finish in time")});
            else
                end(ProgramRun{true, true, status == QProcess::NormalExit && code == 0, {}});
        });
    const QMetaObject::Connection onError =
        QObject::connect(&process, &QProcess::errorOccurred, &process, [&process, end](QProcess::ProcessError error) mutable {
            if (error == QProcess::FailedToStart)
                end(ProgramRun{false, false, false, QStringLiteral("cannot start ") + process.program() + QStringLiteral(": ") + process.errorString()});
        });
    ScheduledTimer timeout;
    if (timeoutMs >= 0) {
        timeout = scheduler().singleShot(
            timeoutMs,
            [guard, timedOut] {
                if (!guard || guard->state() == QProcess::NotRunning)
                    return;
                *timedOut = true;
                guard->kill();
            },
            &process);
    }
    process.start();
    ProgramRun run = co_await ended;
    timeout.cancel();
    QObject::disconnect(onFinished);
    QObject::disconnect(onError);
    co_return run;
}

} // namespace platform
