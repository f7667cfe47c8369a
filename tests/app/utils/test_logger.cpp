/*
 * These tests drive the static Logger under a virtual clock and compare the captured lines
 * character by character, including the escape sequences that colour them. Each test sets Logger's
 * level, mode or timestamp switch, logs a few messages and reads them back from the capture. Two
 * tests drop the capture with resetWriters to follow a line further, one into Qt's message handler
 * and one into the process's standard output. Logger's settings are static and outlive a test, so
 * a test that registers a secret or replaces Qt's handler puts that back itself.
 */
#include "app/utils/logger.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

using testing_support::LogCapture;

namespace {

Q_LOGGING_CATEGORY(lcLoggerTest, "dod.test.logger")

const QString ESC = QStringLiteral("\x1b");

class LoggerTest : public ::testing::Test
{
protected:
    // The clock starts at 14:03:27.005, and its 5 ms show whether the milliseconds are padded: a
    // stamp has to read .005 and not .5.
    LoggerTest()
        : time(QDateTime(QDate(2026, 12, 14), QTime(14, 3, 27, 5), Qt::LocalTime))
    {
    }
    // The build level is static, so a test that narrows it to Panel would silence the Item lines
    // of a test that runs later in the same process.
    void TearDown() override { Logger::buildLoggingLevel = BuildLoggingLevel::Item; }

    fakes::VirtualTime time;
    // Declared after the clock, so the capture is built once the virtual time exists and is
    // destroyed before it.
    LogCapture log;
};

TEST_F(LoggerTest, TheLevelFiltersAndEachLevelHasItsStyle)
{
    struct Case
    {
        LoggingLevel configured;
        QStringList expected;
    };
    const QString reset = ESC + QStringLiteral("[0m");
    // The level in a word at the start, padded so that the brackets stand in one column;
    // the colour of the level around the message.
    const QStringList all{
        QStringLiteral("CRITICAL [T] ") + ESC + "[30m" + ESC + "[101m" + "c" + reset,
        QStringLiteral("ERROR    [T] ") + ESC + "[31m" + ESC + "[43m" + "e" + reset,
        QStringLiteral("WARNING  [T] ") + ESC + "[30m" + ESC + "[103m" + "w" + reset,
        QStringLiteral("INFO     [T] ") + ESC + "[94m" + "i" + reset,
        QStringLiteral("DEBUG    [T] ") + ESC + "[96m" + "d" + reset,
    };
    // The expected lines are a prefix of the full list, since a level lets through itself and
    // whatever is more severe: Warning takes mid(0, 3), which is critical, error and warning.
    const Case cases[] = {
        {LoggingLevel::Critical, all.mid(0, 1)},
        {LoggingLevel::Error, all.mid(0, 2)},
        {LoggingLevel::Warning, all.mid(0, 3)},
        {LoggingLevel::Info, all.mid(0, 4)},
        {LoggingLevel::Debug, all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(toString(c.configured).toStdString());
        // The capture is shared by the cases, so without this the lines of the level before would
        // count for the next one.
        log.clear();
        Logger::loggerLevel = c.configured;
        Logger::critical("T", QStringLiteral("c"));
        Logger::error("T", QStringLiteral("e"));
        Logger::warning("T", QStringLiteral("w"));
        Logger::info("T", QStringLiteral("i"));
        Logger::debug("T", QStringLiteral("d"));
        EXPECT_EQ(log.lines, c.expected);
    }
}

// The stamp's milliseconds are three digits, so that 12.052 s never reads as 12.52 s and the
// lines of one level sort in time order as text.
TEST_F(LoggerTest, TheTimeStampHasThreeDigitsOfMilliseconds)
{
    Logger::showTimestamp = true;
    struct Case
    {
        QTime time;
        const char *title;
    };
    const Case cases[] = {
        {QTime(14, 3, 27, 5), "INFO     [14:03:27.005 AuthManager] "},
        {QTime(14, 3, 27, 52), "INFO     [14:03:27.052 AuthManager] "},
        {QTime(14, 3, 27, 120), "INFO     [14:03:27.120 AuthManager] "},
        {QTime(14, 3, 27, 999), "INFO     [14:03:27.999 AuthManager] "},
        {QTime(9, 0, 0, 0), "INFO     [09:00:00.000 AuthManager] "},
    };
    // Gathers the complete lines, prefix and styles included, so that the sort below works on the
    // text as it was logged.
    QStringList stamps;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        log.clear();
        // Moves the virtual clock straight to the case's time, so the stamp is known exactly and
        // nothing waits.
        time.clock.setLocal(QDateTime(QDate(2026, 12, 14), c.time, Qt::LocalTime));
        Logger::info("AuthManager", QStringLiteral("x"));
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_EQ(log.lines[0], QString::fromUtf8(c.title) + ESC + "[94mx" + ESC + "[0m");
        // The time kept for the last line has to be the same reading of the clock that the stamp
        // shows.
        EXPECT_EQ(Logger::_lastLogTime.time(), c.time);
        stamps.append(log.lines[0]);
    }
    // The same second's lines sort by their milliseconds.
    const QStringList sameSecond = stamps.mid(0, 4);
    // The first four cases share a second and the one at 09:00 is left out, as it would sort
    // first. With padding the text order is 005, 052, 120, 999; without it 120 would come before
    // 5.
    QStringList sorted = sameSecond;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, sameSecond);
}

