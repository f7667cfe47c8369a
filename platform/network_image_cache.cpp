#include "platform/network_image_cache.h"

#include "platform/platform_services.h"
#include "toolkit/log_sink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

constexpr auto kTag = "NetworkImageCache";

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The address without its query, for log lines (a query may carry anything).
QString forLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

NetworkImageCache::NetworkImageCache(ImageCacheConfig config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
{
}

NetworkImageCache::~NetworkImageCache()
{
    if (m_dirty)
        save();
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
    ensureLoaded();
    return static_cast<int>(m_entries.size());
}

void NetworkImageCache::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QDir().mkpath(m_config.folder);
    QFile index(indexPath());
    if (!index.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(index.readAll());
    if (!doc.isObject()) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("unreadable index, starting empty: ") + indexPath());
        return;
    }
    for (const QJsonValue &value : doc.object().value(QStringLiteral("objects")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString url = object.value(QStringLiteral("url")).toString();
        Entry entry{object.value(QStringLiteral("file")).toString(),
                    static_cast<qint64>(object.value(QStringLiteral("validTill")).toDouble()),
                    static_cast<qint64>(object.value(QStringLiteral("touched")).toDouble())};
        // Only names this cache makes (no path separators) and files that are still there.
        if (url.isEmpty() || entry.file.isEmpty() || entry.file.contains(QLatin1Char('/')) || entry.file.contains(QLatin1Char('\\'))
            || !QFile::exists(pathOf(entry.file)))
            continue;
        m_entries.insert(url, entry);
    }
}

void NetworkImageCache::save()
{
    QJsonArray objects;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        objects.append(QJsonObject{{QStringLiteral("url"), it.key()},
                                   {QStringLiteral("file"), it->file},
                                   {QStringLiteral("validTill"), static_cast<double>(it->validTill)},
                                   {QStringLiteral("touched"), static_cast<double>(it->touched)}});
    }
    QSaveFile index(indexPath());
    if (!index.open(QIODevice::WriteOnly)
        || index.write(QJsonDocument(QJsonObject{{QStringLiteral("objects"), objects}}).toJson(QJsonDocument::Compact)) < 0
        || !index.commit()) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("could not write ") + indexPath());
        return;
    }
    m_dirty = false;
}

QCoro::Task<std::optional<QByteArray>> NetworkImageCache::getFile(QUrl url, ImageRequestHeaders headers)
{
    if (!isWebAddress(url)) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("not a web address, not loaded"));
        co_return std::nullopt;
    }
    ensureLoaded();
    const QString key = url.toString(QUrl::FullyEncoded);
    const qint64 now = platform::clock().nowMsecsSinceEpoch();
    std::optional<QByteArray> stale;
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        QFile file(pathOf(it->file));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (now < it->validTill) {
                it->touched = now;
                m_dirty = true;
                co_return bytes;
            }
            stale = bytes;
        } else {
            m_entries.erase(it);
            m_dirty = true;
        }
    }

    if (m_inFlight.contains(key)) {
        toolkit::Completer<std::optional<QByteArray>> shared = m_inFlight.value(key);
        co_return co_await shared;
    }
    toolkit::Completer<std::optional<QByteArray>> done;
    m_inFlight.insert(key, done);
    QPointer<NetworkImageCache> self(this);
    auto downloading = download(url, std::move(headers));
    std::optional<QByteArray> downloaded = co_await downloading;
    std::optional<QByteArray> result = downloaded ? downloaded : stale;
    if (self) {
        m_inFlight.remove(key);
        if (downloaded)
            store(key, *downloaded);
    }
    done.complete(result);
    co_return result;
}

void NetworkImageCache::store(const QString &key, const QByteArray &bytes)
{
    const QString file = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    QSaveFile out(pathOf(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("could not keep a picture in ") + m_config.folder);
        return;
    }
    const qint64 now = platform::clock().nowMsecsSinceEpoch();
    m_entries.insert(key, Entry{file, now + m_config.stalePeriodMs, now});
    evictBeyondLimit();
    save();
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
        QFile::remove(pathOf(entry.file));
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
    };
    auto outcome = std::make_shared<Outcome>();
    toolkit::Completer<bool> finished;
    QNetworkReply *reply = network().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, outcome, finished]() mutable {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QByteArray body = reply->readAll();
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !body.isEmpty())
            outcome->body = std::move(body);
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
    if (!outcome->body)
        toolkit::log(toolkit::LogLevel::Warning, kTag, QStringLiteral("could not load ") + forLog(url));
    co_return outcome->body;
}

} // namespace platform
