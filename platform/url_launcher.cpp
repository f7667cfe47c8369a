#include "platform/url_launcher.h"

#include "platform/program_run.h"
#include "platform/web_address.h"
#include "toolkit/log_sink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>

namespace platform {

namespace {

constexpr auto kTag = "UrlLauncher";
IUrlLauncher *g_installedLauncher = nullptr;

// The last line a program wrote that says something, of at most a few hundred characters:
// one line for the log however much it wrote.
QString lastLine(QFile &output)
{
    constexpr qint64 kTail = 4096;
    constexpr qsizetype kMaxChars = 300;
    output.seek(std::max<qint64>(0, output.size() - kTail));
    const QList<QByteArray> lines = output.read(kTail).split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString text = QString::fromLocal8Bit(line->trimmed()).simplified();
        if (!text.isEmpty())
            return text.size() > kMaxChars ? text.left(kMaxChars) + QStringLiteral("...") : text;
    }
    return QStringLiteral("(it wrote nothing)");
}

} // namespace

// What the log line names: a file or folder by its name, a page by its address without its
// query (which may hold what only the listener should see).
QString DesktopUrlLauncher::shownName(const QString &target, Target kind)
{
    if (kind == Target::webPage)
        return QUrl(target).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return QFileInfo(target).fileName();
}

bool IUrlLauncher::canLaunch(const QUrl &url) const
{
    return isWebAddress(url);
}

bool IUrlLauncher::canOpenStartupAppsSettings() const
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool IUrlLauncher::openStartupAppsSettings()
{
    return canOpenStartupAppsSettings() && QDesktopServices::openUrl(QUrl(QString::fromLatin1(kStartupAppsSettings)));
}

QCoro::Task<bool> IUrlLauncher::launch(QUrl url)
{
    if (!canLaunch(url))
        co_return false;
    co_return co_await open(url.toString(QUrl::FullyEncoded), Target::webPage);
}

QCoro::Task<bool> IUrlLauncher::openLocalFolder(QString absolutePath)
{
    const QFileInfo folder(absolutePath);
    if (!folder.isAbsolute() || !folder.isDir())
        co_return false;
    co_return co_await open(absolutePath, Target::folder);
}

QCoro::Task<bool> IUrlLauncher::openLocalFile(QString absolutePath)
{
    const QFileInfo file(absolutePath);
    if (!file.isAbsolute() || !file.isFile())
        co_return false;
    co_return co_await open(absolutePath, Target::file);
}

DesktopUrlLauncher::DesktopUrlLauncher(QString opener)
    : m_opener(std::move(opener))
{
}

QCoro::Task<bool> DesktopUrlLauncher::open(QString target, Target kind)
{
    // The desktop services only say that the opener was started; its exit status says
    // whether it found a program for the target ("no method available for opening ...").
    QProcess opener;
    // What the opener prints goes to a file of its own, which only this user may read (the
    // addresses it names are the listener's): on failure it tries program after program, a
    // line for each ("... not found"), and only its last line says what happened. A file
    // rather than a pipe, as the program it starts inherits it: that program (a browser) may
    // go on writing long after the opener and this run have ended, and a pipe closed by then
    // would end it.
    QTemporaryFile output(QDir::temp().filePath(QStringLiteral("dod-opener-XXXXXX.log")));
    const bool captured = output.open();
    if (captured) {
        // Both at its end, in the order written.
        opener.setStandardOutputFile(output.fileName(), QIODevice::Append);
        opener.setStandardErrorFile(output.fileName(), QIODevice::Append);
    } else {
        opener.setStandardOutputFile(QProcess::nullDevice());
        opener.setStandardErrorFile(QProcess::nullDevice());
    }
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setProgram(m_opener);
    opener.setArguments({target}); // one argument; no shell sees it
    // Some openers wait for the program they started (a browser they had to start); the
    // window goes on meanwhile. An opener that is not installed fails at once.
    const ProgramRun run = co_await runProgram(opener);
    if (!run.started) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("cannot open ") + shownName(target, kind) + QStringLiteral(": ") + run.error);
    } else if (!run.succeeded) {
        toolkit::log(toolkit::LogLevel::Warning, kTag,
                     m_opener + QStringLiteral(" could not open ") + shownName(target, kind)
                         + (captured ? QStringLiteral(": ") + lastLine(output) : QString()));
    }
    co_return run.succeeded;
}

IUrlLauncher &urlLauncher()
{
    static DesktopUrlLauncher desktop;
    return g_installedLauncher ? *g_installedLauncher : desktop;
}

void installUrlLauncher(IUrlLauncher *launcher)
{
    g_installedLauncher = launcher;
}

} // namespace platform
