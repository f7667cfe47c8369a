#include "tools/standin/standin_servers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Query keys and values that may become part of a data file's name.
bool isFileNamePart(const QString &text)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    return safe.match(text).hasMatch();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

const QString &StandinServers::socketServerName()
{
    static const QString name = QStringLiteral("socket");
    return name;
}

const QStringList &StandinServers::serverNames()
{
    static const QStringList names{QStringLiteral("appData"), QStringLiteral("statistics"), QStringLiteral("advertising"),
                                   QStringLiteral("memberService"), QStringLiteral("media"),
                                   QStringLiteral("podcast")};
    return names;
}

StandinServers::StandinServers(QString dataDir, const QString &mediaDir)
    : m_data(std::move(dataDir))
    , m_media(mediaDir)
    , m_live(m_data)
{
    for (const QString &name : serverNames())
        m_servers.insert(name, std::make_shared<fakes::FakeHttpServer>());
    QFile settings(m_data.filePath(QStringLiteral("settings/memberService.json")));
    if (settings.open(QIODevice::ReadOnly))
        m_memberSettings = QJsonDocument::fromJson(settings.readAll()).object();
    m_state = std::make_unique<StandinState>(m_data, m_live, m_memberSettings.value(QStringLiteral("demoMember")).toObject());

    QHash<QString, int> mounts;
    const QJsonObject live = QJsonDocument::fromJson(readFile(m_data.filePath(QStringLiteral("settings/liveStreams.json")))).object();
    const QJsonObject mountTable = live.value(QStringLiteral("mounts")).toObject();
    for (auto it = mountTable.constBegin(); it != mountTable.constEnd(); ++it)
        mounts.insert(it.key(), it.value().toInt());
    m_liveStreams = std::make_unique<StandinLiveStreams>(mounts, QDir(mediaDir).filePath(QStringLiteral("live")));
    m_podcasts = std::make_unique<StandinPodcasts>(QDir(mediaDir).filePath(QStringLiteral("podcast")));
    if (!m_liveStreams->isReady() || !m_podcasts->isReady())
        QTextStream(stderr) << "standin: the media files are missing under " << mediaDir << "; live streams and podcasts answer 503"
                            << Qt::endl;
}

bool StandinServers::start(const QHash<QString, quint16> &ports, QString *error)
{
    const QString appData = QStringLiteral("appData");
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
        srv.setFallback([this, name](const fakes::RecordedRequest &request) { return answer(name, request); });
        QObject::connect(&srv, &fakes::FakeHttpServer::requestReceived, [name](const fakes::RecordedRequest &request) {
            // The lookup key stays out of the request log like everywhere else.
            static const QRegularExpression key(QStringLiteral("\\bserviceKey=[^&]*"));
            QTextStream out(stdout);
            out << "[standin " << name << "] " << request.method << ' '
                << QString::fromUtf8(request.target).replace(key, QStringLiteral("serviceKey=****")) << Qt::endl;
        });
    }
    if (!m_socket.listen(ports.value(socketServerName(), 0))) {
        if (error)
            *error = QStringLiteral("cannot listen for the socket server on port %1").arg(ports.value(socketServerName(), 0));
        return false;
    }
    if (m_faults.dropsSocketMidFrame()) {
        fakes::FakeSocketServer::ReplyScript cut;
        cut.action = fakes::FakeSocketServer::ReplyScript::Action::CloseMidReply;
        m_socket.setDataScript(cut);
    }
    m_socket.setProvider([this](quint8 statusCode, int, int channel) -> std::optional<fakes::SocketStreamData> {
        const auto stream = m_live.byStatusCode(statusCode, channel, m_now());
        if (!stream)
            return std::nullopt;
        fakes::SocketStreamData data{stream->timeCode, {}};
        if (!stream->data.isEmpty())
            data.payload = expand(QJsonDocument(stream->data).toJson(QJsonDocument::Compact));
        return data;
    });
    QObject::connect(&m_socket, &fakes::FakeSocketServer::messageReceived, [](const QByteArray &message) {
        QTextStream out(stdout);
        out << "[standin socket] " << message.toHex(' ') << Qt::endl;
    });
    installRoutes();
    return true;
}

fakes::FakeReply StandinServers::answer(const QString &serverName, const fakes::RecordedRequest &request)
{
    return m_faults.apply(request.path, plainAnswer(serverName, request));
}

fakes::FakeReply StandinServers::plainAnswer(const QString &serverName, const fakes::RecordedRequest &request)
{
    if (const fakes::FakeHandler *handler = routes(serverName).find(request.path))
        return (*handler)(request);
    if (const std::optional<QJsonObject> state = m_state->answer(serverName, request, m_now()))
        return jsonReply(QJsonDocument(*state).toJson(QJsonDocument::Compact));
    if (serverName == QLatin1String("media")) {
        if (auto reply = m_liveStreams->answer(request, QDateTime::currentMSecsSinceEpoch()))
            return *reply;
        if (request.path.startsWith(QLatin1String("/pictures/")))
            return answerFromMedia(request);
    } else if (serverName == QLatin1String("podcast")) {
        return m_podcasts->answer(request).value_or(fakes::FakeReply::text("not found", 404));
    }
    return answerFromData(serverName, request);
}

