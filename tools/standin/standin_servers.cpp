/*
 * Runs one HTTP server per name and a socket server over the same data folder and clock. An HTTP
 * request enters through the fallback set in start(), passes answer(), which applies the faults,
 * and then plainAnswer(), which tries routes, member state, updates, media and at last the data
 * files. JSON replies go through expand(), which fills in server origins when the reply is made,
 * because the ports are settled only by start(). The request log and the options that start()
 * reads must be set before it is called.
 */
#include "tools/standin/standin_servers.h"

#include "tools/standin/standin_member_service.h"
#include "tools/standin/standin_programhome.h"
#include "tools/standin/standin_schedule.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

// Query keys and values that may become part of a data file's name.
bool isFileNamePart(const QString &text)
{
    // Dots and slashes are left out, so a query value can neither leave the folder nor change the
    // file's ending. A longer or different value is not an error: the lookup just goes on without
    // it.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    return safe.match(text).hasMatch();
}

// The folders whose pictures are drawn at build time into the media folder: the media
// server's programme, podcast and advertising pictures, and the app-data server's programme
// thumbnails, event pictures and board photos. A picture of these folders that was not drawn
// answers 404, as a missing picture of the real servers does.
bool isDrawnPicturePath(const QString &serverName, const QString &path)
{
    static const QStringList mediaFolders{QStringLiteral("/pictures/"), QStringLiteral("/img/")};
    static const QStringList appDataFolders{QStringLiteral("/upload/img_new/"), QStringLiteral("/upload/img_cs_event/"),
                                            QStringLiteral("/upload/img_photo/")};
    // Only pictures directly in the folder count: "/ad/a.png" does, "/ad/x/a.png" does not.
    static const QRegularExpression adPicture(QStringLiteral("^/ad/[^/]+\\.(png|jpg)$"));
    const bool isMedia = serverName == QLatin1String("media");
    // Every server other than media gets the app-data folders here, so the caller has to check the
    // server name first.
    const QStringList &folders = isMedia ? mediaFolders : appDataFolders;
    if (isMedia && adPicture.match(path).hasMatch())
        return true;
    return std::any_of(folders.cbegin(), folders.cend(), [&path](const QString &folder) { return path.startsWith(folder); });
}

// A file that cannot be opened gives empty bytes. Callers that parse the result then get an empty
// JSON object and need no check of their own.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One line of the request log: to the log file when there is one, else to standard output.
// Each line is written out at once, so that whoever reads it sees a request as it is served.
void logRequest(QFile *log, const QString &line)
{
    if (!log) {
        QTextStream(stdout) << line << Qt::endl;
        return;
    }
    log->write(line.toUtf8() + '\n');
    log->flush();
}

} // namespace

// Kept out of serverNames(), because each name in that list gets an HTTP server. It is the key for
// the socket server's port in start().
const QString &StandinServers::socketServerName()
{
    static const QString name = QStringLiteral("socket");
    return name;
}

// Each name serves as the key of its port, as a folder below the data folder and as a placeholder
// in expand(), so renaming one means changing the data files as well.
const QStringList &StandinServers::serverNames()
{
    static const QStringList names{QStringLiteral("appData"), QStringLiteral("statistics"), QStringLiteral("advertising"),
                                   QStringLiteral("memberService"), QStringLiteral("media"),
                                   QStringLiteral("podcast")};
    return names;
}