TEST_F(LoggerTest, CallerStylesEmptyMessagesAndBuildLines)
{
    const QString reset = ESC + QStringLiteral("[0m");
    // A style given by the caller replaces the level's colour: the line has 35 where INFO has 94.
    Logger::info("T", QStringLiteral("own"), QStringLiteral("\x1b[35m"));
    // A null message still makes a line, with its prefix, its colour and the reset but nothing
    // between them.
    Logger::debug("T", QString());
    Logger::build("Route", BuildLoggingLevel::Panel);
    Logger::requestBuild("T", QStringLiteral("channel changed"));
    EXPECT_EQ(log.lines,
              (QStringList{
                  QStringLiteral("INFO     [T] ") + ESC + "[35mown" + reset,
                  QStringLiteral("DEBUG    [T] ") + ESC + "[96m" + reset,
                  QStringLiteral("DEBUG    [Route] ") + ESC + "[90mbuild BuildLoggingLevel.Panel" + reset,
                  QStringLiteral("DEBUG    [T] ") + ESC + "[91mRequest Build. reason: channel changed" + reset,
              }));

    log.clear();
    Logger::buildLoggingLevel = BuildLoggingLevel::Panel;
    Logger::build("Tile"); // Item is deeper than Panel
    // Build lines and build requests are written at DEBUG, so the Info level drops them both,
    // whatever the build level allows.
    Logger::loggerLevel = LoggingLevel::Info;
    Logger::build("Route", BuildLoggingLevel::Route);
    Logger::requestBuild("T", QStringLiteral("r"));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(LoggerTest, DeveloperModeHandsTheLineToTheDeveloperLog)
{
    // In this mode the line has no brackets and no padding: the time comes first, then the class,
    // then the level in front of the message.
    Logger::loggingMode = LoggingMode::Developer;
    Logger::showTimestamp = true;
    Logger::warning("Player", QStringLiteral("m"));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0], QStringLiteral("14:03:27.005 Player: WARNING ") + ESC + "[30m" + ESC + "[103mm" + ESC + "[0m");
}

// Qt's own messages are lines of the log, at their level and under their category, masked
// like the rest, from any thread; a developer-log line that the log hands to Qt goes on to
// Qt's own handler once.
TEST_F(LoggerTest, QtsMessagesAreLinesOfTheLog)
{
    // The handler below has to convert to a plain function pointer, so its lambda cannot capture,
    // and a static list is what it can reach. Being static it keeps its contents if the test is
    // repeated in one process, hence the clear.
    static QStringList passedOn;
    passedOn.clear();
    // The recorder goes in before Logger's handler, so it stands as the handler that was there
    // before and shows what Logger passes on.
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        passedOn.append(message);
    });
    Logger::installQtMessageHandler();
    Logger::addSecret(QStringLiteral("s3cret"));
    qWarning("a warning with s3cret");
    qCCritical(lcLoggerTest, "a critical message");
    // Joining at once means that the line has been logged before the capture is read.
    std::thread([] { qInfo("from another thread"); }).join();
    // Messages without a category of their own appear under Qt, and a critical message of Qt's
    // becomes ERROR, not CRITICAL.
    EXPECT_EQ(log.plainLines(), (QStringList{
                                    QStringLiteral("WARNING  [Qt] a warning with ****"),
                                    QStringLiteral("ERROR    [dod.test.logger] a critical message"),
                                    QStringLiteral("INFO     [Qt] from another thread"),
                                }));
    EXPECT_TRUE(passedOn.isEmpty());

    // Without the capture a developer line travels to Qt and comes back through Logger's own
    // handler. It has to go on to the recorder from there, not be logged again, which would go
    // round in a circle.
    Logger::resetWriters();
    Logger::loggingMode = LoggingMode::Developer;
    Logger::warning("Player", QStringLiteral("m"));
    // Put back only after the warning above, which still has to reach the recorder.
    qInstallMessageHandler(before);
    Logger::clearSecrets();
    EXPECT_EQ(passedOn, (QStringList{QStringLiteral("Player: WARNING ") + ESC + "[30m" + ESC + "[103mm" + ESC + "[0m"}));
}

