/*
 * Checks a settings store that keeps typed values in a JSON file. A test either lets one
 * Preferences write the file or plants raw bytes there, then opens another Preferences on the same
 * path and looks at what it loads. Changes are visible in the store at once but reach the disk
 * separately, so flush() or the end of the store's life comes before the file's bytes are
 * inspected. What goes wrong is told through the log and through handlers, and a LogCapture has to
 * exist before the store whose loading it should record.
 */
#include "platform/preferences.h"
#include "tests/support/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

using testing_support::LogCapture;

using platform::Preferences;

namespace {

// Each test gets its own fixture object and so its own temporary folder, which is removed with its
// contents at the end.
class PreferencesTest : public ::testing::Test
{
protected:
    // The "data" folder does not exist at first, so a test that does not call writeRaw() also
    // makes the store create it.
    QString path() const { return dir.filePath(QStringLiteral("data/preferences.json")); }

    // Replaces the whole content, since WriteOnly truncates. A failed ASSERT_TRUE leaves only this
    // helper; the calling test runs on.
    void writeRaw(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened reads the same as an empty one, so a caller that needs content
    // has to check for it first.
    QByteArray readRaw(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(PreferencesTest, ReadsAreTypedAndAMismatchReadsAsAbsent)
{
    // "whole" and "ratio" mark the border for integers: 2.0 reads as 2, while 0.5 is a mismatch
    // and is not rounded.
    writeRaw(R"({"flag": true, "count": 7, "whole": 2.0, "ratio": 0.5, "name": "dod", "list": ["a", "b"],
                "mixed": ["a", 1], "nothing": null})");
    Preferences prefs(path());
    LogCapture log;

    EXPECT_EQ(prefs.getBool(QStringLiteral("flag")), true);
    EXPECT_EQ(prefs.getInt(QStringLiteral("count")), 7);
    EXPECT_EQ(prefs.getInt(QStringLiteral("whole")), 2);
    // An integer also reads as a double without a warning; the reverse holds only for whole
    // numbers.
    EXPECT_EQ(prefs.getDouble(QStringLiteral("count")), 7.0);
    EXPECT_EQ(prefs.getDouble(QStringLiteral("ratio")), 0.5);
    EXPECT_EQ(prefs.getString(QStringLiteral("name")), QStringLiteral("dod"));
    EXPECT_EQ(prefs.getStringList(QStringLiteral("list")), (QStringList{"a", "b"}));
    EXPECT_TRUE(log.lines.isEmpty());

    // Absent and null read as absent without a word; another type is logged.
    EXPECT_EQ(prefs.getBool(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(prefs.getString(QStringLiteral("nothing")), std::nullopt);
    EXPECT_TRUE(log.lines.isEmpty());

    // Five reads of five different keys give five log lines. In "mixed" a single number among the
    // strings makes the whole list absent instead of shortening it to "a".
    EXPECT_EQ(prefs.getBool(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(prefs.getInt(QStringLiteral("ratio")), std::nullopt);
    EXPECT_EQ(prefs.getInt(QStringLiteral("name")), std::nullopt);
    EXPECT_EQ(prefs.getString(QStringLiteral("flag")), std::nullopt);
    EXPECT_EQ(prefs.getStringList(QStringLiteral("mixed")), std::nullopt);
    EXPECT_EQ(log.count(QStringLiteral("using the default")), 5);
    EXPECT_TRUE(log.contains(QStringLiteral("preference \"count\" holds a number, not a bool")));

    // Each such key is told once: those found before the handler at once, in the order found,
    // a later one when it is read; reading them again says nothing more. The file keeps them.
    QStringList told;
    prefs.setUnreadableValueHandler([&told](const QString &key) { told.append(key); });
    EXPECT_EQ(told, (QStringList{"count", "ratio", "name", "flag", "mixed"}));
    // "count" and "name" were told before, so even asking for yet another type adds nothing. Only
    // "list" is new, which takes the log from 5 lines to 6.
    EXPECT_EQ(prefs.getBool(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(prefs.getDouble(QStringLiteral("name")), std::nullopt);
    EXPECT_EQ(prefs.getStringList(QStringLiteral("name")), std::nullopt);
    EXPECT_EQ(prefs.getBool(QStringLiteral("list")), std::nullopt);
    EXPECT_EQ(told, (QStringList{"count", "ratio", "name", "flag", "mixed", "list"}));
    EXPECT_EQ(log.count(QStringLiteral("using the default")), 6);
    // A mismatch does not spoil the key: asking for the right type still gives the stored value.
    EXPECT_EQ(prefs.getString(QStringLiteral("name")), QStringLiteral("dod"));
    EXPECT_EQ(prefs.getInt(QStringLiteral("count")), 7);
}

TEST_F(PreferencesTest, EveryChangeIsKeptAndReadableByTheUserOnly)
{
    {
        Preferences prefs(path()); // the folder does not exist yet
        EXPECT_TRUE(prefs.keys().isEmpty());
        EXPECT_TRUE(prefs.setBool(QStringLiteral("SimpleMode"), true));
        EXPECT_TRUE(prefs.setInt(QStringLiteral("userStationIndex"), 13));
        EXPECT_TRUE(prefs.setDouble(QStringLiteral("WindowOpacity"), 0.32));
        // A string that itself holds JSON must come back as the same string, not as an object.
        EXPECT_TRUE(prefs.setString(QStringLiteral("user"), QStringLiteral("{\"userNo\": 1}")));
        EXPECT_TRUE(prefs.setStringList(QStringLiteral("chatList"), {QStringLiteral("한"), QStringLiteral("둘")}));
        // Set and removed again before the store closes, so the next store must not find the key.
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

    // Masks every group and other bit. An owner-only file leaves nothing, while group read access
    // alone would leave ReadGroup and fail.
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
    // The good content has to be on disk before the hook is set, or there would be nothing to
    // compare with after the failed write.
    prefs.flush();
    const QByteArray good = readRaw(path());
    ASSERT_FALSE(good.isEmpty());

    // The process dies after the new content is written and before it replaces the file.
    prefs.setBeforeCommitHookForTesting([] { throw std::runtime_error("crash"); });
    prefs.setInt(QStringLiteral("userChannelIndex"), 2);
    // The exception from the hook must not come out of flush(), and the file must still hold the
    // bytes of the first write.
    prefs.flush();
    EXPECT_EQ(readRaw(path()), good);

    // A half-written temporary file left beside it by a real crash does not disturb the
    // next start.
    QFile leftover(path() + QStringLiteral(".Xq3zPa"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write(R"({"userChannelIndex": )");
    leftover.close();

    LogCapture log;
    // Opened while the first store still holds 2 in memory, so the 1 can only come from the file.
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
    // Atomic because the hook counts while the test's own thread goes on.
    std::atomic_int writes = 0;
    prefs.setBeforeCommitHookForTesting([&] {
        ++writes;
        entered.release();
        release.acquire();
    });
    EXPECT_TRUE(prefs.setInt(QStringLiteral("userChannelIndex"), 2));
    // Waiting here makes sure that the write of 2 is already under way; otherwise the changes
    // below could still join it and the count of writes would differ.
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    bool loopRan = false;
    // A zero timer fires only when the event loop gets to run, so it shows that the held write
    // does not block the loop.
    QTimer::singleShot(0, [&] { loopRan = true; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return loopRan; }, 2000));
    for (int i = 3; i <= 5; ++i)
        EXPECT_TRUE(prefs.setInt(QStringLiteral("userChannelIndex"), i));
    EXPECT_EQ(prefs.getInt(QStringLiteral("userChannelIndex")), 5);
    EXPECT_EQ(readRaw(path()), first);

    // What changed while the disk was busy is written once, after the write it was busy with.
    release.release(2);
    // Two permits were given, one for the write held in the hook and one for the write that
    // follows. With a single permit the second write would wait in the hook and this call would
    // not return.
    prefs.flush();
    // The first write carries 2 and the second carries 5; the values 3 and 4 were replaced in
    // memory before they could be written.
    EXPECT_EQ(writes.load(), 2);
    EXPECT_EQ(Preferences(path()).getInt(QStringLiteral("userChannelIndex")), 5);
}

TEST_F(PreferencesTest, AnUnreadableFileIsMovedAsideAndTheDefaultsApply)
{
    // An object cut off inside its only value, valid JSON that is an array, an empty file, and
    // bytes that are not UTF-8. None holds a member that can be read whole, so each must load as
    // empty.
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
        // The new name keeps the old path as its beginning, so the file stays in the same folder.
        // It was cut out of the log between "moved to " and the next comma, which works only for
        // paths without a comma.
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
        // The first setInt() returns true because no write has been tried yet. The flush() in that
        // pass makes the failure known, so the second and third return false, though each value
        // still reads back.
        for (int i = 0; i < 3; ++i) {
            // Known to fail once the first write has been tried.
            EXPECT_EQ(prefs.setInt(QStringLiteral("userChannelIndex"), i), i == 0);
            EXPECT_EQ(prefs.getInt(QStringLiteral("userChannelIndex")), i); // kept for this run
            prefs.flush();
            EXPECT_EQ(prefs.getInt(QStringLiteral("userChannelIndex")), i);
            // Reloading an unwritable store must not bring a second warning or a second call of
            // the handler, which the counts after the loop check.
            prefs.reload();
        }
        EXPECT_TRUE(prefs.hasFailedToWrite());
        EXPECT_EQ(told, 1);
        EXPECT_EQ(log.count(QString::fromLatin1(c.problem)), 1);
        EXPECT_EQ(log.count(QStringLiteral("settings changed in this run are not kept")), 1);
        // The count may be zero: under the blocker there is no file that could be moved.
        EXPECT_LE(log.count(QStringLiteral("could not be moved aside")), 1);

        // A handler set after the failure hears of it at once, and once only.
        Preferences later(c.path);
        later.setBool(QStringLiteral("SimpleMode"), true);
        // Lets the write fail while no handler is set, so the handler below can hear of it only by
        // being told when it is set.
        later.flush();
        int toldLater = 0;
        later.setWriteFailureHandler([&toldLater] { ++toldLater; });
        EXPECT_EQ(toldLater, 1);
        EXPECT_FALSE(later.setBool(QStringLiteral("SimpleMode"), false));
        // A second handler replaces the first but is not told again, so the shared counter stays
        // at 1.
        later.setWriteFailureHandler([&toldLater] { ++toldLater; });
        EXPECT_EQ(toldLater, 1);
    }
}

// The aside file a load's warning names.
QString asideIn(const LogCapture &log)
{
    // Takes the first captured line, so the capture must begin before the load and the move must
    // be the first thing logged. The name ends at the next comma.
    return log.plainLines().first().section(QStringLiteral("moved to "), 1).section(QLatin1Char(','), 0, 0);
}

TEST_F(PreferencesTest, AFileOverTheSizeLimitIsSetAsideAndItsSettingsAndSignInAreKept)
{
    // A member's record, settings, and a chat list grown without a bound: lines of 1.1 MB
    // and of 25 KB, newest first.
    const QString user = QStringLiteral(R"({"userNo": 10001, "userID": "demo", "dispName": "데모"})");
    // The store itself writes the file, so the recovery works on the layout the store produces. It
    // sets six keys, the number the log message below has to name.
    const auto fileWith = [&](const QStringList &chats) {
        Preferences prefs(path());
        prefs.setString(QStringLiteral("user"), user);
        prefs.setBool(QStringLiteral("signOut"), false);
        prefs.setDouble(QStringLiteral("WindowOpacity"), 0.6);
        prefs.setStringList(QStringLiteral("RoziziAlarmList"), {QStringLiteral(R"({"alarmID": 1, "ch": 2})")});
        prefs.setDouble(QStringLiteral("VolumeForDesktop"), 0.25);
        prefs.setStringList(QStringLiteral("chatList"), chats);
        prefs.flush();
    };
    // The size in characters and in bytes differ here: 1,126,400 characters at three bytes each in
    // UTF-8 make 3,379,200 bytes.
    const QString huge(1100 * 1024, QChar(0xAC00)); // 3.3 MB in the file
    const QString line(25 * 1024, QLatin1Char('x'));
    // A line too large on its own is skipped and the lines after it still count, so {new, huge,
    // old} keeps 2. Among the fifty, each costs 25,600 characters plus two quotes and a comma,
    // 25,603 in all, and the division gives how many fit whole into the allowance for one value.
    const struct
    {
        const char *name;
        QStringList chats;
        qsizetype chatsKept;
    } cases[] = {
        {"one line of 1.1 MB", {huge, QStringLiteral("older")}, 1},
        {"fifty lines of 25 KB", QStringList(50, line), Preferences::kMaxRecoveredValueBytes / (line.size() + 3)},
        {"a line of 1.1 MB among short ones", {QStringLiteral("new"), huge, QStringLiteral("old")}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fileWith(c.chats);
        const qint64 size = QFileInfo(path()).size();
        // Makes sure the case is really over the limit; a smaller file would load normally and the
        // checks below would not test the recovery.
        ASSERT_GT(size, Preferences::kMaxFileBytes);
        LogCapture log;
        Preferences prefs(path());
        EXPECT_EQ(prefs.getString(QStringLiteral("user")), user);
        EXPECT_EQ(prefs.getBool(QStringLiteral("signOut")), false);
        EXPECT_EQ(prefs.getDouble(QStringLiteral("WindowOpacity")), 0.6);
        EXPECT_EQ(prefs.getDouble(QStringLiteral("VolumeForDesktop")), 0.25);
        EXPECT_EQ(prefs.getStringList(QStringLiteral("RoziziAlarmList"))->size(), 1);
        const QStringList chats = prefs.getStringList(QStringLiteral("chatList")).value_or(QStringList());
        EXPECT_EQ(chats.size(), c.chatsKept);
        EXPECT_FALSE(chats.contains(huge));
        ASSERT_EQ(log.count(QStringLiteral("moved to")), 1);
        // The six are user, signOut, WindowOpacity, RoziziAlarmList, VolumeForDesktop and
        // chatList; the shortened chat list counts as one of the values kept.
        EXPECT_TRUE(log.contains(QStringLiteral("keeping the 6 values that could be read")));

        // The original is kept whole beside a file that reads as it is at the next start.
        EXPECT_EQ(QFileInfo(asideIn(log)).size(), size);
        QFile::remove(asideIn(log));
        prefs.flush();
        // The rewritten file must come out far below the limit, so that the settings can grow
        // again before they meet it.
        EXPECT_LE(QFileInfo(path()).size(), Preferences::kMaxFileBytes / 2 + 4096);
        LogCapture again;
        EXPECT_EQ(Preferences(path()).keys(), prefs.keys());
        // The same keys without a log line show that the rewritten file loads in the ordinary way.
        EXPECT_TRUE(again.lines.isEmpty());
        QFile::remove(path());
    }
}

TEST_F(PreferencesTest, AFileBrokenPartwayKeepsTheMembersThatReadWholeOnTheirOwn)
{
    {
        Preferences prefs(path());
        prefs.setString(QStringLiteral("user"), QStringLiteral(R"({"userNo": 10001})"));
        prefs.setStringList(QStringLiteral("chatList"), {QStringLiteral("a"), QStringLiteral("b")});
        prefs.setDouble(QStringLiteral("WindowOpacity"), 0.75);
        prefs.setInt(QStringLiteral("userChannelIndex"), 12);
    }
    const QByteArray good = readRaw(path());
    ASSERT_TRUE(good.startsWith("{\n    \"")) << good.toStdString(); // the layout recovered from
    // These searches take the first match from the start of the file, so the values are chosen to
    // occur nowhere earlier: 10001 in the user's record, for one, does not contain "12".
    const qsizetype list = good.indexOf("\"b\"");
    const qsizetype opacity = good.indexOf("0.75");
    const qsizetype channel = good.indexOf("12");
    // Keys are stored sorted, which puts userChannelIndex last. Cut after "1", its number would
    // read as 1 instead of 12; cut after "12", nothing shows that no further digit followed. Both
    // cases therefore drop it. The replacements in the middle keep the length, so the rest of the
    // file stays where it was.
    const struct
    {
        const char *name;
        QByteArray content;
        QStringList kept;
    } cases[] = {
        {"garbage inside the list", QByteArray(good).replace(list, 3, "\x01\xff\""), {"WindowOpacity", "user", "userChannelIndex"}},
        {"cut in the last member's number", good.left(channel + 1), {"WindowOpacity", "chatList", "user"}},
        {"cut after the last member", good.left(channel + 2), {"WindowOpacity", "chatList", "user"}},
        {"zeros over a number", QByteArray(good).replace(opacity, 4, QByteArray(4, '\0')), {"chatList", "user", "userChannelIndex"}},
        {"another layout, cut after a comma", QByteArray(R"({"user": "x", "WindowOpacity": 0.75, )"), {"WindowOpacity", "user"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(c.content);
        LogCapture log;
        Preferences prefs(path());
        EXPECT_EQ(prefs.keys(), c.kept);
        // A kept member must hold its full original value, not a piece of it.
        if (c.kept.contains(QStringLiteral("WindowOpacity"))) {
            EXPECT_EQ(prefs.getDouble(QStringLiteral("WindowOpacity")), 0.75);
        }
        if (c.kept.contains(QStringLiteral("chatList"))) {
            EXPECT_EQ(prefs.getStringList(QStringLiteral("chatList")), (QStringList{"a", "b"}));
        }
        ASSERT_EQ(log.count(QStringLiteral("moved to")), 1);
        EXPECT_EQ(readRaw(asideIn(log)), c.content);
        QFile::remove(asideIn(log));
        prefs.flush();
        // After the flush the file holds just the kept members, and a new store finds the same
        // ones.
        EXPECT_EQ(Preferences(path()).keys(), c.kept);
        QFile::remove(path());
    }
}

// The same damage to the same file, in the layout the store writes and in others (an editor's,
// a copy's): each keeps the same members, and says what it may have lost.
TEST_F(PreferencesTest, AnyLayoutBrokenPartwayKeepsWhatReadsWholeAndSaysWhatMayBeLost)
{
    {
        Preferences prefs(path());
        prefs.setBool(QStringLiteral("AccessibilityShortcut"), false);
        prefs.setStringList(QStringLiteral("RoziziAlarmList"), {QStringLiteral(R"({"alarmID": 1, "ch": 2})")});
        prefs.setDouble(QStringLiteral("WindowOpacity"), 0.75);
        prefs.setStringList(QStringLiteral("chatList"), {QStringLiteral("a"), QStringLiteral("b")});
        prefs.setBool(QStringLiteral("signOut"), false);
        prefs.setString(QStringLiteral("user"), QStringLiteral(R"({"userNo": 10001})"));
        prefs.setInt(QStringLiteral("userChannelIndex"), 2);
    }
    const QByteArray written = readRaw(path());
    // Parsed once so that the compact layout holds exactly the same members as the written one.
    const QJsonObject all = QJsonDocument::fromJson(written).object();
    // Leading blanks of each line replaced: four by two, or by a tab.
    const auto reindented = [&written](const QByteArray &step, const QByteArray &lineEnd) {
        QByteArray out;
        for (QByteArray line : written.split('\n')) {
            qsizetype blanks = 0;
            while (blanks < line.size() && line.at(blanks) == ' ')
                ++blanks;
            // Four leading blanks make one level: a line with eight gets the step twice, which is
            // four blanks for the two-blank layout.
            out += step.repeated(blanks / 4) + line.mid(blanks) + lineEnd;
        }
        // Splitting a text that ends in a newline yields an empty last piece, which also got a
        // line end; chopping one off restores the original count.
        return out.chopped(lineEnd.size());
    };
    const struct
    {
        const char *name;
        QByteArray content;
    } layouts[] = {
        {"as written", written},
        {"on one line", QJsonDocument(all).toJson(QJsonDocument::Compact)},
        {"two blanks, CRLF", reindented("  ", "\r\n")},
        {"tabs", reindented("\t", "\n")},
    };
    // Where a member's key stands in a layout.
    const auto member = [](const QByteArray &content, const char *key) { return content.indexOf(QByteArray("\"") + key + "\""); };
    // Because keys are sorted, a stretch that was not read could have held any key that sorts
    // between its readable neighbours. With the opacity zeroed, the stretch lies between
    // RoziziAlarmList and chatList, so SimpleMode may be lost although the file never had it. With
    // the chat list cut, only chatList is named as lost, while signOut, user and userChannelIndex
    // sort after the cut and may be lost too.
    const struct
    {
        const char *name;
        std::function<QByteArray(const QByteArray &)> damage;
        QStringList lost;       // named in the file, not read whole
        QStringList mayBeLost;  // lost, or named nowhere and sorted into a stretch not read
        QStringList surelyKept; // the store's keys afterwards
    } damages[] = {
        {"cut inside the chat list",
         [](const QByteArray &c) { return c.left(c.indexOf("\"b\"") + 2); },
         {"chatList"},
         {"user", "userChannelIndex", "signOut", "chatList"},
         {"AccessibilityShortcut", "RoziziAlarmList", "WindowOpacity"}},
        {"zeros over the opacity",
         [](const QByteArray &c) { return QByteArray(c).replace(c.indexOf("0.75"), 4, QByteArray(4, '\0')); },
         {"WindowOpacity"},
         {"WindowOpacity", "SimpleMode"},
         {"AccessibilityShortcut", "RoziziAlarmList", "chatList", "signOut", "user", "userChannelIndex"}},
        {"the member record's closing quote lost",
         [&member](const QByteArray &c) {
             // Finds the brace that ends the record and removes the quote behind it, so the string
             // runs on into the next member. The key is searched with both its quotes and so
             // cannot match userChannelIndex.
             const qsizetype close = c.indexOf("}\"", member(c, "user"));
             return QByteArray(c).remove(close + 1, 1);
         },
         {"user"},
         {"user"},
         {"AccessibilityShortcut", "RoziziAlarmList", "WindowOpacity", "chatList", "signOut", "userChannelIndex"}},
        {"the start zeroed up to the second member",
         [&member](const QByteArray &c) {
             const qsizetype second = member(c, "RoziziAlarmList");
             QByteArray zeroed(c);
             // Zeroes everything before the comma in front of the second member and keeps the
             // comma. The first member's name goes too, so nothing can be named as lost, and only
             // its place in the order makes it a possible loss.
             const qsizetype comma = c.lastIndexOf(',', second);
             return zeroed.replace(0, comma, QByteArray(comma, '\0'));
         },
         {},
         {"AccessibilityShortcut", "HideUser"},
         {"RoziziAlarmList", "WindowOpacity", "chatList", "signOut", "user", "userChannelIndex"}},
    };
    // Four layouts with four kinds of damage give sixteen files, each loaded by a new store.
    for (const auto &layout : layouts) {
        for (const auto &d : damages) {
            SCOPED_TRACE(std::string(layout.name) + ", " + d.name);
            const QByteArray content = d.damage(layout.content);
            writeRaw(content);
            std::optional<Preferences::Recovery> told;
            int tellings = 0;
            {
                LogCapture log;
                Preferences prefs(path());
                // The recovery took place in the constructor, so the handler has to be called as
                // soon as it is set; the checks below read what it was given.
                prefs.setRecoveryHandler([&](const Preferences::Recovery &recovery) {
                    told = recovery;
                    ++tellings;
                });
                // keys() gives its names in sorted order, so the expected list is sorted the same
                // way before comparing.
                QStringList kept = d.surelyKept;
                kept.sort();
                EXPECT_EQ(prefs.keys(), kept);
                // The fallback equals the expected value, so a lost key passes here and a kept one
                // must be exact. Which keys are kept is settled by the comparison above.
                EXPECT_EQ(prefs.getDouble(QStringLiteral("WindowOpacity")).value_or(0.75), 0.75);
                EXPECT_EQ(prefs.getStringList(QStringLiteral("chatList")).value_or(QStringList{"a", "b"}), (QStringList{"a", "b"}));
                ASSERT_TRUE(told.has_value());
                EXPECT_EQ(told->lost, d.lost);
                for (const QString &key : d.mayBeLost)
                    EXPECT_TRUE(told->mayHaveLost(key)) << key.toStdString();
                for (const QString &key : d.surelyKept)
                    EXPECT_FALSE(told->mayHaveLost(key)) << key.toStdString();
                ASSERT_EQ(log.count(QStringLiteral("moved to")), 1);
                EXPECT_EQ(readRaw(asideIn(log)), content);
                QFile::remove(asideIn(log));
                prefs.reload(); // reads the clean file written from what was kept: nothing more to tell
            }
            // Checked after the store is gone, so a second telling during the reload or the
            // closing would count as well.
            EXPECT_EQ(tellings, 1);
            // The next start reads what was kept whole and has nothing to tell.
            Preferences next(path());
            int toldNext = 0;
            next.setRecoveryHandler([&toldNext](const Preferences::Recovery &) { ++toldNext; });
            EXPECT_EQ(toldNext, 0);
            QFile::remove(path());
        }
    }
}

TEST_F(PreferencesTest, AFileThatIsNotAnObjectOrCannotBeReadMayHaveLostAnything)
{
    // With no member read there are no neighbours to narrow the gap, so any key may have been
    // lost, whether or not the store knows it.
    for (const QByteArray &content : {QByteArray(), QByteArray("[1, 2]"), QByteArray(64, '\0')}) {
        // Shown as hex because zero bytes would not be visible in the trace.
        SCOPED_TRACE(content.toHex().toStdString());
        Preferences::Recovery recovery;
        EXPECT_TRUE(Preferences::recoverableValues(content, &recovery).isEmpty());
        EXPECT_TRUE(recovery.mayHaveLost(QStringLiteral("user")));
        EXPECT_TRUE(recovery.mayHaveLost(QStringLiteral("AccessibilityShortcut")));
    }
}

} // namespace