// m_live is built from m_data, so m_data has to stay declared before it in the class: members are
// initialised in the order of their declaration, not of this list.
StandinServers::StandinServers(QString dataDir, const QString &mediaDir)
    : m_data(std::move(dataDir))
    , m_media(mediaDir)
    , m_live(m_data)
{
    // The servers exist from here on but do not listen before start().
    for (const QString &name : serverNames())
        m_servers.insert(name, std::make_shared<fakes::FakeHttpServer>());
    // Read before the state and the liked podcasts are made, since both take the demo member from
    // it. Without the file the settings are empty and the demo member's number is 0.
    QFile settings(m_data.filePath(QStringLiteral("settings/memberService.json")));
    if (settings.open(QIODevice::ReadOnly))
        m_memberSettings = QJsonDocument::fromJson(settings.readAll()).object();
    m_state = std::make_unique<StandinState>(m_data, m_live, m_memberSettings.value(QStringLiteral("demoMember")).toObject());
    m_my = std::make_unique<StandinMy>(m_data, m_memberSettings.value(QStringLiteral("demoMember")).toObject().value(QStringLiteral("userNo")).toInt());

    QHash<QString, int> mounts;
    const QJsonObject live = QJsonDocument::fromJson(readFile(m_data.filePath(QStringLiteral("settings/liveStreams.json")))).object();
    const QJsonObject mountTable = live.value(QStringLiteral("mounts")).toObject();
    for (auto it = mountTable.constBegin(); it != mountTable.constEnd(); ++it)
        mounts.insert(it.key(), it.value().toInt());
    m_liveStreams = std::make_unique<StandinLiveStreams>(mounts, QDir(mediaDir).filePath(QStringLiteral("live")));
    m_podcasts = std::make_unique<StandinPodcasts>(QDir(mediaDir).filePath(QStringLiteral("podcast")));
    // Only a warning: the servers that work from the data files are still useful without media.
    if (!m_liveStreams->isReady() || !m_podcasts->isReady())
        QTextStream(stderr) << "standin: the media files are missing under " << mediaDir << "; live streams and podcasts answer 503"
                            << Qt::endl;
}

bool StandinServers::setRequestLog(const QString &path, QString *error)
{
    // An earlier log at this path is emptied. The member is replaced only after the file has
    // opened, so a failed call keeps the log set before. The handlers made in start() copy the
    // pointer, so a log set later does not reach them.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot write the request log %1: %2").arg(path, file->errorString());
        return false;
    }
    m_requestLog = std::move(file);
    return true;
}

// Returns false at the first server that cannot listen, with the reason in error when it is given;
// servers bound before that one are not closed here. A server without an entry in ports is asked
// to listen on 0.
bool StandinServers::start(const QHash<QString, quint16> &ports, QString *error)
{
    const QString appData = QStringLiteral("appData");
    // When the app-data server is down and has a port of its own, that port is the refusing one,
    // since nothing is started on it here. Otherwise closedPort() supplies one, which configJson()
    // may also use for the probes.
    const quint16 refusingPort = m_appDataDown && ports.value(appData, 0) != 0 ? ports.value(appData)
                                                                               : fakes::FakeHttpServer::closedPort();
    m_refusingOrigin = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(refusingPort));
    for (const QString &name : serverNames()) {
        if (name == appData && m_appDataDown)
            continue;
        auto &srv = *m_servers.value(name);
        if (!srv.listen(ports.value(name, 0))) {
            if (error)
                *error = QStringLiteral("cannot listen for %1 on port %2").arg(name).arg(ports.value(name, 0));
            return false;
        }
        // name is copied into the handlers, because the loop's reference does not outlive the
        // loop. this is captured too, so this object must outlive the serving of requests.
        srv.setFallback([this, name](const fakes::RecordedRequest &request) { return answer(name, request); });
        // The handler shares ownership of the log file, which therefore stays open as long as the
        // connection does. Without a log the pointer is null and the lines go to standard output.
        QObject::connect(&srv, &fakes::FakeHttpServer::requestReceived, [name, log = m_requestLog](const fakes::RecordedRequest &request) {
            // The lookup key stays out of the request log like everywhere else.
            static const QRegularExpression key(QStringLiteral("\\bserviceKey=[^&]*"));
            // The pattern stops at the next parameter: "serviceKey=abc&ip=1" is logged as
            // "serviceKey=****&ip=1".
            logRequest(log.get(), QStringLiteral("[standin ") + name + QStringLiteral("] ") + request.method + QLatin1Char(' ')
                                      + QString::fromUtf8(request.target).replace(key, QStringLiteral("serviceKey=****")));
        });
    }
    if (!m_socket.listen(ports.value(socketServerName(), 0))) {
        if (error)
            *error = QStringLiteral("cannot listen for the socket server on port %1").arg(ports.value(socketServerName(), 0));
        return false;
    }
    // These faults are read once, here, unlike the HTTP faults, which answer() asks for at each
    // request.
    m_liveStreams->setWrapping(m_faults.wrapsLiveStreams());
    m_liveStreams->setBreakEvery(m_faults.liveStreamBreakEvery());
    if (m_faults.dropsSocketMidFrame()) {
        fakes::FakeSocketServer::ReplyScript cut;
        cut.action = fakes::FakeSocketServer::ReplyScript::Action::CloseMidReply;
        m_socket.setDataScript(cut);
    }
    // No value means that there is no stream for this code and channel. A stream without content
    // still gives its time code, with an empty payload.
    m_socket.setProvider([this](quint8 statusCode, int, int channel) -> std::optional<fakes::SocketStreamData> {
        const auto stream = m_live.byStatusCode(statusCode, channel, m_now());
        if (!stream)
            return std::nullopt;
        fakes::SocketStreamData data{stream->timeCode, {}};
        // The app-data route for the notice applies the same change, so the notice names the same
        // programme over the socket and over HTTP.
        const QJsonObject shown = statusCode == 0xFB ? standin_programhome::newNotice(stream->data, channel, m_unknownNoticeProgramme)
                                                     : stream->data;
        // An empty object would be written as "{}", which is a payload of two bytes, so it is left
        // out.
        if (!shown.isEmpty())
            data.payload = expand(QJsonDocument(shown).toJson(QJsonDocument::Compact));
        return data;
    });
    QObject::connect(&m_socket, &fakes::FakeSocketServer::messageReceived, [log = m_requestLog](const QByteArray &message) {
        logRequest(log.get(), QStringLiteral("[standin socket] ") + QString::fromLatin1(message.toHex(' ')));
    });
    installRoutes();
    return true;
}

