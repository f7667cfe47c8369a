#pragma once

#include "testkit/fake_http_server.h"

#include <QHash>
#include <QString>

// Faults asked for on the command line, so that a run can show the application surviving
// them: a chosen HTTP path answers only after the application's 5 s wait, never, or with
// JSON cut in the middle; a write is lost or carried out late; the socket server cuts its data
// replies in the middle of the frame and closes the connection; the live streams answer late,
// always or by chance.
//
//   PATH=slow | PATH=hang | PATH=broken-json   (PATH as requested, e.g. /50/01/InfoCache_Chat.asp,
//                                               on whichever server it is asked of)
//   PATH=lost       the request is not carried out: the connection closes unanswered
//   PATH=late       the request is carried out kLateMs after it came, past the application's
//                   5 s wait, and never answered
//   PATH=late:MS    the same, MS milliseconds after it came (past a read-back's second look,
//                   say: a write committed after the application told it as failed)
//   PATH=untitled   the records of the path's lists lose their "title" (an unreadable photo list)
//   socket=drop-mid-frame
//   media=slow      every playlist and segment of a live stream after kMediaSlowMs
//   media=jitter    each of them after a delay drawn from 0 to kMediaJitterMs
//   media=wrap      the live playlists hold six segments, and the loop of segments starts
//                   over with its own time stamps after a discontinuity each time it wraps
//                   (the sequence still follows the clock, and no playlist ends)
//   media=break-N   the live streams break every N segments (of 2 s): a discontinuity, and
//                   the time stamps start again after it; the playlists keep their length
class StandinFaults
{
public:
    enum class HttpFault {
        slow,
        hang,
        brokenJson,
        untitled,
        lost,
        late
    };
    // When a request of the path is carried out.
    enum class Carried {
        now,
        never,
        late
    };
    static constexpr int kSlowMs = 8000;
    static constexpr int kLateMs = 6000;
    static constexpr int kMediaSlowMs = 400;
    static constexpr int kMediaJitterMs = 1200;
    // The longest run between breaks: the time-shift window's 4,500 segments.
    static constexpr int kLongestBreakRun = 4500;

    // Adds one fault; false (with the reason) for a text of another form.
    bool add(const QString &fault, QString *error);
    static QString usage();

    // When a request of path is carried out; a later one (late, lateMs after it came) is the
    // caller's to run.
    Carried carried(const QString &path) const;
    int lateMs() const { return m_lateMs; }
    // The wait of a late request of path: its own (late:MS), or lateMs().
    int lateMs(const QString &path) const { return m_lateFor.value(path, m_lateMs); }
    // A shorter wait for a test run in process.
    void setLateMs(int ms) { m_lateMs = ms; }
    // The reply to send for a path in place of its plain answer (the answer of a request not
    // carried out now is not used).
    fakes::FakeReply apply(const QString &path, fakes::FakeReply reply) const;
    bool dropsSocketMidFrame() const { return m_socketDropsMidFrame; }
    bool wrapsLiveStreams() const { return m_mediaWrap; }
    // The segments between two breaks of the live streams; 0 when they do not break.
    int liveStreamBreakEvery() const { return m_mediaBreakEvery; }

private:
    QHash<QString, HttpFault> m_http;
    QHash<QString, int> m_lateFor;
    int m_lateMs = kLateMs;
    bool m_socketDropsMidFrame = false;
    bool m_mediaSlow = false;
    bool m_mediaJitter = false;
    bool m_mediaWrap = false;
    int m_mediaBreakEvery = 0;
};
