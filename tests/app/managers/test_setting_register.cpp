// The register of settings: the one way to the stored values, and the keys and formats the
// files of earlier runs hold.
#include "app/managers/setting_register.h"
#include "platform/platform_services.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace {

// A value is read or written by key on the process's store only through the register: the
// store the application reaches offers no reads or writes by key, nor the store itself, and
// a setting cannot be made outside the register. Code that stores a value under a key of its
// own does not compile, so no key can be left out of the register (and with it out of the
// notices of a damaged file).
template<typename File>
concept ReadsOrWritesByKey = requires(File &file, const QString &key)
{
    file.getBool(key);
}
|| requires(File &file, const QString &key)
{
    file.setBool(key, true);
}
|| requires(File &file, const QString &key)
{
    file.remove(key);
}
|| requires(File &file, const QString &key)
{
    file.containsKey(key);
};
template<typename File>
concept HandsOutTheStore = requires
{
    File::store();
};

static_assert(!ReadsOrWritesByKey<std::remove_reference_t<decltype(platform::preferences())>>);
static_assert(!HandsOutTheStore<platform::PreferencesFile>);
// The concepts see what they look for.
struct OpenedFile : platform::PreferencesFile
{
    using PreferencesFile::store;
};
static_assert(ReadsOrWritesByKey<platform::Preferences>);
static_assert(HandsOutTheStore<OpenedFile>);
static_assert(!std::is_constructible_v<Setting<bool>, QString, SettingKind, QString, bool>);
static_assert(!std::is_constructible_v<SettingFamily<QString>, QString, SettingKind, QString, QString>);

QJsonValue json(bool value)
{
    return value;
}
QJsonValue json(qint64 value)
{
    return value;
}
QJsonValue json(double value)
{
    return value;
}
QJsonValue json(const QString &value)
{
    return value;
}
QJsonValue json(const QStringList &value)
{
    return QJsonArray::fromStringList(value);
}

// One value as a file of an earlier run holds it, and the register's way to it.
struct Stored
{
    QString key;
    SettingKind kind;
    QJsonValue value;
    std::function<QJsonValue()> read;
    std::function<void()> write;
};

template<typename T>
Stored stored(const char *key, SettingKind kind, const Setting<T> &setting, T value)
{
    return {QString::fromLatin1(key), kind, json(value), [&setting] { return json(setting.value()); }, [&setting, value] { setting.set(value); }};
}

template<typename T>
Stored storedIn(const char *key, SettingKind kind, const SettingFamily<T> &family, const QString &suffix, T value)
{
    return {QString::fromLatin1(key), kind, json(value), [&family, suffix] { return json(family.at(suffix).value()); },
            [&family, suffix, value] { family.at(suffix).set(value); }};
}

// Every key earlier runs wrote, with a value of the type they wrote it with (none the default).
QList<Stored> earlierRunsValues()
{
    using R = SettingRegister;
    const auto chosen = SettingKind::chosen;
    const auto kept = SettingKind::kept;
    return {
        stored("VolumeForDesktop", chosen, R::volume, 0.4),
        stored("userChannelIndex", chosen, R::startChannel, qint64(2)),
        stored("userStationIndex", chosen, R::region, qint64(12)),
        stored("AccessibilityShortcut", chosen, R::keyboardShortcuts, false),
        stored("WindowOpacity", chosen, R::windowOpacity, 0.49),
        stored("RoziziStopper", chosen, R::stopper, QStringLiteral(R"({"stopTime":"10:05 PM","enabled":true})")),
        stored("RoziziAlarmList", chosen, R::alarms, QStringList{QStringLiteral(R"({"alarmTime":"07:30","channel":1})")}),
        stored("SimpleMode", chosen, R::simpleMode, true),
        stored("HideUser", chosen, R::hideBlockedUsers, true),
        stored("RoziziDataNetworkAllow", chosen, R::dataNetworkRestricted, true),
        stored("guide_shown", chosen, R::guideShown, true),
        stored("user", SettingKind::signIn, R::user, QStringLiteral(R"({"userNo":10001})")),
        stored("signOut", SettingKind::signIn, R::signedOut, false),
        stored("chatList", kept, R::sentChats, QStringList{QStringLiteral(R"({"chat":"안녕"})")}),
        stored("listenPodcastList", kept, R::listenedEpisodes, QStringList{QStringLiteral(R"({"itemID":5})")}),
        storedIn("MyPollSelect-10001", kept, R::pollAnswers, QStringLiteral("10001"), QStringLiteral(R"({"31":2})")),
        stored("alarmChannel", kept, R::alarmChannel, qint64(1)),
        stored("alarmSkipAd", kept, R::alarmSkipAd, true),
        stored("keyboardHeight", kept, R::keyboardHeight, 320.5),
    };
}

class SettingRegisterTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::installPreferences(&prefs); }
    void TearDown() override { platform::installPreferences(nullptr); }

    QJsonObject fileContent()
    {
        prefs.flush();
        QFile file(prefs.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
};

TEST_F(SettingRegisterTest, AFileOfEarlierRunsReadsTheSameAndIsWrittenTheSame)
{
    const QList<Stored> values = earlierRunsValues();
    QJsonObject earlier;
    for (const Stored &value : values)
        earlier.insert(value.key, value.value);
    {
        QFile file(prefs.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(earlier).toJson());
    }
    prefs.reload();
    QStringList unreadable;
    prefs.setUnreadableValueHandler([&unreadable](const QString &key) { unreadable.append(key); });

    for (const Stored &value : values) {
        SCOPED_TRACE(value.key.toStdString());
        const SettingEntry *entry = SettingRegister::find(value.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind(), value.kind);
        EXPECT_EQ(value.read(), value.value);
    }
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u' ').toStdString();

    // Written through the register into an empty file: the same keys, the same JSON.
    prefs.clear();
    for (const Stored &value : values)
        value.write();
    EXPECT_EQ(fileContent(), earlier);
}

TEST_F(SettingRegisterTest, AnAbsentValueOrOneOfAnotherKindReadsAsTheDefault)
{
    const Setting<double> &volume = SettingRegister::volume;
    EXPECT_FALSE(volume.isStored());
    EXPECT_EQ(volume.stored(), std::nullopt);
    EXPECT_EQ(volume.value(), 1.0);

    prefs.setString(volume.key(), QStringLiteral("loud"));
    EXPECT_TRUE(volume.isStored());
    EXPECT_EQ(volume.stored(), std::nullopt);
    EXPECT_EQ(volume.value(), volume.defaultValue());

    ASSERT_TRUE(volume.set(0.3));
    EXPECT_EQ(prefs.getDouble(QStringLiteral("VolumeForDesktop")), 0.3);
    ASSERT_TRUE(volume.remove());
    EXPECT_FALSE(prefs.containsKey(QStringLiteral("VolumeForDesktop")));
}

TEST(SettingRegister, EachKeyIsOneEntryAndWhatTheListenerSetHasAName)
{
    QStringList keys;
    for (const SettingEntry *entry : SettingRegister::all()) {
        SCOPED_TRACE(entry->key().toStdString());
        EXPECT_FALSE(keys.contains(entry->key()));
        keys.append(entry->key());
        EXPECT_EQ(SettingRegister::find(entry->isFamily() ? entry->key() + QStringLiteral("7") : entry->key()), entry);
        // Named in the notices exactly when it is something the listener set or the sign-in.
        EXPECT_EQ(entry->name().isEmpty(), entry->kind() == SettingKind::kept);
    }
    // No entry's key is another's family prefix followed by more: a key belongs to one entry.
    for (const SettingEntry *family : SettingRegister::all()) {
        if (!family->isFamily())
            continue;
        for (const QString &key : keys)
            EXPECT_FALSE(key != family->key() && key.startsWith(family->key())) << key.toStdString();
    }
    EXPECT_EQ(SettingRegister::find(QStringLiteral("MyPollSelect-")), nullptr); // the prefix alone is no member's
    EXPECT_EQ(SettingRegister::find(QStringLiteral("SomethingElse")), nullptr);
}

} // namespace
