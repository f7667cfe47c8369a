/*
 * Builds records of recordings from paths and real files, and checks the file address and the JSON
 * that come out. The address is tested by the way back: parsed as a URL, it must give the very
 * path it was made from.
 */
#include "app/models/model_record.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(ModelRecord, FileUriIsAProperFileAddress)
{
    for (const QString &path : {QStringLiteral("/home/u/Documents/VAV dod/녹음된 방송/아침 #1 100%.mp3"),
                                QStringLiteral("/rec/a?b;c.mp3"), QStringLiteral("/rec/plain.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        const QString uri = ModelRecord::fileUriOf(path);
        EXPECT_TRUE(uri.startsWith(QLatin1String("file:///")));
        EXPECT_FALSE(uri.contains(QLatin1Char(' ')));
        EXPECT_FALSE(uri.contains(QLatin1Char('#')));
        // StrictMode refuses a badly escaped address instead of repairing it, so the "%" of
        // "100%.mp3" left as it stands would fail here.
        const QUrl url(uri, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(url.toLocalFile(), path);
    }
    EXPECT_EQ(ModelRecord::fileUriOf(QStringLiteral("/rec/my show #1.mp3")), QStringLiteral("file:///rec/my%20show%20%231.mp3"));
    EXPECT_EQ(ModelRecord::fileUriOf(QString()), QString());
}

TEST(ModelRecord, BuiltFromAFileWithSixJsonKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("정오 #2.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1234, 'x'));
    // Closing writes out what QFile still buffers; without it the size read from the disk could be
    // less than 1234.
    file.close();

    const ModelRecord record = ModelRecord::fromFile(3, path, 90000);
    EXPECT_EQ(record.id, 3);
    EXPECT_EQ(record.fileName, QStringLiteral("정오 #2.mp3"));
    EXPECT_EQ(record.size, 1234);
    EXPECT_EQ(record.duration, 90000);
    EXPECT_EQ(record.relativePath, path);
    // The date is the metadata change time in whole seconds, not the modification time and not
    // milliseconds.
    EXPECT_EQ(record.date, QFileInfo(path).metadataChangeTime().toSecsSinceEpoch());
    EXPECT_EQ(QUrl(record.fileUri).toLocalFile(), path);

    const QJsonObject json = record.toJson();
    // clang-format off
    EXPECT_EQ(json, (QJsonObject{{"id", 3}, {"file_name", "정오 #2.mp3"}, {"size", 1234}, {"duration", 90000},
                                 {"relative_path", path}, {"date", record.date}}));
    // clang-format on
    QStringList order;
    // QJsonObject does not keep the order in which keys are inserted, so the comparison above
    // cannot show it; the order is checked on fields().
    for (const auto &field : record.fields())
        order.append(field.first);
    EXPECT_EQ(order, (QStringList{"id", "file_name", "size", "duration", "relative_path", "date"}));
}

} // namespace
