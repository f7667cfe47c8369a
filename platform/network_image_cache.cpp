#include "platform/network_image_cache.h"

#include "platform/platform_services.h"
#include "platform/web_address.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/log_sink.h"
#include "toolkit/run_aside.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace platform {

namespace {

constexpr auto kTag = "NetworkImageCache";

// The names this cache gives its pictures: the SHA-1 of the address in hex.
bool isPictureName(const QString &name)
{
    if (name.size() != 40)
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}

// The address without its query, for log lines (a query may carry anything).
QString forLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

// Writes the bytes whole under another name and renames them over the file, so that a reader
// never finds part of one; not waited for until they are on the disk: a picture the machine
// lost in a crash is only downloaded again.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QTemporaryFile out(path + QStringLiteral(".XXXXXX"));
    if (!out.open() || out.write(bytes) != bytes.size() || !out.flush()
        || std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    out.setAutoRemove(false); // it has its own name now
    return true;
}

bool writeIndexFile(const QString &path, const QByteArray &json)
{
    QSaveFile index(path);
    return index.open(QIODevice::WriteOnly) && index.write(json) >= 0 && index.commit();
}

} // namespace

NetworkImageCache::NetworkImageCache(ImageCacheConfig config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
{
    m_disk.setMaxThreadCount(1);
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_dirty)
                writeIndex(Disk::now);
        });
}

// The destructor may run after the platform seams are gone (the application's cache is a
// static): it only writes what is pending.
NetworkImageCache::~NetworkImageCache()
{
    if (m_dirty)
        save(Disk::now);
    m_disk.waitForDone();
}

void NetworkImageCache::waitForDisk()
{
    m_disk.waitForDone();
}

QNetworkAccessManager &NetworkImageCache::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

QString NetworkImageCache::pathOf(const QString &file) const
{
    return m_config.folder + QLatin1Char('/') + file;
}

QString NetworkImageCache::indexPath() const
{
    return pathOf(m_config.cacheKey + QStringLiteral(".json"));
}

int NetworkImageCache::objectCount()
{
    startLoading();
    if (!m_loaded) {
        // The caller asks for it now: the load is the disk thread's first task.
        m_disk.waitForDone();
        applyLoaded();
    }
    return static_cast<int>(m_entries.size());
}

// The first use reads the index and cleans the folder on the disk thread: with a thousand
// pictures kept, looking at each of them held the window for tens of milliseconds. Requests
// made meanwhile wait for it (getFile), so that none downloads a picture already kept.
void NetworkImageCache::startLoading()
{
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    m_pendingLoad = std::make_shared<FolderState>();
    QPointer<NetworkImageCache> self(this);
    m_disk.start([self, state = m_pendingLoad, config = m_config, now = platform::clock().nowMsecsSinceEpoch()] {
        readFolder(config, now, *state);
        // Back on the application's thread; the cache waits for this task before it goes.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->applyLoaded();
            },
            Qt::QueuedConnection);
    });
}

void NetworkImageCache::applyLoaded()
{
    if (m_loaded || !m_pendingLoad)
        return;
    m_loaded = true;
    const std::shared_ptr<FolderState> state = std::exchange(m_pendingLoad, nullptr);
    for (const QString &warning : std::as_const(state->warnings))
        toolkit::log(toolkit::LogLevel::Warning, kTag, warning);
    m_onDisk = state->onDisk;
    // What this run kept before the index was read (nothing, as requests wait for it) wins.
    for (auto it = state->entries.cbegin(); it != state->entries.cend(); ++it) {
        if (!m_entries.contains(it.key()))
            m_entries.insert(it.key(), it.value());
    }
    if (state->removedUnused)
        changed();
    m_loading.complete(true);
}

