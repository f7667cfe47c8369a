#include "platform/preferences.h"
#include "tests/support/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

using testing_support::LogCapture;

using platform::Preferences;

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("data/preferences.json")); }

    void writeRaw(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readRaw(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(PreferencesTest, ReadsAreTypedAndAMismatchReadsAsAbsent)
{
    writeRaw(R"({"flag": true, "count": 7, "whole": 2.0, "ratio": 0.5, "name": "dod", "list": ["a", "b"],
                "mixed": ["a", 1], "nothing": null})");
    Preferences prefs(path());
    LogCapture log;

    EXPECT_EQ(prefs.getBool(QStringLiteral("flag")), true);
    EXPECT_EQ(prefs.getInt(QStringLiteral("count")), 7);
    EXPECT_EQ(prefs.getInt(QStringLiteral("whole")), 2);
    EXPECT_EQ(prefs.getDouble(QStringLiteral("count")), 7.0);
    EXPECT_EQ(prefs.getDouble(QStringLiteral("ratio")), 0.5);
    EXPECT_EQ(prefs.getString(QStringLiteral("name")), QStringLiteral("dod"));
    EXPECT_EQ(prefs.getStringList(QStringLiteral("list")), (QStringList{"a", "b"}));
    EXPECT_TRUE(log.lines.isEmpty());

    // Absent and null read as absent without a word; another type is logged.
    EXPECT_EQ(prefs.getBool(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(prefs.getString(QStringLiteral("nothing")), std::nullopt);
    EXPECT_TRUE(log.lines.isEmpty());

    EXPECT_EQ(prefs.getBool(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(prefs.getInt(QStringLiteral("ratio")), std::nullopt);
    EXPECT_EQ(prefs.getInt(QStringLiteral("name")), std::nullopt);
    EXPECT_EQ(prefs.getString(QStringLiteral("flag")), std::nullopt);
    EXPECT_EQ(prefs.getStringList(QStringLiteral("mixed")), std::nullopt);
    EXPECT_EQ(log.count(QStringLiteral("using the default")), 5);
    EXPECT_TRUE(log.contains(QStringLiteral("preference \"count\" holds a number, not a bool")));
}

TEST_F(PreferencesTest, EveryChangeIsKeptAndReadableByTheUserOnly)
{
    {
        Preferences prefs(path()); // the folder does not exist yet
        EXPECT_TRUE(prefs.keys().isEmpty());
        EXPECT_TRUE(prefs.setBool(QStringLiteral("SimpleMode"), true));
        EXPECT_TRUE(prefs.setInt(QStringLiteral("userStationIndex"), 13));
        EXPECT_TRUE(prefs.setDouble(QStringLiteral("WindowOpacity"), 0.32));
        EXPECT_TRUE(prefs.setString(QStringLiteral("user"), QStringLiteral("{\"userNo\": 1}")));
        EXPECT_TRUE(prefs.setStringList(QStringLiteral("chatList"), {QStringLiteral("한"), QStringLiteral("둘")}));
        EXPECT_TRUE(prefs.setInt(QStringLiteral("alarmChannel"), 2));
        EXPECT_TRUE(prefs.remove(QStringLiteral("alarmChannel")));
    }
    Preferences again(path());
    EXPECT_EQ(again.getBool(QStringLiteral("SimpleMode")), true);
    EXPECT_EQ(again.getInt(QStringLiteral("userStationIndex")), 13);
    EXPECT_EQ(again.getDouble(QStringLiteral("WindowOpacity")), 0.32);
    EXPECT_EQ(again.getString(QStringLiteral("user")), QStringLiteral("{\"userNo\": 1}"));
    EXPECT_EQ(again.getStringList(QStringLiteral("chatList")), (QStringList{"한", "둘"}));
    EXPECT_FALSE(again.containsKey(QStringLiteral("alarmChannel")));

    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(path()).permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(path()).permissions().testFlag(QFileDevice::ReadOwner));

    EXPECT_TRUE(again.clear());
    EXPECT_TRUE(Preferences(path()).keys().isEmpty());
}

TEST_F(PreferencesTest, ACrashInTheMiddleOfAWriteLeavesTheLastGoodFile)
{
    Preferences prefs(path());
    ASSERT_TRUE(prefs.setInt(QStringLiteral("userChannelIndex"), 1));
    prefs.flush();
    const QByteArray good = readRaw(path());
    ASSERT_FALSE(good.isEmpty());

    // The process dies after the new content is written and before it replaces the file.
    prefs.setBeforeCommitHookForTesting([] { throw std::runtime_error("crash"); });
    prefs.setInt(QStringLiteral("userChannelIndex"), 2);
    prefs.flush();
    EXPECT_EQ(readRaw(path()), good);

    // A half-written temporary file left beside it by a real crash does not disturb the
    // next start.
    QFile leftover(path() + QStringLiteral(".Xq3zPa"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write(R"({"userChannelIndex": )");
    leftover.close();

    LogCapture log;
    Preferences next(path());
    EXPECT_EQ(next.getInt(QStringLiteral("userChannelIndex")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("moved to")));
}

TEST_F(PreferencesTest, ASlowDiskHoldsNoCallerAndTheChangesMadeMeanwhileGoTogether)
{
    Preferences prefs(path());
    ASSERT_TRUE(prefs.setInt(QStringLiteral("userChannelIndex"), 1));
    prefs.flush();
    const QByteArray first = readRaw(path());

    // The disk takes its time with the next write; the caller and its event loop go on.
    QSemaphore entered;
    QSemaphore release;
    std::atomic_int writes = 0;
    prefs.setBeforeCommitHookForTesting([&] {
        ++writes;
        entered.release();
        release.acquire();
    });
    EXPECT_TRUE(prefs.setInt(QStringLiteral("userChannelIndex"), 2));
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return loopRan; }, 2000));
    for (int i = 3; i <= 5; ++i)
        EXPECT_TRUE(prefs.setInt(QStringLiteral("userChannelIndex"), i));
    EXPECT_EQ(prefs.getInt(QStringLiteral("userChannelIndex")), 5);
    EXPECT_EQ(readRaw(path()), first);

    // What changed while the disk was busy is written once, after the write it was busy with.
    release.release(2);
    prefs.flush();
    EXPECT_EQ(writes.load(), 2);
    EXPECT_EQ(Preferences(path()).getInt(QStringLiteral("userChannelIndex")), 5);
}

TEST_F(PreferencesTest, AnUnreadableFileIsMovedAsideAndTheDefaultsApply)
{
    const QByteArray cases[] = {QByteArray("{\"SimpleMode\": tru"), QByteArray("[1, 2]"), QByteArray(""), QByteArray("\xff\xfe{")};
    for (const QByteArray &content : cases) {
        SCOPED_TRACE(content.toStdString());
        writeRaw(content);
        LogCapture log;
        Preferences prefs(path());
        EXPECT_TRUE(prefs.keys().isEmpty());
        EXPECT_FALSE(QFile::exists(path()));
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("moved to")));

        // The broken file is kept whole beside the new one.
        const QString aside = log.plainLines().first().section(QStringLiteral("moved to "), 1).section(QLatin1Char(','), 0, 0);
        EXPECT_TRUE(aside.startsWith(path() + QStringLiteral(".corrupt-")));
        EXPECT_EQ(readRaw(aside), content);

        EXPECT_TRUE(prefs.setBool(QStringLiteral("SimpleMode"), false));
        EXPECT_EQ(Preferences(path()).getBool(QStringLiteral("SimpleMode")), false);
        QFile::remove(path());
    }
    // Nothing was overwritten: one aside file per broken file.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("*.corrupt-*")}).size(), 4);
}

TEST_F(PreferencesTest, AStoreThatCannotBeWrittenSaysSoOnceInTheLogAndOnceToItsHandler)
{
    // Permissions do not stop root: a file stands where the folder should be, and a file of
    // the kernel's can be neither moved aside nor replaced.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case
    {
        QString path;
        const char *problem;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("blocker/preferences.json")), "cannot create the folder"},
        {QStringLiteral("/proc/version"), "cannot write the preferences file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        LogCapture log;
        Preferences prefs(c.path);
        int told = 0;
        prefs.setWriteFailureHandler([&told] { ++told; });
        for (int i = 0; i < 3; ++i) {
            // Known to fail once the first write has been tried.
            EXPECT_EQ(prefs.setInt(QStringLiteral("userChannelIndex"), i), i == 0);
            EXPECT_EQ(prefs.getInt(QStringLiteral("userChannelIndex")), i); // kept for this run
            prefs.flush();
            EXPECT_EQ(prefs.getInt(QStringLiteral("userChannelIndex")), i);
            prefs.reload();
        }
        EXPECT_TRUE(prefs.hasFailedToWrite());
        EXPECT_EQ(told, 1);
        EXPECT_EQ(log.count(QString::fromLatin1(c.problem)), 1);
        EXPECT_EQ(log.count(QStringLiteral("settings changed in this run are not kept")), 1);
        EXPECT_LE(log.count(QStringLiteral("could not be moved aside")), 1);

        // A handler set after the failure hears of it at once, and once only.
        Preferences later(c.path);
        later.setBool(QStringLiteral("SimpleMode"), true);
        later.flush();
        int toldLater = 0;
        later.setWriteFailureHandler([&toldLater] { ++toldLater; });
        EXPECT_EQ(toldLater, 1);
        EXPECT_FALSE(later.setBool(QStringLiteral("SimpleMode"), false));
        later.setWriteFailureHandler([&toldLater] { ++toldLater; });
        EXPECT_EQ(toldLater, 1);
    }
}

