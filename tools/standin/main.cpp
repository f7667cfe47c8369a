// Stand-in broadcaster servers on loopback, with demo data, for running dod locally.
//
//   standin [--data DIR] [--port NAME=PORT ...] [--write-config FILE] [--live-by-socket]
//           [--server-state N] [--app-data-down] [--probes-down] [--faults FAULT ...]
//           [--update-version X.Y.Z] [--notice-unknown-programme] [--live-data-speed N]
//           [--request-log FILE]
//
// NAME is appData, statistics, advertising, memberService, media, podcast or socket (the
// real-time socket server); a server without a port takes a free one. --live-by-socket makes
// the application information send every live stream over the socket server.
// --server-state N makes the application information answer server state N (1 normal,
// 2 live data blocked, 3 safe mode). --app-data-down leaves the app-data server unreachable
// (its address refuses connections), so the application information cannot be fetched.
// --probes-down makes the configured reachability probes refuse their connections, as when
// the internet is out of reach. --faults (repeatable) makes a path answer slowly, never or
// with broken JSON (PATH=slow, PATH=hang, PATH=broken-json), or not carry a write out
// (PATH=lost) or carry it out late (PATH=late), or the socket server cut its
// data replies mid-frame and close the connection (socket=drop-mid-frame), or the live
// streams answer slowly (media=slow, media=jitter) or in a short window whose loop of
// segments starts over after a discontinuity at each wrap (media=wrap), or break every N
// segments with their time stamps starting again (media=break-N).
// --update-version X.Y.Z offers that version with the installer signed at build time.
// --notice-unknown-programme points channel 1's new notice at a programme that does not exist.
// --live-data-speed N runs the live data's clock N times as fast from the start (a soak's
// song every few seconds); the streams' audio keeps real time.
// Every request (and socket message) is logged to standard output, or with --request-log FILE
// to that file, made anew; what else the stand-in says (its servers, a certification link)
// stays on standard output.
#include "tools/standin/standin_servers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);

    QString dataDir = QStringLiteral(DOD_STANDIN_DATA_DIR);
    QString configPath;
    QHash<QString, quint16> ports;
    bool liveBySocket = false;
    bool unknownNoticeProgramme = false;
    bool appDataDown = false;
    bool probesDown = false;
    std::optional<int> serverState;
    StandinFaults faults;
    std::optional<QString> updateVersion;
    int liveDataSpeed = 1;
    QString requestLog;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--data") && hasValue) {
            dataDir = args.at(++i);
        } else if (arg == QLatin1String("--write-config") && hasValue) {
            configPath = args.at(++i);
        } else if (arg == QLatin1String("--live-by-socket")) {
            liveBySocket = true;
        } else if (arg == QLatin1String("--notice-unknown-programme")) {
            unknownNoticeProgramme = true;
        } else if (arg == QLatin1String("--app-data-down")) {
            appDataDown = true;
        } else if (arg == QLatin1String("--probes-down")) {
            probesDown = true;
        } else if (arg == QLatin1String("--server-state") && hasValue) {
            bool ok = false;
            serverState = args.at(++i).toInt(&ok);
            if (!ok) {
                err << "standin: --server-state takes a whole number" << Qt::endl;
                return 2;
            }
        } else if (arg == QLatin1String("--faults") && hasValue) {
            QString error;
            if (!faults.add(args.at(++i), &error)) {
                err << "standin: " << error << Qt::endl;
                return 2;
            }
        } else if (arg == QLatin1String("--live-data-speed") && hasValue) {
            bool ok = false;
            liveDataSpeed = args.at(++i).toInt(&ok);
            if (!ok || liveDataSpeed < 1) {
                err << "standin: --live-data-speed takes a whole number from 1" << Qt::endl;
                return 2;
            }
        } else if (arg == QLatin1String("--request-log") && hasValue) {
            requestLog = args.at(++i);
        } else if (arg == QLatin1String("--update-version") && hasValue) {
            updateVersion = args.at(++i);
        } else if (arg == QLatin1String("--port") && hasValue) {
            const QStringList parts = args.at(++i).split(QLatin1Char('='));
            bool ok = false;
            const uint port = parts.value(1).toUInt(&ok);
            const QStringList names = StandinServers::serverNames() + QStringList{StandinServers::socketServerName()};
            if (parts.size() != 2 || !ok || port > 65535 || !names.contains(parts.at(0))) {
                err << "standin: --port takes NAME=PORT with NAME one of " << names.join(QLatin1Char(',')) << Qt::endl;
                return 2;
            }
            ports.insert(parts.at(0), static_cast<quint16>(port));
        } else {
            err << "usage: standin [--data DIR] [--port NAME=PORT ...] [--write-config FILE] [--live-by-socket]"
                   " [--server-state N] [--app-data-down] [--probes-down] [--faults FAULT ...] [--notice-unknown-programme]"
                   " [--update-version X.Y.Z] [--live-data-speed N] [--request-log FILE]"
                << Qt::endl;
            return 2;
        }
    }

    StandinServers servers(dataDir, QStringLiteral(DOD_STANDIN_MEDIA_DIR));
    servers.setLiveBySocket(liveBySocket);
    servers.setUnknownNoticeProgramme(unknownNoticeProgramme);
    servers.setServerState(serverState);
    servers.setAppDataDown(appDataDown);
    servers.setProbesDown(probesDown);
    servers.setFaults(faults);
    if (liveDataSpeed > 1) {
        const QDateTime started = QDateTime::currentDateTimeUtc();
        servers.setClock([started, liveDataSpeed] {
            return started.addMSecs(started.msecsTo(QDateTime::currentDateTimeUtc()) * liveDataSpeed);
        });
    }
    if (updateVersion && !servers.update().offer(*updateVersion)) {
        err << "standin: --update-version takes a version like 1.2.3" << Qt::endl;
        return 2;
    }
    QString error;
    if (!requestLog.isEmpty() && !servers.setRequestLog(requestLog, &error)) {
        err << "standin: " << error << Qt::endl;
        return 1;
    }
    if (!servers.start(ports, &error)) {
        err << "standin: " << error << Qt::endl;
        return 1;
    }

    const QByteArray config = QJsonDocument(servers.configJson()).toJson(QJsonDocument::Indented);
    if (!configPath.isEmpty()) {
        QSaveFile file(configPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size() || !file.commit()) {
            err << "standin: cannot write " << configPath << Qt::endl;
            return 1;
        }
    }
    for (const QString &name : StandinServers::serverNames())
        out << "standin: " << name << " on " << servers.origin(name).toString() << (appDataDown && name == QLatin1String("appData") ? " (down)" : "") << Qt::endl;
    out << "standin: " << StandinServers::socketServerName() << " on 127.0.0.1:" << servers.socketServer().port() << Qt::endl;
    if (!requestLog.isEmpty())
        out << "standin: request lines go to " << requestLog << Qt::endl;
    out << "standin: ready" << Qt::endl;
    return app.exec();
}
