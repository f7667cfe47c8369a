/*
 * Serves numbered MP3 files from memory: the constructor reads them, answer() picks one by the
 * request path and ranged() cuts out the bytes asked for. ranged() is static and uses no episode,
 * so it serves other file content too.
 */
#include "tools/standin/standin_podcasts.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// "<dir>/<prefix>_0.mp3", "<dir>/<prefix>_1.mp3" ... up to the first one missing.
QList<QByteArray> readNumbered(const QString &dir, const QString &prefix)
{
    QList<QByteArray> files;
    // The numbering must start at 0 without a gap: with _0, _1 and _3 present, only two files are
    // read.
    for (int i = 0;; ++i) {
        QFile file(QStringLiteral("%1/%2_%3.mp3").arg(dir, prefix).arg(i));
        if (!file.open(QIODevice::ReadOnly))
            break;
        files.append(file.readAll());
    }
    return files;
}

} // namespace

StandinPodcasts::StandinPodcasts(const QString &episodeDir)
    : m_episodes(readNumbered(episodeDir, QStringLiteral("episode")))
    , m_shortEpisodes(readNumbered(episodeDir, QStringLiteral("short")))
{
}

std::optional<fakes::FakeReply> StandinPodcasts::answer(const fakes::RecordedRequest &request) const
{
    // At most nine digits, so toInt() below cannot overflow.
    static const QRegularExpression path(QStringLiteral("^/podcast/[0-9]{1,9}/(short/)?([0-9]{1,9})\\.mp3$"));
    const QRegularExpressionMatch match = path.match(request.path);
    if (!match.hasMatch())
        return std::nullopt;
    const QList<QByteArray> &files = match.captured(1).isEmpty() ? m_episodes : m_shortEpisodes;
    if (files.isEmpty())
        return fakes::FakeReply::text("the podcast episodes were not built", 503);
    // With 3 files, item 7 gives 7 % 3 = 1, the second file. An item keeps its file from request
    // to request, so parts fetched separately fit together.
    const QByteArray &episode = files.at(match.captured(2).toInt() % files.size());
    return ranged(episode, request.header("Range"), "audio/mpeg");
}

fakes::FakeReply StandinPodcasts::ranged(const QByteArray &file, const QByteArray &rangeHeader, const QByteArray &contentType)
{
    const qint64 size = file.size();
    static const QRegularExpression single(QStringLiteral("^bytes=([0-9]*)-([0-9]*)$"));
    const QRegularExpressionMatch match = single.match(QString::fromLatin1(rangeHeader.trimmed()));
    // "bytes=-" fits the pattern but names no end, and a list such as "bytes=0-1,5-6" does not fit
    // it; both get the whole file.
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty())) {
        fakes::FakeReply whole = fakes::FakeReply::bytes(file, contentType);
        whole.headers.append(std::pair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));
        return whole;
    }
    qint64 first;
    qint64 last;
    if (match.captured(1).isEmpty()) { // the last n bytes
        // Of 1000 bytes, "bytes=-200" gives 800 to 999; a count above the size starts at 0.
        first = std::max<qint64>(0, size - match.captured(2).toLongLong());
        last = size - 1;
    } else {
        first = match.captured(1).toLongLong();
        last = match.captured(2).isEmpty() ? size - 1 : std::min(match.captured(2).toLongLong(), size - 1);
    }
    // This also refuses "bytes=-0", where first equals size, and every range of an empty file.
    if (first >= size || first > last) {
        fakes::FakeReply refused = fakes::FakeReply::text("range not satisfiable", 416);
        refused.headers.append(std::pair<QByteArray, QByteArray>("Content-Range", "bytes */" + QByteArray::number(size)));
        return refused;
    }
    // Both ends are inclusive, hence the + 1: 800 to 999 is 200 bytes.
    fakes::FakeReply part = fakes::FakeReply::bytes(file.mid(first, last - first + 1), contentType, 206);
    part.headers.append(std::pair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));
    part.headers.append(std::pair<QByteArray, QByteArray>(
        "Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size)));
    return part;
}