TEST_F(PreferencesTest, AFileOverTheSizeLimitIsSetAsideUnreadAndOneAtTheLimitIsRead)
{
    // A valid object padded with one long text to the given size.
    const auto objectOfSize = [](qint64 size) {
        const QByteArray head("{\"userChannelIndex\": 2, \"pad\": \"");
        const QByteArray tail("\"}");
        return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
    };
    const struct
    {
        qint64 size;
        bool read;
    } cases[] = {{Preferences::kMaxFileBytes, true}, {Preferences::kMaxFileBytes + 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray content = objectOfSize(c.size);
        writeRaw(content);
        LogCapture log;
        Preferences prefs(path());
        EXPECT_EQ(prefs.getInt(QStringLiteral("userChannelIndex")), c.read ? std::optional<qint64>(2) : std::nullopt);
        EXPECT_EQ(QFile::exists(path()), c.read);
        ASSERT_EQ(log.contains(QStringLiteral("moved to")), !c.read);
        if (!c.read) {
            // Kept whole beside the defaults, and the store writes a new file.
            const QString aside = log.plainLines().first().section(QStringLiteral("moved to "), 1).section(QLatin1Char(','), 0, 0);
            EXPECT_EQ(QFileInfo(aside).size(), c.size);
            QFile::remove(aside);
            EXPECT_TRUE(prefs.setBool(QStringLiteral("SimpleMode"), true));
            EXPECT_EQ(Preferences(path()).getBool(QStringLiteral("SimpleMode")), true);
        }
        QFile::remove(path());
    }
}

} // namespace
