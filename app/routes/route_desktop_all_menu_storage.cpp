/*
 * Lists the MP3 recordings of one folder and keeps that list in step with the disk. Folder and
 * file events start a settling timer, whose end calls onRefresh(); that reads through getDatas(),
 * then sorts and rebuilds the rows. Reads suspend while a file's length is determined, so two
 * flags keep them from overlapping and turn requests made meanwhile into another pass. Records
 * already read are kept by path, which leaves only new files to measure.
 */
#include "app/routes/route_desktop_all_menu_storage.h"

#include "app/desktop/desktop_file_manager.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/outside_open.h"
#include "app/routes/settings_page.h"
#include "app/utils/logger.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/tiles/tile_record.h"
#include "platform/media_engine/media_duration.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

constexpr auto kTag = "RouteDesktopAllMenuStorage";
constexpr auto kFolderAsset = "assets/images/ic_setting/ic_folder.png";

// The number a recording's name got because the name was taken ("방송_20261215093000 (2).mp3"),
// and the name before it; 1 and the whole name for a name without one.
std::pair<QString, int> withoutNameNumber(const QString &fileName)
{
    // One to four digits in brackets at the very end count as a name number. A longer one, as in
    // "a_20261215093000 (12345).mp3", stays in the name, and stampOf() then finds no number and
    // gives 0.
    static const QRegularExpression numbered(QStringLiteral(" \\(([0-9]{1,4})\\)\\z"));
    const QString name = QString(fileName).remove(QStringLiteral(".mp3"));
    const QRegularExpressionMatch found = numbered.match(name);
    if (!found.hasMatch())
        return {name, 1};
    return {name.left(found.capturedStart()), found.captured(1).toInt()};
}

} // namespace

RouteDesktopAllMenuStorage::RouteDesktopAllMenuStorage(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_files(context.get<DesktopFileManager>())
    , m_content(new AsyncContent)
    , m_rows(new QWidget)
    , m_folder(new QToolButton)
    , m_watcher(new QFileSystemWatcher(this))
{
    m_folder->setObjectName(QStringLiteral("recordFolderButton"));
    m_folder->setText(QStringLiteral("폴더 열기"));
    m_folder->setToolTip(QStringLiteral("폴더 열기"));
    m_folder->setCursor(Qt::PointingHandCursor);
    const QIcon folderIcon = assetIcon(QString::fromLatin1(kFolderAsset));
    // Without the image the button keeps showing its text.
    if (!folderIcon.isNull()) {
        m_folder->setIcon(folderIcon);
        m_folder->setIconSize(assetSize(QString::fromLatin1(kFolderAsset)));
        m_folder->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_folder->setAutoRaise(true);
    connect(m_folder, &QToolButton::clicked, this, [this] {
        toolkit::fireAndForget(outside::openFolder(m_context.get<DialogPresenter>(), this, folderPath()), QString::fromLatin1(kTag));
    });

    m_rows->setObjectName(QStringLiteral("recordRows"));
    m_rowColumn = settingspage::rowList(m_content, m_rows, kScrollStep);
    m_content->setEmptyText(QStringLiteral("녹음한 방송이 없습니다."));
    settingspage::build(this, QStringLiteral("녹음한 방송"), m_content, {m_folder});

    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &RouteDesktopAllMenuStorage::scheduleReload);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &RouteDesktopAllMenuStorage::scheduleReload);
    // The first read starts at once, without the settling time.
    toolkit::fireAndForget(onRefresh(), QString::fromLatin1(kTag));
}

RouteDesktopAllMenuStorage::~RouteDesktopAllMenuStorage() = default;

QString RouteDesktopAllMenuStorage::folderPath() const
{
    return m_files.savedRecordPath();
}

qint64 RouteDesktopAllMenuStorage::stampOf(const QString &fileName)
{
    // Only the part after the last underscore is taken, so a title may contain underscores itself.
    QString stamp = withoutNameNumber(fileName).first.split(QLatin1Char('_')).last();
    // An hour written with one digit ("yyyyMMddHmmss").
    if (stamp.size() == 13)
        stamp.insert(8, QLatin1Char('0'));
    bool ok = false;
    const qint64 value = stamp.toLongLong(&ok);
    return ok ? value : 0;
}

void RouteDesktopAllMenuStorage::alignDatas(QList<ModelRecord> &records)
{
    // Of two recordings of one stamp, the one whose name was taken first is the older.
    const auto order = [](const ModelRecord &record) { return std::pair(stampOf(record.fileName), withoutNameNumber(record.fileName).second); };
    // Pairs compare by stamp first and by name number second: (20261215093000, 2) comes before
    // (20261215093000, 1). Records equal in both keep the order they had.
    std::stable_sort(records.begin(), records.end(), [&](const ModelRecord &a, const ModelRecord &b) { return order(a) > order(b); });
}