// Decides whether and when a request takes effect, apart from what the client sees. With "now" the
// real answer is made and the fault may change it; with "never" nothing is carried out; with
// "late" the client gets the fault's reply first and the work follows. In the last two cases the
// fault starts from an empty reply.
fakes::FakeReply StandinServers::answer(const QString &serverName, const fakes::RecordedRequest &request)
{
    switch (m_faults.carried(request.path)) {
    case StandinFaults::Carried::now: return m_faults.apply(request.path, plainAnswer(serverName, request));
    case StandinFaults::Carried::never: break;
    case StandinFaults::Carried::late:
        // Runs only for its effect on the state; the reply is dropped. The server is the timer's
        // context, so the call is cancelled if the server is destroyed first. The request is
        // copied because it is used after this method has returned.
        QTimer::singleShot(m_faults.lateMs(request.path), m_servers.value(serverName).get(),
                           [this, serverName, request] { plainAnswer(serverName, request); });
        break;
    }
    return m_faults.apply(request.path, {});
}

// The first step that knows the path wins, so the order matters: a route hides the data file of
// the same path, which lets a handler read that file and answer with a changed version.
fakes::FakeReply StandinServers::plainAnswer(const QString &serverName, const fakes::RecordedRequest &request)
{
    if (const fakes::FakeHandler *handler = routes(serverName).find(request.path))
        return (*handler)(request);
    // No value means that the state does not handle this request. The liked podcasts are added
    // before the object becomes text, while it can still be changed.
    if (std::optional<QJsonObject> state = m_state->answer(serverName, request, m_now())) {
        m_my->decorate(serverName, request, *state);
        return jsonReply(QJsonDocument(*state).toJson(QJsonDocument::Compact));
    }
    // Without update information the request goes on to the data files.
    if (serverName == QLatin1String("appData") && request.path == StandinUpdate::kInformationPath) {
        if (auto reply = m_update.information())
            return *reply;
    }
    // A media path that is no download, stream or drawn picture falls through to the data files
    // below.
    if (serverName == QLatin1String("media")) {
        if (auto reply = m_update.download(request))
            return *reply;
        if (auto reply = m_liveStreams->answer(request, QDateTime::currentMSecsSinceEpoch()))
            return *reply;
        if (isDrawnPicturePath(serverName, request.path))
            return answerFromMedia(request);
    } else if (serverName == QLatin1String("appData") && isDrawnPicturePath(serverName, request.path)) {
        return answerFromMedia(request);
    } else if (serverName == QLatin1String("podcast")) {
        // The podcast server ends here with a 404 and never looks in the data folder.
        return m_podcasts->answer(request).value_or(fakes::FakeReply::text("not found", 404));
    }
    return answerFromData(serverName, request);
}

