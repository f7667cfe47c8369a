#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// One recorded broadcast: an MP3 file in the recordings folder. Built from the file system
// when the folder is listed; never read from a server and never stored.
class ModelRecord
{
public:
    int id = 0;           // position in the folder listing, 0 first
    QString fileName;     // last segment of the path, with the extension
    qint64 size = 0;      // bytes
    qint64 duration = 0;  // playing time in milliseconds
    QString relativePath; // the path as the listing gives it; finds and deletes the file
    qint64 date = 0;      // change time (on Windows creation time), whole seconds since the epoch
    QString fileUri;      // a file: address of the path, properly encoded; "" without a path

    // The record of a file whose size and duration the caller has read.
    static ModelRecord fromFile(int id, const QString &relativePath, qint64 size, qint64 durationMs, qint64 dateSeconds);
    // Reads the size and the date from the file system.
    static ModelRecord fromFile(int id, const QString &relativePath, qint64 durationMs);

    static QString fileUriOf(const QString &path);

    // The six keys "id", "file_name", "size", "duration", "relative_path", "date"; no address.
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }

    bool operator==(const ModelRecord &) const = default;
};