void NetworkImageCache::readFolder(const ImageCacheConfig &config, qint64 now, FolderState &state)
{
    state.onDisk = folderIsPrivate(config.folder, state.warnings);
    if (!state.onDisk)
        return;
    const QString folder = config.folder + QLatin1Char('/');
    QFile index(folder + config.cacheKey + QStringLiteral(".json"));
    if (index.open(QIODevice::ReadOnly)) {
        std::optional<QHash<QString, Entry>> read = readIndex(index.readAll(), config.folder);
        if (read)
            state.entries = std::move(*read);
        else
            state.warnings.append(QStringLiteral("unreadable index, starting empty: ") + index.fileName());
    }
    // Pictures unused for the stale period go.
    if (config.stalePeriodMs > 0) {
        for (auto it = state.entries.begin(); it != state.entries.end();) {
            if (now - it->touched >= config.stalePeriodMs) {
                QFile::remove(folder + it->file);
                it = state.entries.erase(it);
                state.removedUnused = true;
            } else {
                ++it;
            }
        }
    }
    removeOrphans(config.folder, state.entries);
}

// Another local user who made the folder first (or can write into it) could plant pictures
// or read what was viewed: only a folder of the user's own, closed to everyone else, is used.
bool NetworkImageCache::folderIsPrivate(const QString &folder, QStringList &warnings)
{
    if (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent) || !QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            if (!QFileInfo::exists(folder)) {
                warnings.append(QStringLiteral("cannot create the picture folder ") + folder + QStringLiteral("; pictures are not kept"));
                return false;
            }
        }
    }
    const QFileInfo info(folder);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QString problem;
    if (info.isSymLink() || !info.isDir())
        problem = QStringLiteral("is not a folder");
    else if (info.ownerId() != ::geteuid())
        problem = QStringLiteral("belongs to another user");
    else if (info.permissions() & others)
        problem = QStringLiteral("is open to other users");
    if (problem.isEmpty())
        return true;
    warnings.append(QStringLiteral("the picture folder ") + folder + QLatin1Char(' ') + problem + QStringLiteral("; pictures are not kept"));
    return false;
}

std::optional<QHash<QString, NetworkImageCache::Entry>> NetworkImageCache::readIndex(const QByteArray &json, const QString &folder)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return std::nullopt;
    QHash<QString, Entry> entries;
    for (const QJsonValue &value : doc.object().value(QStringLiteral("objects")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString url = object.value(QStringLiteral("url")).toString();
        Entry entry{object.value(QStringLiteral("file")).toString(),
                    static_cast<qint64>(object.value(QStringLiteral("validTill")).toDouble()),
                    static_cast<qint64>(object.value(QStringLiteral("touched")).toDouble())};
        // Only names this cache makes (no path separators) and files that are still there.
        if (url.isEmpty() || entry.file.isEmpty() || entry.file.contains(QLatin1Char('/')) || entry.file.contains(QLatin1Char('\\'))
            || !QFile::exists(folder + QLatin1Char('/') + entry.file))
            continue;
        entries.insert(url, entry);
    }
    return entries;
}

// Pictures kept after the index was last written (a run that did not end cleanly) or left
// by an unreadable index are in no index and would never be removed.
void NetworkImageCache::removeOrphans(const QString &folder, const QHash<QString, Entry> &entries)
{
    QSet<QString> known;
    for (const Entry &entry : entries)
        known.insert(entry.file);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &name : files) {
        if (isPictureName(name) && !known.contains(name))
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

bool NetworkImageCache::removeUnused(Disk disk)
{
    if (m_config.stalePeriodMs <= 0)
        return false;
    bool removed = false;
    const qint64 now = platform::clock().nowMsecsSinceEpoch();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (now - it->touched >= m_config.stalePeriodMs) {
            removeFile(pathOf(it->file), disk);
            it = m_entries.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

// Writing the whole index for every picture shown would stall the interface while a list
// fills; one write after the changes have settled is enough.
void NetworkImageCache::changed()
{
    m_dirty = true;
    m_indexWrite = platform::scheduler().singleShot(
        kIndexWriteDelayMs, [this] { writeIndex(Disk::aside); }, this);
}

void NetworkImageCache::writeIndex(Disk disk)
{
    m_indexWrite.cancel();
    removeUnused(disk);
    save(disk);
}

void NetworkImageCache::removeFile(const QString &path, Disk disk)
{
    if (disk == Disk::now)
        QFile::remove(path);
    else
        m_disk.start([path] { QFile::remove(path); });
}

void NetworkImageCache::save(Disk disk)
{
    QJsonArray objects;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        objects.append(QJsonObject{{QStringLiteral("url"), it.key()},
                                   {QStringLiteral("file"), it->file},
                                   {QStringLiteral("validTill"), static_cast<double>(it->validTill)},
                                   {QStringLiteral("touched"), static_cast<double>(it->touched)}});
    }
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("objects"), objects}}).toJson(QJsonDocument::Compact);
    const QString path = indexPath();
    m_dirty = false;
    if (disk == Disk::now) {
        // What the disk thread still has to do comes first: the index tells of it.
        m_disk.waitForDone();
        if (!writeIndexFile(path, json)) {
            toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("could not write ") + path);
            m_dirty = true;
        }
        return;
    }
    QPointer<NetworkImageCache> self(this);
    toolkit::fireAndForgetCall(
        [self, path, json, this]() -> QCoro::Task<void> {
            std::function<bool()> write = [path, json] { return writeIndexFile(path, json); };
            const bool written = co_await toolkit::runAside<bool>(m_disk, std::move(write));
            if (written)
                co_return;
            toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("could not write ") + path);
            if (self)
                self->m_dirty = true; // tried again at the next change or at exit
        },
        QString::fromLatin1(kTag));
}

