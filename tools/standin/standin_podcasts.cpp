#include "tools/standin/standin_podcasts.h"

#include <QFile>
#include <QRegularExpression>

StandinPodcasts::StandinPodcasts(const QString &episodeDir)
{
    for (int i = 0;; ++i) {
        QFile file(QStringLiteral("%1/episode_%2.mp3").arg(episodeDir).arg(i));
        if (!file.open(QIODevice::ReadOnly))
            break;
        m_episodes.append(file.readAll());
    }
}

std::optional<fakes::FakeReply> StandinPodcasts::answer(const fakes::RecordedRequest &request) const
{
    static const QRegularExpression path(QStringLiteral("^/podcast/[0-9]{1,9}/([0-9]{1,9})\\.mp3$"));
    const QRegularExpressionMatch match = path.match(request.path);
    if (!match.hasMatch())
        return std::nullopt;
    if (m_episodes.isEmpty())
        return fakes::FakeReply::text("the podcast episodes were not built", 503);
    const QByteArray &episode = m_episodes.at(match.captured(1).toInt() % m_episodes.size());
    return ranged(episode, request.header("Range"), "audio/mpeg");
}

fakes::FakeReply StandinPodcasts::ranged(const QByteArray &file, const QByteArray &rangeHeader, const QByteArray &contentType)
{
    const qint64 size = file.size();
    static const QRegularExpression single(QStringLiteral("^bytes=([0-9]*)-([0-9]*)$"));
    const QRegularExpressionMatch match = single.match(QString::fromLatin1(rangeHeader.trimmed()));
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty())) {
        fakes::FakeReply whole = fakes::FakeReply::bytes(file, contentType);
        whole.headers.append(std::pair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));
        return whole;
    }
    qint64 first;
    qint64 last;
    if (match.captured(1).isEmpty()) { // the last n bytes
        first = std::max<qint64>(0, size - match.captured(2).toLongLong());
        last = size - 1;
    } else {
        first = match.captured(1).toLongLong();
        last = match.captured(2).isEmpty() ? size - 1 : std::min(match.captured(2).toLongLong(), size - 1);
    }
    if (first >= size || first > last) {
        fakes::FakeReply refused = fakes::FakeReply::text("range not satisfiable", 416);
        refused.headers.append(std::pair<QByteArray, QByteArray>("Content-Range", "bytes */" + QByteArray::number(size)));
        return refused;
    }
    fakes::FakeReply part = fakes::FakeReply::bytes(file.mid(first, last - first + 1), contentType, 206);
    part.headers.append(std::pair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));
    part.headers.append(std::pair<QByteArray, QByteArray>(
        "Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size)));
    return part;
}
