#include "app/utils/logger.h"

#include "platform/platform_services.h"
#include "toolkit/log_sink.h"

#include <QRecursiveMutex>
#include <QUrl>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

const QString kEsc = QStringLiteral("\x1b");

struct Writers
{
    Logger::ConsoleWriter console;
    Logger::DeveloperWriter developer;
};

Writers &writers()
{
    static Writers w;
    return w;
}

QStringList &secrets()
{
    static QStringList list;
    return list;
}

// The line without its colours: every "ESC [ ... m" sequence.
QString withoutColours(const QString &line)
{
    QString plain;
    plain.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QChar(0x1b) && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('[')) {
            qsizetype end = i + 2;
            while (end < line.size() && (line.at(end).isDigit() || line.at(end) == QLatin1Char(';')))
                ++end;
            if (end < line.size() && line.at(end) == QLatin1Char('m')) {
                i = end;
                continue;
            }
        }
        plain.append(line.at(i));
    }
    return plain;
}

// A message of several lines is written as several lines of the log: each further one
// repeats the first one's level, time and class (and its colour), so that every line of the
// output says its level.
QString eachLineStamped(const QString &line)
{
    const qsizetype titleEnd = line.indexOf(QLatin1String("] "));
    if (titleEnd < 0 || line.indexOf(QLatin1Char('\n'), titleEnd) < 0)
        return line;
    const qsizetype messageAt = titleEnd + 2;
    qsizetype styleEnd = messageAt;
    while (styleEnd + 1 < line.size() && line.at(styleEnd) == QChar(0x1b) && line.at(styleEnd + 1) == QLatin1Char('[')) {
        const qsizetype m = line.indexOf(QLatin1Char('m'), styleEnd);
        if (m < 0)
            break;
        styleEnd = m + 1;
    }
    const QString style = line.mid(messageAt, styleEnd - messageAt);
    const QString next = (style.isEmpty() ? QString() : Logger::resetStyle) + QLatin1Char('\n') + line.left(messageAt) + style;
    return line.left(messageAt) + QString(line.mid(messageAt)).replace(QLatin1Char('\n'), next);
}

void defaultConsole(const QString &line)
{
    // Colours mark the levels beside their words for a reader at a terminal; in a file, a
    // pipe or the system's journal they are noise. A non-empty NO_COLOR asks for none on a
    // terminal too (the convention of terminal programs).
    static const bool colours = qEnvironmentVariableIsEmpty("NO_COLOR") && isatty(fileno(stdout)) == 1;
    const QString stamped = eachLineStamped(line);
    const QByteArray bytes = (colours ? stamped : withoutColours(stamped)).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Set while this thread hands a line to Qt's message handler or takes one from it: a line
// that comes back to the handler from the log goes on to Qt's own handler.
thread_local bool t_withQt = false;
QtMessageHandler g_qtHandler = nullptr;

void defaultDeveloper(const QString &name, const QString &message)
{
    const bool before = std::exchange(t_withQt, true);
    qDebug("%s: %s", qUtf8Printable(name), qUtf8Printable(message));
    t_withQt = before;
}

void fromQt(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_withQt) {
        if (g_qtHandler)
            g_qtHandler(type, context, message);
        return;
    }
    t_withQt = true;
    const QLatin1String category(context.category ? context.category : "default");
    const QString tag = category == QLatin1String("default") ? QStringLiteral("Qt") : QString(category);
    switch (type) {
    case QtDebugMsg: Logger::debug(tag, message); break;
    case QtInfoMsg: Logger::info(tag, message); break;
    case QtWarningMsg: Logger::warning(tag, message); break;
    case QtCriticalMsg: Logger::error(tag, message); break;
    case QtFatalMsg: Logger::critical(tag, message); break; // Qt ends the process after it
    }
    t_withQt = false;
}

// One line at a time, whichever thread writes it (Qt's messages come from any).
QRecursiveMutex &lineMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

} // namespace

QDateTime Logger::_lastLogTime = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);

const QString Logger::criticalStyle = kEsc + QStringLiteral("[30m") + kEsc + QStringLiteral("[101m");
const QString Logger::errorStyle = kEsc + QStringLiteral("[31m") + kEsc + QStringLiteral("[43m");
const QString Logger::warningStyle = kEsc + QStringLiteral("[30m") + kEsc + QStringLiteral("[103m");
const QString Logger::infoStyle = kEsc + QStringLiteral("[94m");
const QString Logger::debugStyle = kEsc + QStringLiteral("[96m");
const QString Logger::buildStyle = kEsc + QStringLiteral("[90m");
const QString Logger::requestBuildStyle = kEsc + QStringLiteral("[91m");
const QString Logger::resetStyle = kEsc + QStringLiteral("[0m");

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString toString(LoggingLevel level)
{
    static const char *names[] = {"Critical", "Error", "Warning", "Info", "Debug"};
    return QStringLiteral("LoggingLevel.") + QLatin1String(names[static_cast<int>(level)]);
}

QString toString(LoggingMode mode)
{
    return mode == LoggingMode::Developer ? QStringLiteral("LoggingMode.Developer") : QStringLiteral("LoggingMode.Debug");
}

