#pragma once

#include <QAnyStringView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

enum class LoggingLevel {
    Critical,
    Error,
    Warning,
    Info,
    Debug
};
enum class LoggingMode {
    Developer,
    Debug
};
enum class BuildLoggingLevel {
    Route,
    Panel,
    Item
};

QString toString(LoggingLevel level);
QString toString(LoggingMode mode);
QString toString(BuildLoggingLevel level);
// "true" or "false", as log lines write a flag.
QString boolText(bool value);

// The application's one log. Static only; the entry routine sets it up before the first
// line. Every caller passes its class name as the tag.
class Logger
{
public:
    Logger() = delete;

    static inline LoggingLevel loggerLevel = LoggingLevel::Critical;
    static inline LoggingMode loggingMode = LoggingMode::Debug;
    static inline BuildLoggingLevel buildLoggingLevel = BuildLoggingLevel::Item;
    static inline bool showTimestamp = false;
    static QDateTime _lastLogTime;

    // Styles: ANSI select-graphic-rendition sequences put in front of the message.
    static const QString criticalStyle;
    static const QString errorStyle;
    static const QString warningStyle;
    static const QString infoStyle;
    static const QString debugStyle;
    static const QString buildStyle;
    static const QString requestBuildStyle;
    static const QString resetStyle;

    static void critical(QAnyStringView tag, const QString &message);
    static void error(QAnyStringView tag, const QString &message);
    static void warning(QAnyStringView tag, const QString &message);
    static void info(QAnyStringView tag, const QString &message, QAnyStringView style = {});
    static void debug(QAnyStringView tag, const QString &message, QAnyStringView style = {});
    static void build(QAnyStringView tag, BuildLoggingLevel level = BuildLoggingLevel::Item);
    static void requestBuild(QAnyStringView tag, const QString &reason);

    // The line of one message: its level in a word, padded to one width ("CRITICAL",
    // "ERROR", "WARNING", "INFO", "DEBUG"), then "[" title "] " and the message in its style,
    // so that the level reads wherever the line goes, with or without its colours.
    static void printLog(LoggingLevel level, const QString &styledMessage, const QString &title);
    // The level as a line writes it, unpadded ("WARNING").
    static QString levelWord(LoggingLevel level);

    static bool isEnabled(LoggingLevel level) { return static_cast<int>(loggerLevel) >= static_cast<int>(level); }

    // A secret (a password, a service key) never reaches the output: every registered value,
    // also in its percent-encoded forms, is replaced by "****" in each line.
    static void addSecret(const QString &secret);
    static void clearSecrets();
    static QString masked(QString text);

    // Where lines go. Defaults: console lines to standard output (with their colours only
    // when it is a terminal and the environment does not set NO_COLOR), developer-log lines
    // to Qt's message handler under the title. Tests redirect both.
    using ConsoleWriter = std::function<void(const QString &line)>;
    using DeveloperWriter = std::function<void(const QString &name, const QString &message)>;
    static void setWriters(ConsoleWriter console, DeveloperWriter developer);
    static void resetWriters();

    // Routes the toolkit's and the platform layer's own lines through this log (the account
    // package's developer log too, which reports through the same sink).
    static void installToolkitSink();
    // Routes Qt's own messages (its warnings, a plug-in's complaints) through this log, at
    // their level and under their category ("Qt" for the default one), so that they carry
    // a level and a time like every other line and are masked like them. From any thread.
    static void installQtMessageHandler();

private:
    static void write(LoggingLevel level, QAnyStringView tag, const QString &message, const QString &style);
};
