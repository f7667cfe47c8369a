#pragma once

#include "testkit/fake_http_server.h"
#include "testkit/fake_socket_server.h"
#include "tools/standin/standin_faults.h"
#include "tools/standin/standin_live_data.h"
#include "tools/standin/standin_live_streams.h"
#include "tools/standin/standin_my.h"
#include "tools/standin/standin_podcasts.h"
#include "tools/standin/standin_state.h"
#include "tools/standin/standin_update.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The broadcaster's servers, stood in on loopback with demo data. Each server answers a
// path from the file "<data>/<server>/<path>.json" (or the file itself for media), unless
// a route written in code or the run's memory (StandinState: what the application wrote,
// and the lists that show it) answers it first. A reply that depends on a query parameter is
// the file "<path>.<key><value>.json" (say "InfoCache_Poll.asp.ch1.json"); the first
// parameter with such a file wins. In JSON replies "{{<server>}}" becomes that server's
// origin and "{{today}}" the date in Korea as yyyyMMdd.
//
// The live streams (on-air song, poll, chat, programme now) change with the time; the HTTP
// information caches and the socket server (on loopback, at the port written to the
// configuration) serve them from one source, StandinLiveData.
//
// The media server also serves the live HLS streams of every mount in
// "<data>/settings/liveStreams.json"; the podcast server (a port of its own, as the live
// streams' address must not share its start with a podcast's) serves the episodes. Both
// come from the pre-made files in mediaDir, as do the pictures the data names (the media
// server's /pictures/, /img/ and /ad/ pictures, the app-data server's /upload/ ones).
class StandinServers
{
public:
    static const QStringList &serverNames();  // appData, statistics, advertising, memberService, media, podcast
    static const QString &socketServerName(); // "socket", for the port option

    // The routes written in code for one server's paths.
    class Routes
    {
    public:
        void route(const QString &path, fakes::FakeHandler handler) { m_handlers.insert(path, std::move(handler)); }
        void route(const QString &path, const fakes::FakeReply &reply)
        {
            route(path, [reply](const fakes::RecordedRequest &) { return reply; });
        }
        const fakes::FakeHandler *find(const QString &path) const
        {
            const auto it = m_handlers.constFind(path);
            return it == m_handlers.constEnd() ? nullptr : &*it;
        }

    private:
        QHash<QString, fakes::FakeHandler> m_handlers;
    };

    StandinServers(QString dataDir, const QString &mediaDir);

    // ports: server name (or "socket") -> port; a missing name picks a free port.
    bool start(const QHash<QString, quint16> &ports, QString *error);

    // The application information then tells the application to take every live stream
    // from the socket server instead of polling it over HTTP.
    void setLiveBySocket(bool bySocket) { m_liveBySocket = bySocket; }
    // The application information answers this server state (1 normal, 2 socket blocked,
    // 3 safe mode) in place of the data file's.
    void setServerState(std::optional<int> state) { m_serverState = state; }
    // The app-data server does not listen: its address refuses every connection. Set
    // before start().
    void setAppDataDown(bool down) { m_appDataDown = down; }
    // The configured reachability probes go to a loopback port nobody listens on, so every
    // probe is refused (any HTTP answer at all would count as reachable).
    void setProbesDown(bool down) { m_probesDown = down; }
    // Faults of chosen paths and of the socket server (see StandinFaults). Set before start().
    void setFaults(const StandinFaults &faults) { m_faults = faults; }
    // Channel 1's new notice names a programme the stand-in does not know.
    void setUnknownNoticeProgramme(bool on) { m_unknownNoticeProgramme = on; }
    // The update server offers this newer version and its signed installer.
    StandinUpdate &update() { return m_update; }
    // The clock of the live data and of the dates written (UTC); the machine's by default.
    void setClock(std::function<QDateTime()> utcNow) { m_now = std::move(utcNow); }
    // Writes the line of each request served (and each socket message) to the file at path,
    // made anew, instead of standard output; false with error when it cannot be written. Set
    // before start().
    bool setRequestLog(const QString &path, QString *error);

    // What a server answers a request, faults included.
    fakes::FakeReply answer(const QString &serverName, const fakes::RecordedRequest &request);

    fakes::FakeHttpServer &server(const QString &name) { return *m_servers.value(name); }
    // The address the application is given for a server (a refusing one when it is down).
    QUrl origin(const QString &name) const;
    fakes::FakeSocketServer &socketServer() { return m_socket; }
    QJsonObject configJson() const;

private:
    fakes::FakeReply plainAnswer(const QString &serverName, const fakes::RecordedRequest &request);
    Routes &routes(const QString &serverName) { return m_routes[serverName]; }
    fakes::FakeReply answerFromData(const QString &serverName, const fakes::RecordedRequest &request) const;
    // A picture drawn at build time into the media folder (see tools/standin/pictures.json).
    fakes::FakeReply answerFromMedia(const fakes::RecordedRequest &request) const;
    // The reply text with the placeholders filled in.
    QByteArray expand(QByteArray json) const;
    fakes::FakeReply jsonReply(QByteArray json) const;
    void installRoutes();
    void installAppInfoRoute();
    void installLiveRoutes();
    void installMemberServiceRoutes();

    QDir m_data;
    QDir m_media;
    // The demo member, its password and the lookup key: "<data>/settings/memberService.json",
    // outside every served folder.
    QJsonObject m_memberSettings;
    QHash<QString, std::shared_ptr<fakes::FakeHttpServer>> m_servers;
    QHash<QString, Routes> m_routes;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
    StandinLiveData m_live;
    std::unique_ptr<StandinState> m_state;
    std::unique_ptr<StandinMy> m_my;
    StandinFaults m_faults;
    fakes::FakeSocketServer m_socket;
    bool m_liveBySocket = false;
    bool m_unknownNoticeProgramme = false;
    std::optional<int> m_serverState;
    bool m_appDataDown = false;
    bool m_probesDown = false;
    QUrl m_refusingOrigin;               // a loopback port nobody listens on, chosen at start
    std::shared_ptr<QFile> m_requestLog; // none: request lines go to standard output
    std::unique_ptr<StandinLiveStreams> m_liveStreams;
    std::unique_ptr<StandinPodcasts> m_podcasts;
    StandinUpdate m_update;
};
