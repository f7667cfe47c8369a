// The files the application reads at start, the first byte choosing which:
//   even  the configuration file: read whole or refused with ConfigError; what it reads
//         holds only web addresses where addresses go, a member service fit for passwords
//         and a port number
//   odd   the preferences file: a file that is not a JSON object is moved aside unchanged
//         and the store keeps the members that can be read of it, written to a file that
//         reads whole; otherwise every typed read agrees with the value's type, and what is
//         read and written again reads back the same.
#include "fuzz/fuzz_entry.h"
#include "platform/app_config.h"
#include "platform/preferences.h"
#include "platform/web_address.h"
#include "testkit/fake_time.h"
#include "toolkit/log_sink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// Keys copied through the typed setters, each write rewriting the whole file.
constexpr int kCopiedKeys = 16;

QTemporaryDir *folder = nullptr;

void readConfig(const QByteArray &bytes)
{
    platform::AppConfig config;
    try {
        config = platform::AppConfig::fromJson(bytes);
    } catch (const platform::ConfigError &) {
        return;
    }
    for (const QUrl *origin : {&config.appDataOrigin, &config.statisticsOrigin, &config.advertisingOrigin,
                               &config.memberServiceOrigin, &config.podcastImageHost, &config.streamHost,
                               &config.updateServer, &config.ipLookupUrl}) {
        fuzzing::check(platform::isWebAddress(*origin), "a configured server that is not a web address");
    }
    fuzzing::check(platform::isHttpsOrLoopback(config.memberServiceOrigin), "passwords would go to a plain http server");
    fuzzing::check(config.socketPort >= 1 && config.socketPort <= 65535, "a socket port out of range");
    fuzzing::check(!config.probeAddresses.isEmpty(), "no reachability probe");
    for (const QString &probe : config.probeAddresses)
        fuzzing::check(platform::isWebAddress(probe), "a probe that is not a web address");
    fuzzing::check(config.helpDeskEmail.contains(QLatin1Char('@')), "a help desk address without @");
    fuzzing::check(config.podcastHostMarker.isEmpty() == config.podcastHostPage.isEmpty(),
                   "an outside podcast host with a marker and no page, or the other way round");
    if (!config.podcastHostMarker.isEmpty())
        fuzzing::check(platform::isWebAddress(config.podcastHostPage), "an outside podcast page that is not a web address");
}

// Every typed read of the key agrees with the stored value's type.
void checkTypedReads(const platform::Preferences &prefs, const QJsonValue &value, const QString &key)
{
    fuzzing::check(prefs.getBool(key).has_value() == value.isBool(), "a bool read that disagrees with the value");
    fuzzing::check(prefs.getString(key).has_value() == value.isString(), "a text read that disagrees with the value");
    fuzzing::check(prefs.getDouble(key).has_value() == value.isDouble(), "a number read that disagrees with the value");
    if (const std::optional<qint64> number = prefs.getInt(key))
        fuzzing::check(static_cast<double>(*number) == *prefs.getDouble(key), "a whole number read as another number");
    if (const std::optional<QStringList> texts = prefs.getStringList(key)) {
        fuzzing::check(value.isArray() && texts->size() == value.toArray().size(), "a list read with other elements");
    }
}

// Copies the key's value through the typed setter its read allows.
void copyTyped(const platform::Preferences &from, platform::Preferences &to, const QString &key)
{
    if (const auto value = from.getBool(key))
        to.setBool(key, *value);
    else if (const auto number = from.getInt(key))
        to.setInt(key, *number);
    else if (const auto real = from.getDouble(key))
        to.setDouble(key, *real);
    else if (const auto text = from.getString(key))
        to.setString(key, *text);
    else if (const auto texts = from.getStringList(key))
        to.setStringList(key, *texts);
}

