/*
 * Turns command-line fault texts into a table of faults by path and a few switches for the socket
 * and media servers, then consults them per request. carried() settles whether and when a request
 * takes effect, while apply() settles only what the client gets back. A caller needs both: a late
 * request is left unanswered by apply(), and its effect is the caller's to run after lateMs(path).
 */
#include "tools/standin/standin_faults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>

bool StandinFaults::add(const QString &fault, QString *error)
{
    // Splitting at the last equals sign lets a path contain one itself: "/a=b=slow" gives the
    // target "/a=b" and the mode "slow". Without any sign eq is -1, which the eq <= 0 check turns
    // away together with an empty target.
    const qsizetype eq = fault.lastIndexOf(QLatin1Char('='));
    const QString target = fault.left(eq);
    const QString mode = fault.mid(eq + 1);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("--faults %1: %2; %3").arg(fault, why, usage());
        return false;
    };
    if (eq <= 0)
        return fail(QStringLiteral("no fault named"));
    if (target == QLatin1String("socket")) {
        if (mode != QLatin1String("drop-mid-frame"))
            return fail(QStringLiteral("the socket server knows only drop-mid-frame"));
        m_socketDropsMidFrame = true;
        return true;
    }
    if (target == QLatin1String("media")) {
        // Slow and jitter are separate switches, so giving both adds their delays up.
        if (mode == QLatin1String("slow"))
            m_mediaSlow = true;
        else if (mode == QLatin1String("jitter"))
            m_mediaJitter = true;
        else if (mode == QLatin1String("wrap"))
            m_mediaWrap = true;
        else if (mode.startsWith(QLatin1String("break-"))) {
            bool number = false;
            const int every = mode.mid(6).toInt(&number);
            // Zero has to be refused here because liveStreamBreakEvery() uses it to mean that the
            // streams do not break.
            if (!number || every < 1 || every > kLongestBreakRun)
                return fail(QStringLiteral("break-N takes a number of segments from 1 to %1").arg(kLongestBreakRun));
            m_mediaBreakEvery = every;
        } else
            return fail(QStringLiteral("the live streams may be slow, jitter, wrap or break-N"));
        return true;
    }
    if (!target.startsWith(QLatin1Char('/')))
        return fail(QStringLiteral("a path starts with /"));
    // The table holds one fault per path, so a later fault for the same path replaces the earlier
    // one.
    if (mode == QLatin1String("slow"))
        m_http.insert(target, HttpFault::slow);
    else if (mode == QLatin1String("hang"))
        m_http.insert(target, HttpFault::hang);
    else if (mode == QLatin1String("broken-json"))
        m_http.insert(target, HttpFault::brokenJson);
    else if (mode == QLatin1String("untitled"))
        m_http.insert(target, HttpFault::untitled);
    else if (mode == QLatin1String("lost"))
        m_http.insert(target, HttpFault::lost);
    else if (mode == QLatin1String("late"))
        m_http.insert(target, HttpFault::late);
    else if (mode.startsWith(QLatin1String("late:"))) {
        bool number = false;
        const int ms = mode.mid(5).toInt(&number);
        if (!number || ms < 0)
            return fail(QStringLiteral("late: takes a number of milliseconds"));
        m_http.insert(target, HttpFault::late);
        m_lateFor.insert(target, ms);
    } else
        return fail(QStringLiteral("a path may be slow, hang, broken-json, untitled, lost, late or late:MS"));
    return true;
}

QString StandinFaults::usage()
{
    return QStringLiteral("use PATH=slow|hang|broken-json|untitled|lost|late|late:MS, socket=drop-mid-frame or media=slow|jitter|wrap|break-N");
}

StandinFaults::Carried StandinFaults::carried(const QString &path) const
{
    const auto it = m_http.constFind(path);
    if (it != m_http.constEnd() && *it == HttpFault::lost)
        return Carried::never;
    if (it != m_http.constEnd() && *it == HttpFault::late)
        return Carried::late;
    // Slow, hang, broken-json and untitled spoil only the answer; the request itself still takes
    // effect at once.
    return Carried::now;
}

fakes::FakeReply StandinFaults::apply(const QString &path, fakes::FakeReply reply) const
{
    if ((m_mediaSlow || m_mediaJitter) && path.contains(QLatin1String(".stream/"))) {
        // A fixed seed: two runs see the same delays.
        static QRandomGenerator random(29);
        // A longer delay already in the reply is kept, and jitter comes on top: with both switches
        // on, a plain reply waits 400 to 1600 ms. bounded() excludes its upper limit, hence the +
        // 1.
        reply.delayMs = std::max(reply.delayMs, m_mediaSlow ? kMediaSlowMs : 0)
                        + (m_mediaJitter ? static_cast<int>(random.bounded(kMediaJitterMs + 1)) : 0);
        return reply;
    }
    // The path has to match the fault's text exactly; there is no prefix matching.
    const auto it = m_http.constFind(path);
    if (it == m_http.constEnd())
        return reply;
    switch (*it) {
    case HttpFault::slow:
        reply.delayMs = kSlowMs;
        return reply;
    case HttpFault::hang:
    case HttpFault::late:
        return fakes::FakeReply::never();
    case HttpFault::lost:
        return fakes::FakeReply::closeWithoutAnswer();
    case HttpFault::brokenJson: {
        // The first half of the answer: no JSON document ends before its last character.
        const QByteArray whole = reply.body.trimmed();
        const QByteArray cut = whole.left(whole.size() / 2);
        // A body of one character or none has an empty first half, so a lone brace stands in to
        // keep the answer unparsable.
        return fakes::FakeReply::json(cut.isEmpty() ? QByteArray("{") : cut, reply.status);
    }
    case HttpFault::untitled: {
        // The records of the answer's lists without their "title".
        QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        for (auto list = body.begin(); list != body.end(); ++list) {
            if (!list->isArray())
                continue;
            // Qt's JSON accessors return copies, so each changed record has to be put back into
            // the array, and the array back into the body.
            QJsonArray records = list->toArray();
            for (qsizetype i = 0; i < records.size(); ++i) {
                QJsonObject record = records.at(i).toObject();
                record.remove(QStringLiteral("title"));
                records.replace(i, record);
            }
            *list = records;
        }
        return fakes::FakeReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact), reply.status);
    }
    }
    return reply;
}