QString toString(BuildLoggingLevel level)
{
    static const char *names[] = {"Route", "Panel", "Item"};
    return QStringLiteral("BuildLoggingLevel.") + QLatin1String(names[static_cast<int>(level)]);
}

void Logger::critical(QAnyStringView tag, const QString &message)
{
    write(LoggingLevel::Critical, tag, message, criticalStyle);
}

void Logger::error(QAnyStringView tag, const QString &message)
{
    write(LoggingLevel::Error, tag, message, errorStyle);
}

void Logger::warning(QAnyStringView tag, const QString &message)
{
    write(LoggingLevel::Warning, tag, message, warningStyle);
}

void Logger::info(QAnyStringView tag, const QString &message, QAnyStringView style)
{
    if (!isEnabled(LoggingLevel::Info))
        return;
    write(LoggingLevel::Info, tag, message, style.isNull() ? infoStyle : style.toString());
}

void Logger::debug(QAnyStringView tag, const QString &message, QAnyStringView style)
{
    if (!isEnabled(LoggingLevel::Debug))
        return;
    write(LoggingLevel::Debug, tag, message, style.isNull() ? debugStyle : style.toString());
}

void Logger::build(QAnyStringView tag, BuildLoggingLevel level)
{
    if (!isEnabled(LoggingLevel::Debug))
        return;
    if (static_cast<int>(level) > static_cast<int>(buildLoggingLevel))
        return;
    const QMutexLocker locked(&lineMutex());
    _lastLogTime = platform::clock().nowLocal();
    debug(tag, QStringLiteral("build ") + toString(level), buildStyle);
}

void Logger::requestBuild(QAnyStringView tag, const QString &reason)
{
    if (!isEnabled(LoggingLevel::Debug))
        return;
    const QMutexLocker locked(&lineMutex());
    _lastLogTime = platform::clock().nowLocal();
    debug(tag, QStringLiteral("Request Build. reason: ") + reason, requestBuildStyle);
}

void Logger::write(LoggingLevel level, QAnyStringView tag, const QString &message, const QString &style)
{
    // The level test comes first: a filtered call formats nothing.
    if (!isEnabled(level))
        return;
    const QMutexLocker locked(&lineMutex());
    _lastLogTime = platform::clock().nowLocal();
    QString title;
    if (showTimestamp) {
        // Milliseconds in three digits: the stamps read as the time they are and sort in order.
        title = _lastLogTime.toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char(' ') + tag.toString();
    } else {
        title = tag.toString();
    }
    printLog(level, style + masked(message) + resetStyle, title);
}

QString Logger::levelWord(LoggingLevel level)
{
    static const char *words[] = {"CRITICAL", "ERROR", "WARNING", "INFO", "DEBUG"};
    return QLatin1String(words[static_cast<int>(level)]);
}

void Logger::printLog(LoggingLevel level, const QString &styledMessage, const QString &title)
{
    // The longest word's width, so that the lines' brackets stand in one column.
    constexpr int kWordWidth = 8;
    const QString word = levelWord(level);
    auto &w = writers();
    if (static_cast<int>(loggingMode) > 0) {
        const QString line = word.leftJustified(kWordWidth) + QStringLiteral(" [") + title + QStringLiteral("] ") + styledMessage;
        w.console ? w.console(line) : defaultConsole(line);
    } else {
        const QString message = word + QLatin1Char(' ') + styledMessage;
        w.developer ? w.developer(title, message) : defaultDeveloper(title, message);
    }
}

void Logger::addSecret(const QString &secret)
{
    if (secret.isEmpty())
        return;
    auto &list = secrets();
    const QString forms[] = {
        secret,
        QString::fromLatin1(QUrl::toPercentEncoding(secret)),
        QString::fromLatin1(QUrl::toPercentEncoding(secret).toLower()),
        QString::fromLatin1(QUrl::toPercentEncoding(secret, "!~*'()")),
    };
    for (const QString &form : forms) {
        if (!list.contains(form))
            list.append(form);
    }
    // Longest first, so a form that contains another is replaced whole.
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

void Logger::clearSecrets()
{
    secrets().clear();
}

QString Logger::masked(QString text)
{
    for (const QString &secret : secrets())
        text.replace(secret, QStringLiteral("****"));
    return text;
}

void Logger::setWriters(ConsoleWriter console, DeveloperWriter developer)
{
    writers() = Writers{std::move(console), std::move(developer)};
}

void Logger::resetWriters()
{
    writers() = Writers{};
}

void Logger::installQtMessageHandler()
{
    const QtMessageHandler previous = qInstallMessageHandler(&fromQt);
    if (previous != &fromQt)
        g_qtHandler = previous;
}

void Logger::installToolkitSink()
{
    toolkit::setLogSink([](toolkit::LogLevel level, const QString &tag, const QString &message) {
        switch (level) {
        case toolkit::LogLevel::Critical: Logger::critical(tag, message); break;
        case toolkit::LogLevel::Error: Logger::error(tag, message); break;
        case toolkit::LogLevel::Warning: Logger::warning(tag, message); break;
        case toolkit::LogLevel::Info: Logger::info(tag, message); break;
        case toolkit::LogLevel::Debug: Logger::debug(tag, message); break;
        }
    });
}