QCoro::Task<void> RouteDesktopAllMenuStorage::getDatas()
{
    auto alive = lifeGuard();
    DesktopFileManager &files = m_files;
    if (!files.isInitialized()) {
        auto starting = files.initialize();
        co_await std::move(starting);
        if (!alive)
            co_return;
    }
    const QFileInfoList listing = files.getRecordFileList();
    QList<ModelRecord> shown;
    bool writing = false;
    for (int i = 0; i < listing.size(); ++i) {
        const QFileInfo &entry = listing.at(i);
        if (!entry.isFile() || entry.fileName().section(QLatin1Char('.'), -1) != QLatin1String("mp3"))
            continue;
        const QString path = entry.filePath();
        // A known path skips the asynchronous length reading, so a reload mostly costs the
        // directory listing.
        if (const auto known = m_known.constFind(path); known != m_known.constEnd()) {
            shown.append(*known);
            continue;
        }
        if (files.isBeingWritten(path)) {
            // Not entered in m_known, so its length is first read once the recorder has finished
            // with it.
            writing = true;
            continue;
        }
        auto reading = platform::mediaDurationReader().durationOf(path);
        const std::optional<qint64> duration = co_await std::move(reading);
        if (!alive)
            co_return;
        if (!duration) {
            Logger::error(kTag, QStringLiteral("cannot read the length of %1; it is left out").arg(path));
            // A failed file is not remembered either; the next reload tries it again.
            continue;
        }
        const ModelRecord record = ModelRecord::fromFile(i, path, *duration);
        Logger::debug(kTag, QStringLiteral("%1 lasts %2 ms").arg(record.fileName).arg(record.duration));
        m_known.insert(path, record);
        shown.append(record);
    }
    // Replaced only after the whole folder was read, so an exception during the loop leaves the
    // earlier list in place. The new list is still in folder order here; onRefresh() sorts it.
    m_shown = shown;
    watch();
    // The file's last write may come before the recorder lets it go: looked at again until
    // then, as the folder's events may have ended.
    if (writing)
        scheduleReload();
}

void RouteDesktopAllMenuStorage::watch()
{
    // The watched set is rebuilt after each read, so that it matches the files now shown. The
    // check avoids calling removePaths() with an empty list, which Qt warns about.
    if (const QStringList watched = m_watcher->files() + m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    // The folder reports files that are added or removed; the files are watched one by one to
    // notice a change of content as well.
    QStringList paths{folderPath()};
    for (const ModelRecord &record : std::as_const(m_shown))
        paths.append(record.relativePath);
    m_watcher->addPaths(paths);
}

void RouteDesktopAllMenuStorage::scheduleReload()
{
    // A file being written fires constantly: reload once the folder has been quiet a while.
    m_settle = platform::scheduler().singleShot(
        kSettleMs, [this] { toolkit::fireAndForget(onRefresh(), QString::fromLatin1(kTag)); }, this);
}

QCoro::Task<void> RouteDesktopAllMenuStorage::onRefresh()
{
    // Only one read runs at a time, as reads share m_known and m_shown across their suspensions.
    // Several requests during a read set the same flag and together cause one more pass.
    if (m_loading) {
        m_reloadAgain = true;
        co_return;
    }
    auto alive = lifeGuard();
    m_loading = true;
    do {
        // Cleared before the read, not after it, so a request that arrives while getDatas() is
        // suspended is still seen by the loop condition.
        m_reloadAgain = false;
        try {
            auto reading = getDatas();
            co_await std::move(reading);
        } catch (const std::exception &error) {
            if (!alive)
                co_return;
            // After a failure the loop goes on to its condition and the rows are shown from
            // whatever m_shown holds; m_loading is released too, so later refreshes can run.
            Logger::error(kTag, QStringLiteral("the recordings folder cannot be read: %1").arg(QString::fromUtf8(error.what())));
        }
        if (!alive)
            co_return;
    } while (m_reloadAgain);
    m_loading = false;
    alignDatas(m_shown);
    showRows();
}

void RouteDesktopAllMenuStorage::showRows()
{
    settingspage::clearRows(m_rowColumn);
    for (const ModelRecord &record : std::as_const(m_shown)) {
        // The callback lets a tile ask for a fresh read. While one is running it only sets the
        // repeat flag in onRefresh().
        auto *tile = new TileRecord(m_context, record, [this] { toolkit::fireAndForget(onRefresh(), QString::fromLatin1(kTag)); });
        m_rowColumn->addWidget(tile);
    }
    // Takes up the spare height, so a few rows stay at the top.
    m_rowColumn->addStretch();
    m_content->setState(m_shown.isEmpty() ? LoadState::empty : LoadState::ready);
}

QList<TileRecord *> RouteDesktopAllMenuStorage::tiles() const
{
    return m_rows->findChildren<TileRecord *>();
}
