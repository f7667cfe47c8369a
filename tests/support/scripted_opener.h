#pragma once

#include "platform/url_launcher.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace testing_support {

// The system's opener stood in for by a shell script, installed as the platform's launcher
// while it lives: it writes the file it was given to "opened" once "go" exists (at once
// without waitForGo), then runs body.
class ScriptedOpener
{
public:
    explicit ScriptedOpener(const QByteArray &body, bool waitForGo = false);
    ~ScriptedOpener();
    ScriptedOpener(const ScriptedOpener &) = delete;
    ScriptedOpener &operator=(const ScriptedOpener &) = delete;

    QByteArray opened() const;
    void go() const;

private:
    QTemporaryDir m_dir;
    platform::DesktopUrlLauncher m_launcher;
};

// The system's opener (xdg-open) on the search path stood in for by a script that fails as
// one that finds no program does: twenty lines on its output and error, then exit status 3.
// While it lives the platform's own launcher is the installed one, and it finds the script.
class FailingSystemOpener
{
public:
    FailingSystemOpener();
    ~FailingSystemOpener();
    FailingSystemOpener(const FailingSystemOpener &) = delete;
    FailingSystemOpener &operator=(const FailingSystemOpener &) = delete;

    // What it was asked to open.
    QByteArray opened() const;
    // The lines it writes, each ending in this text.
    static constexpr auto kLineEnd = "browser not found";

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

// A machine without any program on its search path (PATH names an empty folder) as long as
// it lives: the system's opener, say, is not installed.
class NoProgramsOnPath
{
public:
    NoProgramsOnPath();
    ~NoProgramsOnPath();
    NoProgramsOnPath(const NoProgramsOnPath &) = delete;
    NoProgramsOnPath &operator=(const NoProgramsOnPath &) = delete;

private:
    QByteArray m_path;
    QTemporaryDir m_empty;
};

} // namespace testing_support
