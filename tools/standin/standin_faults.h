#pragma once

#include "testkit/fake_http_server.h"

#include <QHash>
#include <QSet>
#include <QString>

// Faults asked for on the command line, so that a run can show the application surviving
// them: a chosen HTTP path answers only after the application's 5 s wait, never, or with
// JSON cut in the middle; the socket server cuts its data replies in the middle of the frame
// and closes the connection; the live streams answer late, always or by chance.
//
//   PATH=slow | PATH=hang | PATH=broken-json   (PATH as requested, e.g. /50/01/InfoCache_Chat.asp,
//                                               on whichever server it is asked of)
//   PATH=untitled   the records of the path's lists lose their "title" (an unreadable photo list)
//   PATH=drop       the request is not carried out and its connection closes without an answer
//                   (a write that never reached the server's data)
//   socket=drop-mid-frame
//   media=slow      every playlist and segment of a live stream after kMediaSlowMs
//   media=jitter    each of them after a delay drawn from 0 to kMediaJitterMs
//   media=wrap      the live playlists hold six segments, and the loop of segments starts
//                   over with its own time stamps after a discontinuity each time it wraps
//                   (the sequence still follows the clock, and no playlist ends)
class StandinFaults
{
public:
    enum class HttpFault {
        slow,
        hang,
        brokenJson,
        untitled
    };
    static constexpr int kSlowMs = 8000;
    static constexpr int kMediaSlowMs = 400;
    static constexpr int kMediaJitterMs = 1200;

    // Adds one fault; false (with the reason) for a text of another form.
    bool add(const QString &fault, QString *error);
    static QString usage();

    // The reply to send for a path in place of its plain answer.
    fakes::FakeReply apply(const QString &path, fakes::FakeReply reply) const;
    // Whether a request of path is to be dropped: neither carried out nor answered.
    bool drops(const QString &path) const { return m_dropped.contains(path); }
    bool dropsSocketMidFrame() const { return m_socketDropsMidFrame; }
    bool wrapsLiveStreams() const { return m_mediaWrap; }

private:
    // PATH=drop, apart from the faults that change an answer: the request never reaches the
    // stand-in's data.
    bool addDrop(const QString &target, const QString &mode);

    QHash<QString, HttpFault> m_http;
    QSet<QString> m_dropped;
    bool m_socketDropsMidFrame = false;
    bool m_mediaSlow = false;
    bool m_mediaJitter = false;
    bool m_mediaWrap = false;
};
