#include "tests/support/scripted_opener.h"

#include <QFile>

namespace testing_support {

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ScriptedOpener::ScriptedOpener(const QByteArray &body, bool waitForGo)
    : m_launcher(m_dir.filePath(QStringLiteral("opener")))
{
    QFile script(m_dir.filePath(QStringLiteral("opener")));
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n");
    if (waitForGo)
        script.write("while [ ! -e '" + m_dir.filePath(QStringLiteral("go")).toUtf8() + "' ]; do sleep 0.02; done\n");
    script.write("printf '%s' \"$1\" > '" + m_dir.filePath(QStringLiteral("opened")).toUtf8() + "'\n" + body + "\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    platform::installUrlLauncher(&m_launcher);
}

ScriptedOpener::~ScriptedOpener()
{
    platform::installUrlLauncher(nullptr);
}

QByteArray ScriptedOpener::opened() const
{
    return readFile(m_dir.filePath(QStringLiteral("opened")));
}

void ScriptedOpener::go() const
{
    QFile(m_dir.filePath(QStringLiteral("go"))).open(QIODevice::WriteOnly);
}

FailingSystemOpener::FailingSystemOpener()
    : m_path(qgetenv("PATH"))
{
    QFile script(m_dir.filePath(QString::fromLatin1(platform::DesktopUrlLauncher::kSystemOpener)));
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + m_dir.filePath(QStringLiteral("opened")).toUtf8() + "'\n"
                                                                                                           "for n in $(seq 1 10); do echo \"xdg-open: 882: $n: "
                 + QByteArray(kLineEnd) + "\"; echo \"run-mailcap: $n: " + QByteArray(kLineEnd)
                 + "\" >&2; done\nexit 3\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_path);
    platform::installUrlLauncher(nullptr);
}

FailingSystemOpener::~FailingSystemOpener()
{
    qputenv("PATH", m_path);
}

QByteArray FailingSystemOpener::opened() const
{
    return readFile(m_dir.filePath(QStringLiteral("opened")));
}

NoProgramsOnPath::NoProgramsOnPath()
    : m_path(qgetenv("PATH"))
{
    qputenv("PATH", m_empty.path().toLocal8Bit());
}

NoProgramsOnPath::~NoProgramsOnPath()
{
    qputenv("PATH", m_path);
}

} // namespace testing_support