// On the standard output a message of several lines is several lines of the log, each with
// the level, time and class of the first.
TEST_F(LoggerTest, EachLineOfAMessageOfSeveralLinesSaysItsLevel)
{
    Logger::resetWriters(); // the standard output, as the application writes it
    Logger::showTimestamp = true;
    // Text already buffered has to leave for the real output now, or it would be flushed into the
    // pipe and read as part of the log.
    std::fflush(stdout);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Keeps a second descriptor for the real output, as the dup2 that follows closes the one at
    // STDOUT_FILENO.
    const int standardOutput = ::dup(STDOUT_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    // The message ends with a newline, so it splits into three parts, the last one empty. Nothing
    // reads the pipe until later, so what is logged here has to fit its buffer.
    Logger::error("API", QStringLiteral("raw response error!\nConnection refused\n"));
    Logger::info("T", QStringLiteral("one line"));
    // Flushed while the descriptor still leads to the pipe; later the buffered lines would go to
    // the real output instead.
    std::fflush(stdout);
    ::dup2(standardOutput, STDOUT_FILENO);
    ::close(standardOutput);
    ::close(ends[1]);
    QByteArray out;
    char buffer[4096];
    // The read returns 0 only when no write end is left open. Both are gone by now, one through
    // the dup2 back and one through its close; otherwise this loop would wait for ever.
    for (ssize_t n = 0; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(ends[0]);
    EXPECT_EQ(LogCapture::stripStyles(QString::fromUtf8(out)), QStringLiteral("ERROR    [14:03:27.005 API] raw response error!\n"
                                                                              "ERROR    [14:03:27.005 API] Connection refused\n"
                                                                              "ERROR    [14:03:27.005 API] \n"
                                                                              "INFO     [14:03:27.005 T] one line\n"));
}

TEST_F(LoggerTest, SecretsAreMaskedInEveryForm)
{
    const QString key = QStringLiteral("abc+def/ghi==");
    // The key is registered in its raw form only, yet the first message carries it
    // percent-encoded, with + as %2B, / as %2F and = as %3D. Both forms have to turn into the same
    // mask, and the parameter after it has to stay.
    Logger::addSecret(key);
    Logger::error("T", QStringLiteral("GET https://x/y?serviceKey=abc%2Bdef%2Fghi%3D%3D&a=1 failed"));
    Logger::error("T", QStringLiteral("key ") + key);
    // Cleared before the assertions, because a failing ASSERT leaves the test and would keep the
    // secret registered for the next ones.
    Logger::clearSecrets();
    const QStringList lines = log.plainLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("ERROR    [T] GET https://x/y?serviceKey=****&a=1 failed"));
    EXPECT_EQ(lines[1], QStringLiteral("ERROR    [T] key ****"));
}

TEST(LoggerNames, EnumerationsPrintQualified)
{
    EXPECT_EQ(toString(LoggingLevel::Warning), QStringLiteral("LoggingLevel.Warning"));
    EXPECT_EQ(toString(LoggingMode::Developer), QStringLiteral("LoggingMode.Developer"));
    EXPECT_EQ(toString(BuildLoggingLevel::Route), QStringLiteral("BuildLoggingLevel.Route"));
}

} // namespace