QCoro::Task<std::optional<QByteArray>> NetworkImageCache::getFile(QUrl url, ImageRequestHeaders headers)
{
    if (!platform::isWebAddress(url)) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("not a web address, not loaded"));
        co_return std::nullopt;
    }
    QPointer<NetworkImageCache> self(this);
    startLoading();
    // Until the index is read, whether the picture is kept is not known.
    toolkit::Completer<bool> loading = m_loading;
    co_await loading; // at once when it is
    if (!self)
        co_return std::nullopt;
    const QString key = url.toString(QUrl::FullyEncoded);
    std::optional<QByteArray> stale;
    // Flat on purpose, as in keep().
    const auto known = m_entries.constFind(key);
    const QString file = known != m_entries.cend() ? known->file : QString();
    const QString path = pathOf(file);
    std::function<std::optional<QByteArray>()> read = [path]() -> std::optional<QByteArray> {
        QFile picture(path);
        if (!picture.open(QIODevice::ReadOnly))
            return std::nullopt;
        return picture.readAll();
    };
    std::optional<QByteArray> kept;
    if (!file.isEmpty())
        kept = co_await toolkit::runAside<std::optional<QByteArray>>(m_disk, std::move(read));
    if (!self)
        co_return kept;
    if (!file.isEmpty()) {
        // The entry may have changed while the file was read.
        const qint64 readAt = platform::clock().nowMsecsSinceEpoch();
        const auto again = m_entries.find(key);
        const bool same = again != m_entries.end() && again->file == file;
        if (same && kept && readAt < again->validTill) {
            again->touched = readAt;
            changed();
            co_return kept;
        }
        if (same && !kept) {
            m_entries.erase(again);
            changed();
        }
        stale = kept;
    }
    const qint64 now = platform::clock().monotonicMsecs();

    if (auto failed = m_failedUntil.constFind(key); failed != m_failedUntil.cend()) {
        if (now < *failed)
            co_return stale;
        m_failedUntil.erase(failed);
    }

    if (m_inFlight.contains(key)) {
        toolkit::Completer<std::optional<QByteArray>> shared = m_inFlight.value(key);
        co_return co_await shared;
    }
    toolkit::Completer<std::optional<QByteArray>> done;
    m_inFlight.insert(key, done);
    auto downloading = download(url, std::move(headers));
    std::optional<QByteArray> downloaded = co_await downloading;
    std::optional<QByteArray> result = downloaded ? downloaded : stale;
    if (self) {
        // The picture is answered at once; until it is written, requests for it are answered
        // from the finished download rather than a second one.
        if (downloaded) {
            toolkit::fireAndForget(keep(key, *downloaded), QString::fromLatin1(kTag));
        } else {
            m_inFlight.remove(key);
            rememberFailure(key);
        }
    }
    done.complete(result);
    co_return result;
}

void NetworkImageCache::rememberFailure(const QString &key)
{
    const qint64 now = platform::clock().monotonicMsecs();
    m_failedUntil.removeIf([now](const QHash<QString, qint64>::iterator &it) { return it.value() <= now; });
    m_failedUntil.insert(key, now + kFailedRetryMs);
}

