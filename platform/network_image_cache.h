#pragma once

#include "platform/scheduler.h"
#include "toolkit/completer.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace platform {

struct ImageCacheConfig
{
    QString cacheKey;            // names the index file "<cacheKey>.json" in the folder
    qint64 stalePeriodMs = 0;    // a kept picture is fresh this long after its download
    int maxNrOfCacheObjects = 0; // beyond this the least recently used pictures go
    QString folder;              // created private to the user (0700) when missing
};

using ImageRequestHeaders = QList<std::pair<QByteArray, QByteArray>>;

// Network pictures kept on disk. A fresh copy is answered from the folder without a
// request; a missing or stale one is downloaded and kept (a stale copy still serves when
// its refresh fails). Only web addresses (platform::isWebAddress) are fetched, and a
// picture larger than kMaxPictureBytes is not: its download stops as soon as its size is
// known. Requests for one address share one download. The index (address, file,
// fresh-until, last use) is a JSON file written atomically, once kIndexWriteDelayMs after
// the last change on the event loop, and at exit. Pictures unused for the stale period go
// (when the index is read and whenever it is written), and beyond the object limit the
// least recently used go; all on the platform clock and scheduler. An address whose download
// failed is not asked again for kFailedRetryMs (a kept copy past its freshness still serves
// meanwhile), so a picture that many rows show is not fetched once for every row.
// Reading, writing and deleting pictures and writing the index happen on a disk thread of the
// cache's own, one thing at a time in the order asked, so that a busy disk never holds the
// interface; a downloaded picture is answered before it is written. The first use checks the
// folder, reads the index and removes stale and orphaned pictures there too, and requests
// made meanwhile wait for it; only the index at exit is written on the caller's thread.
// Pictures and index are the user's own: the folder is created 0700, and a folder that is a
// link, belongs to another user or lets others in is not used at all (pictures are then only
// downloaded, never kept), which is logged once.
class NetworkImageCache : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kDownloadTimeoutMs = 30000;
    static constexpr qint64 kIndexWriteDelayMs = 3000;
    static constexpr qint64 kMaxPictureBytes = 10LL * 1024 * 1024;
    static constexpr qint64 kFailedRetryMs = 5LL * 60 * 1000;

    explicit NetworkImageCache(ImageCacheConfig config, QObject *parent = nullptr);
    ~NetworkImageCache() override;

    const ImageCacheConfig &config() const { return m_config; }

    // The picture's bytes, or nothing when it cannot be had (not a web address, no answer,
    // an HTTP status other than 2xx, an empty body, a body beyond kMaxPictureBytes).
    QCoro::Task<std::optional<QByteArray>> getFile(QUrl url, ImageRequestHeaders headers = {});

    int objectCount();
    // Waits until the disk work asked for so far is done.
    void waitForDisk();

private:
    struct Entry
    {
        QString file;
        qint64 validTill = 0;
        qint64 touched = 0;
    };

    // What the first use finds in the folder, read on the disk thread.
    struct FolderState
    {
        bool onDisk = false;
        QHash<QString, Entry> entries;
        bool removedUnused = false;
        QStringList warnings; // said on the application's thread
    };
    void startLoading();
    void applyLoaded();
    static void readFolder(const ImageCacheConfig &config, qint64 now, FolderState &state);
    static bool folderIsPrivate(const QString &folder, QStringList &warnings);
    // The entries whose files are still there; none when the index is unreadable.
    static std::optional<QHash<QString, Entry>> readIndex(const QByteArray &json, const QString &folder);
    static void removeOrphans(const QString &folder, const QHash<QString, Entry> &entries);
    // Whether a file goes or the index is written on the disk thread or at once (first use, exit).
    enum class Disk {
        aside,
        now
    };

    void changed();
    void writeIndex(Disk disk);
    void save(Disk disk);
    bool removeUnused(Disk disk);
    void removeFile(const QString &path, Disk disk);
    // Writes the picture, notes it and lets requests for its address start anew.
    QCoro::Task<void> keep(QString key, QByteArray bytes);
    void rememberFailure(const QString &key);
    void evictBeyondLimit();
    QString pathOf(const QString &file) const;
    QString indexPath() const;
    QCoro::Task<std::optional<QByteArray>> download(QUrl url, ImageRequestHeaders headers);
    QNetworkAccessManager &network();

    ImageCacheConfig m_config;
    bool m_loadStarted = false;
    bool m_loaded = false;
    std::shared_ptr<FolderState> m_pendingLoad; // filled by the disk thread's first task
    toolkit::Completer<bool> m_loading;         // completes once the index is read
    bool m_onDisk = false;
    bool m_dirty = false;
    ScheduledTimer m_indexWrite;
    QHash<QString, Entry> m_entries;
    QHash<QString, toolkit::Completer<std::optional<QByteArray>>> m_inFlight;
    // Addresses whose last download failed, with the time until which they are not asked again.
    QHash<QString, qint64> m_failedUntil; // on the monotonic clock: kept for this run only
    QNetworkAccessManager *m_network = nullptr;
    QThreadPool m_disk; // one thread
};

} // namespace platform