void readPreferences(const QByteArray &bytes)
{
    const QString dir = folder->filePath(QStringLiteral("run"));
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        fuzzing::check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "cannot write the input file");
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const bool isObject = error.error == QJsonParseError::NoError && doc.isObject();

    platform::Preferences prefs(path);
    if (!isObject) {
        const QJsonObject recovered = platform::Preferences::recoverableValues(bytes);
        fuzzing::check(prefs.keys() == recovered.keys(), "a broken preferences file gave other values than could be read");
        for (auto it = recovered.begin(); it != recovered.end(); ++it)
            checkTypedReads(prefs, it.value(), it.key());
        const QStringList aside = QDir(dir).entryList({QStringLiteral("preferences.json.corrupt-*")}, QDir::Files);
        fuzzing::check(aside.size() == 1, "a broken preferences file was not moved aside");
        QFile original(QDir(dir).filePath(aside.first()));
        fuzzing::check(original.open(QIODevice::ReadOnly) && original.readAll() == bytes, "a broken preferences file was changed");
        // What was kept of it is a file that reads whole.
        prefs.flush();
        const platform::Preferences again(path);
        fuzzing::check(again.keys() == recovered.keys(), "the values kept of a broken file do not read back");
        fuzzing::check(QDir(dir).entryList({QStringLiteral("preferences.json.corrupt-*")}, QDir::Files).size() == 1,
                       "the values kept of a broken file were written unreadable");
        QDir(dir).removeRecursively();
        return;
    }
    const QJsonObject stored = doc.object();
    fuzzing::check(prefs.keys() == stored.keys(), "the preferences do not hold the file's keys");
    for (auto it = stored.begin(); it != stored.end(); ++it)
        checkTypedReads(prefs, it.value(), it.key());

    // Each value written through its typed setter into a store of its own reads back the same.
    const QString copyPath = QDir(dir).filePath(QStringLiteral("copy.json"));
    {
        platform::Preferences copy(copyPath);
        int copied = 0;
        for (const QString &key : stored.keys()) {
            if (copied++ == kCopiedKeys)
                break;
            copyTyped(prefs, copy, key);
        }
    }
    const platform::Preferences copy(copyPath);
    for (const QString &key : copy.keys()) {
        fuzzing::check(copy.getBool(key) == prefs.getBool(key) && copy.getInt(key) == prefs.getInt(key)
                           && copy.getDouble(key) == prefs.getDouble(key) && copy.getString(key) == prefs.getString(key)
                           && copy.getStringList(key) == prefs.getStringList(key),
                       "a preference does not read back as written");
    }

    // The whole store written again reads back the same: a change to a key it does not hold
    // rewrites the file.
    QString absent = QStringLiteral("~");
    while (stored.contains(absent))
        absent += QLatin1Char('~');
    prefs.remove(absent);
    const platform::Preferences again(path);
    fuzzing::check(QDir(dir).entryList(QDir::Files).filter(QStringLiteral(".corrupt-")).isEmpty(),
                   "the preferences written could not be read back");
    fuzzing::check(again.keys() == stored.keys(), "the preferences written do not read back as they were");
    for (const QString &key : stored.keys()) {
        fuzzing::check(again.getBool(key) == prefs.getBool(key) && again.getInt(key) == prefs.getInt(key)
                           && again.getDouble(key) == prefs.getDouble(key) && again.getString(key) == prefs.getString(key)
                           && again.getStringList(key) == prefs.getStringList(key),
                       "a preference written again does not read back the same");
    }
    QDir(dir).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::silenceQtMessages();
    static QCoreApplication app(*argc, *argv);
    toolkit::setLogSink([](toolkit::LogLevel, const QString &, const QString &) {});
    // In memory where the machine has it: every preference written is synced to its disk.
    static QTemporaryDir temporary(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/fuzz-settings-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/fuzz-settings-XXXXXX"));
    folder = &temporary;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0) {
        readConfig(bytes);
    } else {
        // The moved-aside name carries the time.
        fakes::VirtualTime time(QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::LocalTime));
        readPreferences(bytes);
    }
    return 0;
}
