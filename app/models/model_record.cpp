/*
 * Builds the record of one recording from its path: the shorter fromFile asks the file system for
 * size and date, then hands over to the longer one, which fills every field.
 */
#include "app/models/model_record.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString ModelRecord::fileUriOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Separators become slashes before the URL is made; full encoding then turns a name like "a
    // b#1.mp3" into "a%20b%231.mp3", so the "#" is not taken for a fragment.
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(path)).toString(QUrl::FullyEncoded);
}

ModelRecord ModelRecord::fromFile(int id, const QString &relativePath, qint64 size, qint64 durationMs, qint64 dateSeconds)
{
    ModelRecord r;
    r.id = id;
    r.fileName = QFileInfo(relativePath).fileName();
    r.size = size;
    r.duration = durationMs;
    r.relativePath = relativePath;
    r.date = dateSeconds;
    r.fileUri = fileUriOf(relativePath);
    return r;
}

ModelRecord ModelRecord::fromFile(int id, const QString &relativePath, qint64 durationMs)
{
    const QFileInfo info(relativePath);
#ifdef Q_OS_WIN
    const QDateTime changed = info.birthTime();
#else
    const QDateTime changed = info.metadataChangeTime();
#endif
    // A file system that reports no such time gives an invalid QDateTime, which is stored as 0.
    const qint64 seconds = changed.isValid() ? changed.toSecsSinceEpoch() : 0;
    return fromFile(id, relativePath, info.size(), durationMs, seconds);
}

// Leaves out fileUri, which fileUriOf can rebuild from "relative_path".
ModelFields ModelRecord::fields() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("file_name"), fileName},
            {QStringLiteral("size"), size},
            {QStringLiteral("duration"), duration},
            {QStringLiteral("relative_path"), relativePath},
            {QStringLiteral("date"), date}};
}