// Looks for a JSON file per query parameter, then the plain JSON file, then the file itself. For
// "X.asp?ch=1&userNo=5" it tries X.asp.ch1.json, X.asp.userNo5.json and X.asp.json. Parameters are
// not combined: the first in the query that has a file decides.
fakes::FakeReply StandinServers::answerFromData(const QString &serverName, const fakes::RecordedRequest &request) const
{
    // Paths stay inside the data folder: no "..", no absolute escapes.
    const QString relative = request.path.mid(1);
    // The root path is empty without its slash and would name the server's folder itself. A
    // backslash is refused because it separates folders on Windows.
    if (relative.isEmpty() || relative.contains(QLatin1String("..")) || relative.contains(QLatin1Char('\\')))
        return fakes::FakeReply::text("not found", 404);
    const QString base = m_data.filePath(serverName + QLatin1Char('/') + relative);

    QStringList candidates;
    for (const auto &[key, value] : request.query) {
        if (isFileNamePart(key) && isFileNamePart(value))
            candidates.append(base + QLatin1Char('.') + key + value + QStringLiteral(".json"));
    }
    candidates.append(base + QStringLiteral(".json"));
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return jsonReply(readFile(candidate));
    }

    // A file found under its own name is sent byte for byte; placeholders are filled in only in
    // the JSON files above.
    QFile file(base);
    if (QFileInfo(base).isFile() && file.open(QIODevice::ReadOnly)) {
        // Players read a video or sound file in parts.
        const QString mime = QMimeDatabase().mimeTypeForFile(base).name();
        return StandinPodcasts::ranged(file.readAll(), request.header("Range"), mime.toUtf8());
    }
    return fakes::FakeReply::text("not found", 404);
}

fakes::FakeReply StandinServers::answerFromMedia(const fakes::RecordedRequest &request) const
{
    const QString relative = request.path.mid(1);
    if (relative.contains(QLatin1String("..")) || relative.contains(QLatin1Char('\\')))
        return fakes::FakeReply::text("not found", 404);
    QFile file(m_media.filePath(relative));
    // isFile() turns away folders, so "/img/" alone answers 404.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return fakes::FakeReply::text("not found", 404);
    return fakes::FakeReply::bytes(file.readAll(), QMimeDatabase().mimeTypeForFile(file.fileName()).name().toUtf8());
}

// name must be one of serverNames(): for any other there is no server to ask. An app-data server
// that is down gives the refusing address, so clients and expanded links meet a refused
// connection.
QUrl StandinServers::origin(const QString &name) const
{
    if (name == QLatin1String("appData") && m_appDataDown)
        return m_refusingOrigin;
    return m_servers.value(name)->origin();
}

// Call this after start(), which sets the refusing origin and binds the ports that the addresses
// contain.
QJsonObject StandinServers::configJson() const
{
    const auto origin = [this](const QString &name) { return this->origin(name).toString(); };
    // Normally the probe reaches the "/probe" route of the media server; with the probes down it
    // goes to the refusing port instead.
    const QString probe = (m_probesDown ? m_refusingOrigin.toString() : origin(QStringLiteral("media"))) + QStringLiteral("/probe");
    return QJsonObject{
        {QStringLiteral("servers"),
         QJsonObject{
             {QStringLiteral("appData"), origin(QStringLiteral("appData"))},
             {QStringLiteral("statistics"), origin(QStringLiteral("statistics"))},
             {QStringLiteral("advertising"), origin(QStringLiteral("advertising"))},
             {QStringLiteral("memberService"), origin(QStringLiteral("memberService"))},
         }},
        {QStringLiteral("podcastImageHost"), origin(QStringLiteral("media"))},
        {QStringLiteral("streamHost"), origin(QStringLiteral("media"))},
        {QStringLiteral("socketPort"), m_socket.port()},
        {QStringLiteral("updateServer"), origin(QStringLiteral("media"))},
        {QStringLiteral("codeSigning"), m_update.codeSigningConfig()},
        {QStringLiteral("podcastHost"),
         QJsonObject{{QStringLiteral("marker"), QStringLiteral("podhost")},
                     {QStringLiteral("listenerPage"), origin(QStringLiteral("media")) + QStringLiteral("/podhost/listener")}}},
        {QStringLiteral("probeAddresses"), QJsonArray{probe}},
        {QStringLiteral("ipLookup"),
         QJsonObject{
             {QStringLiteral("url"), origin(QStringLiteral("memberService")) + QStringLiteral("/B551505/whois/ipas_country_code")},
             {QStringLiteral("serviceKey"), m_memberSettings.value(QStringLiteral("ipLookupServiceKey")).toString()},
         }},
        {QStringLiteral("helpDeskEmail"), QStringLiteral("help@standin.test")},
    };
}

