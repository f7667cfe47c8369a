#include "platform/app_control.h"

#include "toolkit/log_sink.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace platform {

namespace {

constexpr auto kTag = "AppControl";

IAppControl *g_installedControl = nullptr;

} // namespace

void ProcessAppControl::restart()
{
    // The new instance gets this one's arguments (the configuration among them).
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        // This instance stays: ending it would leave the listener with nothing.
        toolkit::log(toolkit::LogLevel::Error, kTag, QStringLiteral("the application could not be started again"));
        return;
    }
    quit();
}

void ProcessAppControl::quit()
{
    QCoreApplication::quit();
}

IAppControl &appControl()
{
    if (g_installedControl)
        return *g_installedControl;
    static ProcessAppControl control;
    return control;
}

void installAppControl(IAppControl *control)
{
    g_installedControl = control;
}

} // namespace platform
