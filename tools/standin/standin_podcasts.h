#pragma once

#include "testkit/fake_http_server.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Podcast episodes as MP3 files, with range requests: every "/podcast/<programme>/<item>.mp3"
// is one of a few pre-made episodes of a minute or more (made once at build time), chosen by
// the item number; "/podcast/<programme>/short/<item>.mp3" is one of the short ones (a few
// seconds, for listening to the end).
class StandinPodcasts
{
public:
    // episodeDir holds "episode_<i>.mp3" and "short_<i>.mp3".
    explicit StandinPodcasts(const QString &episodeDir);

    bool isReady() const { return !m_episodes.isEmpty(); }

    // The answer for an episode's path, or nothing for any other path.
    std::optional<fakes::FakeReply> answer(const fakes::RecordedRequest &request) const;

    // The bytes a "Range" header asks for, as a 206 reply; 416 for a range outside the file;
    // the whole file (200) without a usable header.
    static fakes::FakeReply ranged(const QByteArray &file, const QByteArray &rangeHeader, const QByteArray &contentType);

private:
    QList<QByteArray> m_episodes;
    QList<QByteArray> m_shortEpisodes;
};