// Works on the bytes of the text: "{{media}}/img/a.png" becomes the media server's origin followed
// by "/img/a.png". A name not listed in serverNames() stays as it is. The date is the Korean one
// at the time of the reply, so it moves on at midnight there during a run.
QByteArray StandinServers::expand(QByteArray json) const
{
    for (const QString &name : serverNames())
        json.replace("{{" + name.toUtf8() + "}}", origin(name).toString().toUtf8());
    json.replace("{{today}}", StandinLiveData::koreaTime(m_now()).date().toString(QStringLiteral("yyyyMMdd")).toUtf8());
    return json;
}

fakes::FakeReply StandinServers::jsonReply(QByteArray json) const
{
    return fakes::FakeReply::json(expand(std::move(json)));
}

void StandinServers::installRoutes()
{
    // Replies that depend on the request beyond a data file per parameter; everything else
    // comes from the data files.
    routes(QStringLiteral("media")).route(QStringLiteral("/probe"), fakes::FakeReply::text("ok"));

    // Every date has the channel's one day schedule; the programme on air and a single
    // programme are taken from it.
    const auto channelOf = [](const fakes::RecordedRequest &request) { return request.queryValue(QStringLiteral("ch")).toInt(); };
    // Goes through jsonReply(), so placeholders in schedule entries are filled in as they are for
    // data files.
    const auto programList = [this](const QJsonArray &list) {
        return jsonReply(QJsonDocument(QJsonObject{{QStringLiteral("ProgramList"), list}}).toJson());
    };
    Routes &appData = routes(QStringLiteral("appData"));
    appData.route(QStringLiteral("/50/01/GetInfo_Program_Date.asp"), [this, channelOf, programList](const fakes::RecordedRequest &request) {
        // A missing or malformed fetchDate gives an invalid date, for which dayOf() returns the
        // plain schedule.
        const QDate date = QDate::fromString(request.queryValue(QStringLiteral("fetchDate")), QStringLiteral("yyyy-MM-dd"));
        const QDate today = StandinLiveData::koreaTime(m_now()).date();
        return programList(standin_schedule::dayOf(m_live.daySchedule(channelOf(request)), channelOf(request), date, today));
    });
    appData.route(QStringLiteral("/50/01/GetInfo_Program_Item.asp"), [this](const fakes::RecordedRequest &request) {
        const int pid = request.queryValue(QStringLiteral("progID")).toInt();
        // If several channels have the programme, the lowest channel's entry is returned. A number
        // found in none of the three gives an empty object, not a 404.
        for (int ch = 0; ch < 3; ++ch) {
            for (const QJsonValue &program : m_live.daySchedule(ch)) {
                if (program.toObject().value(QStringLiteral("PID")).toInt() == pid)
                    return jsonReply(QJsonDocument(program.toObject()).toJson());
            }
        }
        return jsonReply("{}");
    });

    installLiveRoutes();
    installAppInfoRoute();
    installMemberServiceRoutes();
}

