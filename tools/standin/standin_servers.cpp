#include "tools/standin/standin_servers.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMimeDatabase>
#include <QTextStream>

const QStringList &StandinServers::serverNames()
{
    static const QStringList names{QStringLiteral("appData"), QStringLiteral("statistics"), QStringLiteral("advertising"),
                                   QStringLiteral("memberService"), QStringLiteral("media")};
    return names;
}

StandinServers::StandinServers(QString dataDir)
    : m_data(std::move(dataDir))
{
    for (const QString &name : serverNames())
        m_servers.insert(name, std::make_shared<fakes::FakeHttpServer>());
}

bool StandinServers::start(const QHash<QString, quint16> &ports, QString *error)
{
    for (const QString &name : serverNames()) {
        auto &srv = *m_servers.value(name);
        if (!srv.listen(ports.value(name, 0))) {
            if (error)
                *error = QStringLiteral("cannot listen for %1 on port %2").arg(name).arg(ports.value(name, 0));
            return false;
        }
        srv.setFallback([this, name](const fakes::RecordedRequest &request) { return answerFromData(name, request); });
        QObject::connect(&srv, &fakes::FakeHttpServer::requestReceived, [name](const fakes::RecordedRequest &request) {
            QTextStream out(stdout);
            out << "[standin " << name << "] " << request.method << ' ' << QString::fromUtf8(request.target) << Qt::endl;
        });
    }
    installRoutes();
    return true;
}

fakes::FakeReply StandinServers::answerFromData(const QString &serverName, const fakes::RecordedRequest &request) const
{
    // Paths stay inside the data folder: no "..", no absolute escapes.
    const QString relative = request.path.mid(1);
    if (relative.isEmpty() || relative.contains(QLatin1String("..")) || relative.contains(QLatin1Char('\\')))
        return fakes::FakeReply::text("not found", 404);
    const QString base = m_data.filePath(serverName + QLatin1Char('/') + relative);

    QFile json(base + QStringLiteral(".json"));
    if (json.open(QIODevice::ReadOnly))
        return fakes::FakeReply::json(json.readAll());

    QFile file(base);
    if (QFileInfo(base).isFile() && file.open(QIODevice::ReadOnly)) {
        const QString mime = QMimeDatabase().mimeTypeForFile(base).name();
        return fakes::FakeReply::bytes(file.readAll(), mime.toUtf8());
    }
    return fakes::FakeReply::text("not found", 404);
}

QJsonObject StandinServers::configJson() const
{
    const auto origin = [this](const QString &name) { return m_servers.value(name)->origin().toString(); };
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
        {QStringLiteral("socketPort"), 9001},
        {QStringLiteral("updateServer"), origin(QStringLiteral("media"))},
        {QStringLiteral("probeAddresses"), QJsonArray{origin(QStringLiteral("media")) + QStringLiteral("/probe")}},
        {QStringLiteral("ipLookup"),
         QJsonObject{
             {QStringLiteral("url"), origin(QStringLiteral("memberService")) + QStringLiteral("/B551505/whois/ipas_country_code")},
             {QStringLiteral("serviceKey"), QStringLiteral("c3RhbmRpbi1zZXJ2aWNlLWtleQ==")},
         }},
    };
}

void StandinServers::installRoutes()
{
    // Replies that depend on the request are added here as the features that need them
    // arrive; everything else comes from the data files.
    server(QStringLiteral("media")).route(QStringLiteral("/probe"), fakes::FakeReply::text("ok"));

    // Paged and per-item replies: "<path>/<prefix><value>.json", the value taken from one
    // query parameter (podcast episode pages, one podcast episode, to-DJ board pages).
    const struct
    {
        const char *path;
        const char *key;
        const char *prefix;
    } byQuery[] = {
        {"/50/03/GetInfo_Podcast_List.asp", "bPage", "page"},
        {"/50/03/GetInfo_Podcast_Item.asp", "itemID", "item"},
        {"/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp", "page", "page"},
    };
    for (const auto &entry : byQuery) {
        const QString key = QString::fromLatin1(entry.key);
        const QString prefix = QString::fromLatin1(entry.prefix);
        server(QStringLiteral("appData")).route(QString::fromLatin1(entry.path), [this, key, prefix](const fakes::RecordedRequest &request) {
            fakes::RecordedRequest item = request;
            item.path += QLatin1Char('/') + prefix + request.queryValue(key);
            return answerFromData(QStringLiteral("appData"), item);
        });
    }
}