QCoro::Task<void> NetworkImageCache::keep(QString key, QByteArray bytes)
{
    // Flat on purpose: the compiler mishandles locals of a nested block, and a co_await inside
    // a condition, across a suspension.
    QPointer<NetworkImageCache> self(this);
    const QString file = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    const QString path = pathOf(file);
    const bool onDisk = m_onDisk;
    // Named, not a temporary of the co_await's expression: g++ 12 destroys those twice.
    std::function<bool()> write = [path, bytes] { return writeWhole(path, bytes); };
    bool written = false;
    if (onDisk)
        written = co_await toolkit::runAside<bool>(m_disk, std::move(write));
    if (!self)
        co_return;
    if (written) {
        const qint64 now = platform::clock().nowMsecsSinceEpoch();
        m_entries.insert(key, Entry{file, now + m_config.stalePeriodMs, now});
        evictBeyondLimit();
        changed();
    } else if (onDisk) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("could not keep a picture in ") + m_config.folder);
    }
    m_inFlight.remove(key);
}

void NetworkImageCache::evictBeyondLimit()
{
    if (m_config.maxNrOfCacheObjects <= 0 || m_entries.size() <= m_config.maxNrOfCacheObjects)
        return;
    QList<std::pair<qint64, QString>> byUse;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        byUse.append({it->touched, it.key()});
    std::sort(byUse.begin(), byUse.end());
    const qsizetype excess = m_entries.size() - m_config.maxNrOfCacheObjects;
    for (qsizetype i = 0; i < excess; ++i) {
        const Entry entry = m_entries.take(byUse.at(i).second);
        removeFile(pathOf(entry.file), Disk::aside);
    }
}

QCoro::Task<std::optional<QByteArray>> NetworkImageCache::download(QUrl url, ImageRequestHeaders headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Headers meant for one server must not follow a redirect to another.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         headers.isEmpty() ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::SameOriginRedirectPolicy);

    struct Outcome
    {
        std::optional<QByteArray> body;
        QByteArray received; // what has arrived so far
        bool tooLarge = false;
    };
    auto outcome = std::make_shared<Outcome>();
    toolkit::Completer<bool> finished;
    QNetworkReply *reply = network().get(request);
    // Stops the transfer once the picture is known to be too large: by its announced length
    // or by what has arrived, so no more than about kMaxPictureBytes is ever held.
    auto limit = [reply, outcome](qint64 size) {
        if (size > kMaxPictureBytes && !outcome->tooLarge) {
            outcome->tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, outcome] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) {
            limit(length.toLongLong());
            if (!outcome->tooLarge)
                outcome->received.reserve(length.toLongLong());
        }
    });
    // Taken as it comes: read only once finished, a large picture was copied in one piece,
    // holding the window for tens of milliseconds on a busy machine.
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, outcome] {
        if (!outcome->tooLarge && reply->isOpen())
            outcome->received.append(reply->readAll());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, limit](qint64 received, qint64) { limit(std::max(received, reply->bytesAvailable())); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, outcome, finished]() mutable {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!outcome->tooLarge && outcome->received.size() + reply->bytesAvailable() > kMaxPictureBytes)
            outcome->tooLarge = true;
        // An aborted reply (too large, or no answer in time) is closed: reading it would only
        // make Qt warn that the device is not open.
        if (!outcome->tooLarge && reply->isOpen()) {
            QByteArray body = std::move(outcome->received);
            body.append(reply->readAll());
            if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !body.isEmpty())
                outcome->body = std::move(body);
        }
        reply->deleteLater();
        finished.complete(true);
    });
    auto timer = platform::scheduler().singleShot(kDownloadTimeoutMs, [finished]() mutable { finished.complete(false); });
    QPointer<QNetworkReply> guard(reply);
    const bool answered = co_await finished;
    timer.cancel();
    if (!answered) {
        if (guard)
            guard->abort();
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("no answer in time: ") + forLog(url));
        co_return std::nullopt;
    }
    if (outcome->tooLarge)
        toolkit::log(toolkit::LogLevel::Warning, kTag,
                     QStringLiteral("larger than %1 bytes, not loaded: ").arg(kMaxPictureBytes) + forLog(url));
    else if (!outcome->body)
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("could not load ") + forLog(url));
    co_return outcome->body;
}

} // namespace platform
