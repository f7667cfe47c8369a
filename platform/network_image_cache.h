#pragma once

#include "toolkit/completer.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace platform {

struct ImageCacheConfig
{
    QString cacheKey;             // names the index file "<cacheKey>.json" in the folder
    qint64 stalePeriodMs = 0;     // a kept picture is fresh this long after its download
    int maxNrOfCacheObjects = 0;  // beyond this the least recently used pictures go
    QString folder;               // created with its parents when missing
};

using ImageRequestHeaders = QList<std::pair<QByteArray, QByteArray>>;

// Network pictures kept on disk. A fresh copy is answered from the folder without a
// request; a missing or stale one is downloaded and kept (a stale copy still serves when
// its refresh fails). Only absolute http and https addresses are fetched. Requests for one
// address share one download. The index (address, file, fresh-until, last use) is a JSON
// file written atomically; expiry and the object limit are this cache's own, on the
// platform clock.
class NetworkImageCache : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kDownloadTimeoutMs = 30000;

    explicit NetworkImageCache(ImageCacheConfig config, QObject *parent = nullptr);
    ~NetworkImageCache() override;

    const ImageCacheConfig &config() const { return m_config; }

    // The picture's bytes, or nothing when it cannot be had (not an http(s) address, no
    // answer, an HTTP status other than 2xx, an empty body).
    QCoro::Task<std::optional<QByteArray>> getFile(QUrl url, ImageRequestHeaders headers = {});

    int objectCount();

private:
    struct Entry
    {
        QString file;
        qint64 validTill = 0;
        qint64 touched = 0;
    };

    void ensureLoaded();
    void save();
    void store(const QString &key, const QByteArray &bytes);
    void evictBeyondLimit();
    QString pathOf(const QString &file) const;
    QString indexPath() const;
    QCoro::Task<std::optional<QByteArray>> download(QUrl url, ImageRequestHeaders headers);
    QNetworkAccessManager &network();

    ImageCacheConfig m_config;
    bool m_loaded = false;
    bool m_dirty = false;
    QHash<QString, Entry> m_entries;
    QHash<QString, toolkit::Completer<std::optional<QByteArray>>> m_inFlight;
    QNetworkAccessManager *m_network = nullptr;
};

} // namespace platform