fakes::FakeReply StandinServers::answerFromData(const QString &serverName, const fakes::RecordedRequest &request) const
{
    // Paths stay inside the data folder: no "..", no absolute escapes.
    const QString relative = request.path.mid(1);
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
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return fakes::FakeReply::text("not found", 404);
    return fakes::FakeReply::bytes(file.readAll(), QMimeDatabase().mimeTypeForFile(file.fileName()).name().toUtf8());
}

QUrl StandinServers::origin(const QString &name) const
{
    if (name == QLatin1String("appData") && m_appDataDown)
        return m_refusingOrigin;
    return m_servers.value(name)->origin();
}

QJsonObject StandinServers::configJson() const
{
    const auto origin = [this](const QString &name) { return this->origin(name).toString(); };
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
        {QStringLiteral("probeAddresses"), QJsonArray{probe}},
        {QStringLiteral("ipLookup"),
         QJsonObject{
             {QStringLiteral("url"), origin(QStringLiteral("memberService")) + QStringLiteral("/B551505/whois/ipas_country_code")},
             {QStringLiteral("serviceKey"), m_memberSettings.value(QStringLiteral("ipLookupServiceKey")).toString()},
         }},
    };
}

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
    const auto programList = [this](const QJsonArray &list) {
        return jsonReply(QJsonDocument(QJsonObject{{QStringLiteral("ProgramList"), list}}).toJson());
    };
    Routes &appData = routes(QStringLiteral("appData"));
    appData.route(QStringLiteral("/50/01/GetInfo_Program_Date.asp"), [this, channelOf, programList](const fakes::RecordedRequest &request) {
        return programList(m_live.daySchedule(channelOf(request)));
    });
    appData.route(QStringLiteral("/50/01/GetInfo_Program_Item.asp"), [this](const fakes::RecordedRequest &request) {
        const int pid = request.queryValue(QStringLiteral("progID")).toInt();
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
        return std::clamp(request.queryValue(QStringLiteral("ch")).toInt(), 0, 2);
    };
    using Reader = StandinLiveData::Stream (StandinLiveData::*)(int, const QDateTime &) const;
    const std::pair<const char *, Reader> streams[] = {
        {"/50/01/InfoCache_OnAirSong.asp", &StandinLiveData::onAirSong},
        {"/50/01/InfoCache_Poll.asp", &StandinLiveData::poll},
        {"/50/04/InfoCache_Poll_Count.asp", &StandinLiveData::poll},
        {"/50/01/InfoCache_ProgNow.asp", &StandinLiveData::programNow},
        {"/50/01/InfoCache_VisibleRadio.asp", &StandinLiveData::visibleRadio},
        {"/50/01/InfoCache_New.asp", &StandinLiveData::newNotice},
    };
    for (const auto &[path, read] : streams) {
        appData.route(QString::fromLatin1(path), [this, channelOf, read](const fakes::RecordedRequest &request) {
            const QJsonObject data = (m_live.*read)(channelOf(request), m_now()).data;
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
    if (!m_liveBySocket && !m_serverState)
        return;
    routes(QStringLiteral("appData")).route(QStringLiteral("/50/01/AppInfo_Check.asp"), [this](const fakes::RecordedRequest &) {
        const QString path = m_data.filePath(QStringLiteral("appData/50/01/AppInfo_Check.asp.json"));
        QJsonObject reply = QJsonDocument::fromJson(readFile(path)).object();
        QJsonObject info = reply.value(QStringLiteral("AppInfo")).toObject();
        if (m_liveBySocket) {
            for (const char *key :
                 {"WebOnly_Chat", "WebOnly_ProgNow", "WebOnly_OnAirSong", "WebOnly_VisibleRadio", "WebOnly_Poll", "WebOnly_New"})
                info.insert(QLatin1String(key), 0);
        }
        if (m_serverState)
            info.insert(QStringLiteral("SeverState"), *m_serverState);
        reply.insert(QStringLiteral("AppInfo"), info);
        return jsonReply(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
}

namespace {

QString formValue(const fakes::RecordedRequest &request, const QString &name)
{
    for (const auto &[key, value] : fakes::parseQuery(request.body, true)) {
        if (key == name)
            return value;
    }
    return {};
}

fakes::FakeReply objectReply(const QJsonObject &object)
{
    return fakes::FakeReply::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// The member service knows one demo member; every other device is a non-member. The
// client-IP page and the country lookup (with the configured key) say "KR".
void StandinServers::installMemberServiceRoutes()
{
    Routes &member = routes(QStringLiteral("memberService"));
    const QJsonObject demo = m_memberSettings.value(QStringLiteral("demoMember")).toObject();
    const QJsonObject device = m_memberSettings.value(QStringLiteral("deviceRecord")).toObject();
    const QString password = m_memberSettings.value(QStringLiteral("demoPassword")).toString();
    const QString serviceKey = m_memberSettings.value(QStringLiteral("ipLookupServiceKey")).toString();
    const QString demoNo = QString::number(demo.value(QStringLiteral("userNo")).toInt());
    const auto isDemo = [demoNo](const QString &userNo) { return !userNo.isEmpty() && userNo == demoNo; };
    const auto demoField = [demo](const char *key) { return demo.value(QLatin1String(key)).toString(); };

    member.route(QStringLiteral("/UserInfo_01_Check2.asp"), [=](const fakes::RecordedRequest &request) {
        const bool known = isDemo(formValue(request, QStringLiteral("userNo_PC")));
        return objectReply(QJsonObject{{QStringLiteral("UserInfo_Check"), known ? demo : device}});
    });
    member.route(QStringLiteral("/UserInfo_06_Login2.asp"), [=](const fakes::RecordedRequest &request) {
        const bool matches = !password.isEmpty() && formValue(request, QStringLiteral("userID")) == demoField("userID")
            && formValue(request, QStringLiteral("userPWD")) == password;
        QJsonObject record = device;
        if (matches)
            record = demo;
        else
            record.insert(QStringLiteral("Result"), QStringLiteral("Mismatched"));
        return objectReply(QJsonObject{{QStringLiteral("UserInfo_Login"), record}});
    });
    member.route(QStringLiteral("/UserInfo_16_Find2.asp"), [=](const fakes::RecordedRequest &request) {
        QJsonObject record = demo;
        if (!isDemo(formValue(request, QStringLiteral("userNo")))) {
            record = device;
            record.insert(QStringLiteral("Result"), QStringLiteral("NoUser"));
        }
        return objectReply(QJsonObject{{QStringLiteral("UserInfo_Find"), record}});
    });
    const auto findID = [=](const QString &envelope, const QString &contactKey, const char *demoContact) {
        return [=](const fakes::RecordedRequest &request) {
            const bool found = formValue(request, QStringLiteral("userName")) == demoField("userName")
                && formValue(request, contactKey) == demoField(demoContact);
            const QJsonObject content = found ? QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")},
                                                            {QStringLiteral("userID"), demoField("userID")},
                                                            {QStringLiteral("userNo"), demo.value(QStringLiteral("userNo"))}}
                                              : QJsonObject{{QStringLiteral("Result"), QStringLiteral("NoUser")}};
            return objectReply(QJsonObject{{envelope, content}});
        };
    };
    member.route(QStringLiteral("/UserInfo_12_Find_ID_ByPhone.asp"),
                 findID(QStringLiteral("UserInfo_FindID_ByPhone"), QStringLiteral("userPhone"), "phoneNo"));
    member.route(QStringLiteral("/UserInfo_13_Find_ID_ByEmail.asp"),
                 findID(QStringLiteral("UserInfo_FindID_ByEmail"), QStringLiteral("userEmail"), "eMail"));
    member.route(QStringLiteral("/mobile/send_email.asp"), [](const fakes::RecordedRequest &request) {
        return objectReply(QJsonObject{
            {QStringLiteral("Result"), QStringLiteral("SUC")},
            {QStringLiteral("SendEmailInfo"), QJsonObject{{QStringLiteral("email"), formValue(request, QStringLiteral("email"))}}},
        });
    });
    member.route(QStringLiteral("/mobile/get_client_ip.asp"), fakes::FakeReply::text("127.0.0.1"));
    member.route(QStringLiteral("/B551505/whois/ipas_country_code"), [=](const fakes::RecordedRequest &request) {
        if (serviceKey.isEmpty() || request.queryValue(QStringLiteral("serviceKey")) != serviceKey) {
            const QJsonObject result{{QStringLiteral("result_code"), QStringLiteral("031")},
                                     {QStringLiteral("result_msg"), QStringLiteral("unregistered service key")}};
            return objectReply(QJsonObject{{QStringLiteral("response"), QJsonObject{{QStringLiteral("result"), result}}}});
        }
        const QJsonObject whois{{QStringLiteral("query"), request.queryValue(QStringLiteral("query"))},
                                {QStringLiteral("queryType"), QStringLiteral("IPv4")},
                                {QStringLiteral("registry"), QStringLiteral("APNIC")},
                                {QStringLiteral("countryCode"), QStringLiteral("KR")}};
        return objectReply(QJsonObject{{QStringLiteral("response"), QJsonObject{{QStringLiteral("whois"), whois}}}});
    });
}