void StandinServers::installLiveRoutes()
{
    Routes &appData = routes(QStringLiteral("appData"));
    const auto channelOf = [](const fakes::RecordedRequest &request) {
        // Out-of-range channels are moved to the nearest one: 7 reads as 2, and -1 or a missing
        // value as 0. The schedule route in installRoutes() passes its channel on unclamped.
        return std::clamp(request.queryValue(QStringLiteral("ch")).toInt(), 0, 2);
    };
    using Reader = StandinLiveData::Stream (StandinLiveData::*)(int, const QDateTime &) const;
    // Pairs each path with the method that reads its stream; both poll paths share one reader. A
    // further stream with the same signature needs only a line here.
    const std::pair<const char *, Reader> streams[] = {
        {"/50/01/InfoCache_OnAirSong.asp", &StandinLiveData::onAirSong},
        {"/50/01/InfoCache_Poll.asp", &StandinLiveData::poll},
        {"/50/04/InfoCache_Poll_Count.asp", &StandinLiveData::poll},
        {"/50/01/InfoCache_ProgNow.asp", &StandinLiveData::programNow},
        {"/50/01/InfoCache_VisibleRadio.asp", &StandinLiveData::visibleRadio},
        {"/50/01/InfoCache_New.asp", &StandinLiveData::newNotice},
    };
    for (const auto &[path, read] : streams) {
        // read is captured by value, because the table ends with this method while the handler
        // lives on.
        appData.route(QString::fromLatin1(path), [this, channelOf, read](const fakes::RecordedRequest &request) {
            QJsonObject data = (m_live.*read)(channelOf(request), m_now()).data;
            // The pointer tells which stream this handler serves, so only the notice goes through
            // the change.
            if (read == &StandinLiveData::newNotice)
                data = standin_programhome::newNotice(data, channelOf(request), m_unknownNoticeProgramme);
            return jsonReply(QJsonDocument(data).toJson(QJsonDocument::Compact));
        });
    }
    appData.route(QStringLiteral("/50/01/InfoCache_Chat.asp"), [this, channelOf](const fakes::RecordedRequest &request) {
        const QJsonObject chat = m_live.chat(channelOf(request), m_now()).data;
        return jsonReply(QJsonDocument(chat).toJson(QJsonDocument::Compact));
    });
    // The first lines of the chat board: the live lines of the programme on air, then the
    // older lines of the data file.
    appData.route(QStringLiteral("/50/01/GetInfo_Chat.asp"), [this, channelOf](const fakes::RecordedRequest &request) {
        QJsonObject chat = m_live.chat(channelOf(request), m_now(), 30).data;
        QJsonArray talk = chat.value(QStringLiteral("Talk")).toArray();
        // The route hides this file from the normal lookup, so it is read here, anew at each
        // request. If it is missing, the answer holds just the live lines.
        const QString path = m_data.filePath(QStringLiteral("appData/50/01/GetInfo_Chat.asp.json"));
        const QJsonObject history = QJsonDocument::fromJson(readFile(path)).object();
        for (const QJsonValue &line : history.value(QStringLiteral("Talk")).toArray())
            talk.append(line);
        chat.insert(QStringLiteral("Talk"), talk);
        return jsonReply(QJsonDocument(chat).toJson(QJsonDocument::Compact));
    });
}

// The data file's application information, changed by the options of this run.
void StandinServers::installAppInfoRoute()
{
    // Without either option no route is added and the request takes the later steps of
    // plainAnswer(). The choice is made once, when start() installs the routes, so the options
    // have to be set before that.
    if (!m_liveBySocket && !m_serverState)
        return;
    routes(QStringLiteral("appData")).route(QStringLiteral("/50/01/AppInfo_Check.asp"), [this](const fakes::RecordedRequest &) {
        const QString path = m_data.filePath(QStringLiteral("appData/50/01/AppInfo_Check.asp.json"));
        QJsonObject reply = QJsonDocument::fromJson(readFile(path)).object();
        // This is a copy of the nested object, which is why it is inserted into the reply again at
        // the end. Fields not named below keep the values of the data file.
        QJsonObject info = reply.value(QStringLiteral("AppInfo")).toObject();
        if (m_liveBySocket) {
            for (const char *key :
                 {"WebOnly_Chat", "WebOnly_ProgNow", "WebOnly_OnAirSong", "WebOnly_VisibleRadio", "WebOnly_Poll", "WebOnly_New"})
                info.insert(QLatin1String(key), 0);
        }
        // Tests whether a state was given, not its value, so a state of 0 is written too.
        if (m_serverState)
            info.insert(QStringLiteral("SeverState"), *m_serverState);
        reply.insert(QStringLiteral("AppInfo"), info);
        return jsonReply(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
}

void StandinServers::installMemberServiceRoutes()
{
    // The handlers are added to the route table and not to the server itself, so their requests
    // still pass through answer() and its faults. The origin is a function, so it is looked up
    // whenever it is needed.
    standin_member_service::RouteTable table{
        [this](const QString &path, fakes::FakeHandler handler) {
            routes(QStringLiteral("memberService")).route(path, std::move(handler));
        },
        [this] { return server(QStringLiteral("memberService")).origin(); },
    };
    standin_member_service::install(table, m_memberSettings);
}
