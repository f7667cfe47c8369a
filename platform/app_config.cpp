/*
 * Reads the application's JSON configuration, checks it and keeps one copy for the process.
 * Loading and installing are separate steps: a caller finds the path, loads the file and passes
 * the result to setConfig before the first use of config(). Parsing stops at the first value that
 * breaks a rule and throws ConfigError naming the key, so a partly filled configuration never
 * reaches the caller. The stored copy has no lock of its own.
 */
#include "platform/app_config.h"

#include "platform/web_address.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

// Returns the address under key or throws. The where prefix only serves the message: "servers."
// and "appData" are reported as "servers.appData", and keys at the root pass an empty prefix.
QUrl requireUrl(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().isEmpty())
        throw ConfigError(QStringLiteral("configuration: \"%1\" is missing or not a text").arg(where + key).toStdString());
    if (!isWebAddress(value.toString()))
        throw ConfigError(
            QStringLiteral("configuration: \"%1\" must be an absolute http or https address").arg(where + key).toStdString());
    return QUrl(value.toString(), QUrl::StrictMode);
}

// As a local static the holder is created on first use, so it does not depend on the
// initialisation order of other globals. It stays empty until setConfig.
std::optional<AppConfig> &currentConfig()
{
    static std::optional<AppConfig> current;
    return current;
}

} // namespace

bool isHttpsOrLoopback(const QUrl &origin)
{
    if (!isWebAddress(origin))
        return false;
    // With https any host will do; what follows applies to the other addresses isWebAddress lets
    // through.
    if (origin.scheme() == QLatin1String("https"))
        return true;
    const QString host = origin.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

AppConfig AppConfig::fromJson(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Valid JSON with an array at the top is refused here as well.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ConfigError(QStringLiteral("configuration: not a JSON object (%1)").arg(error.errorString()).toStdString());
    const QJsonObject root = doc.object();

    const QJsonValue serversValue = root.value(QStringLiteral("servers"));
    if (!serversValue.isObject())
        throw ConfigError("configuration: \"servers\" is missing or not an object");
    const QJsonObject servers = serversValue.toObject();

    AppConfig config;
    const QString s = QStringLiteral("servers.");
    config.appDataOrigin = requireUrl(servers, QStringLiteral("appData"), s);
    config.statisticsOrigin = requireUrl(servers, QStringLiteral("statistics"), s);
    config.advertisingOrigin = requireUrl(servers, QStringLiteral("advertising"), s);
    config.memberServiceOrigin = requireUrl(servers, QStringLiteral("memberService"), s);
    // The member service receives the listener's password.
    if (!isHttpsOrLoopback(config.memberServiceOrigin))
        throw ConfigError("configuration: \"servers.memberService\" must be an https address (plain http only to this "
                          "machine: 127.0.0.1, ::1 or localhost)");
    config.podcastImageHost = requireUrl(root, QStringLiteral("podcastImageHost"), {});
    config.streamHost = requireUrl(root, QStringLiteral("streamHost"), {});
    config.updateServer = requireUrl(root, QStringLiteral("updateServer"), {});

    // Optional: an update that cannot be checked is never installed.
    const QJsonValue signing = root.value(QStringLiteral("codeSigning"));
    // A missing key and an explicit null both mean "not configured", here and for the single texts
    // below, and the fields keep their defaults. Any other kind of value is an error, so a
    // mistyped entry is not silently ignored.
    if (!signing.isUndefined() && !signing.isNull()) {
        if (!signing.isObject())
            throw ConfigError("configuration: \"codeSigning\" must be an object");
        const QJsonObject object = signing.toObject();
        // Each pair joins a key to the address of its field in config, so one loop applies the
        // same checks to all three.
        for (const auto &[key, target] : {std::pair{QStringLiteral("caFile"), &config.codeSigningCaFile},
                                          std::pair{QStringLiteral("publisher"), &config.codeSigningPublisher},
                                          std::pair{QStringLiteral("leafHash"), &config.codeSigningLeafHash}}) {
            const QJsonValue value = object.value(key);
            if (value.isUndefined() || value.isNull())
                continue;
            if (!value.isString())
                throw ConfigError(QStringLiteral("configuration: \"codeSigning.%1\" must be a text").arg(key).toStdString());
            *target = value.toString();
        }
    }

    const QJsonValue port = root.value(QStringLiteral("socketPort"));
    // toInt gives 0 for a number that is not whole, so 80.5 fails the comparison, while 80.0
    // passes as 80. The range test then refuses 0 and 70000.
    if (!port.isDouble() || port.toDouble() != port.toInt() || port.toInt() < 1 || port.toInt() > 65535)
        throw ConfigError("configuration: \"socketPort\" must be a port number");
    config.socketPort = port.toInt();

    const QJsonValue probes = root.value(QStringLiteral("probeAddresses"));
    if (!probes.isArray() || probes.toArray().isEmpty())
        throw ConfigError("configuration: \"probeAddresses\" must be a non-empty list of addresses");
    for (const QJsonValue &probe : probes.toArray()) {
        // requireUrl reads from an object, so each list element is wrapped in one. An error
        // therefore names "probeAddresses.probe" and not the element's position.
        QJsonObject holder{{QStringLiteral("probe"), probe}};
        config.probeAddresses.append(requireUrl(holder, QStringLiteral("probe"), QStringLiteral("probeAddresses.")).toString());
    }

    const QJsonValue lookupValue = root.value(QStringLiteral("ipLookup"));
    if (!lookupValue.isObject())
        throw ConfigError("configuration: \"ipLookup\" is missing or not an object");
    const QJsonObject lookup = lookupValue.toObject();
    config.ipLookupUrl = requireUrl(lookup, QStringLiteral("url"), QStringLiteral("ipLookup."));
    const QJsonValue key = lookup.value(QStringLiteral("serviceKey"));
    // Only the kind is checked: the key must be present, but an empty text is accepted.
    if (!key.isString())
        throw ConfigError("configuration: \"ipLookup.serviceKey\" is missing or not a text");
    config.ipLookupServiceKey = key.toString();

    const QJsonValue helpDesk = root.value(QStringLiteral("helpDeskEmail"));
    // Looks for an "@" and nothing more; the rest of the address is not examined.
    if (!helpDesk.isString() || !helpDesk.toString().contains(QLatin1Char('@')))
        throw ConfigError("configuration: \"helpDeskEmail\" is missing or not an e-mail address");
    config.helpDeskEmail = helpDesk.toString();
    // Optional: the outside podcast host's marker word and listener page, both or neither.
    const QJsonValue hostValue = root.value(QStringLiteral("podcastHost"));
    if (!hostValue.isUndefined() && !hostValue.isNull()) {
        if (!hostValue.isObject())
            throw ConfigError("configuration: \"podcastHost\" must be an object");
        const QJsonObject host = hostValue.toObject();
        const QJsonValue marker = host.value(QStringLiteral("marker"));
        // Once the object is present, both of its entries are required, so the marker is never set
        // without its page.
        if (!marker.isString() || marker.toString().isEmpty())
            throw ConfigError("configuration: \"podcastHost.marker\" is missing or not a text");
        config.podcastHostMarker = marker.toString();
        config.podcastHostPage = requireUrl(host, QStringLiteral("listenerPage"), QStringLiteral("podcastHost."));
    }
    return config;
}

// An unreadable file and bad content both surface as ConfigError, so callers need to handle just
// one type.
AppConfig AppConfig::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError(QStringLiteral("configuration: cannot read %1: %2").arg(path, file.errorString()).toStdString());
    return fromJson(file.readAll());
}

// The first usable --config on the command line wins over DOD_CONFIG. Nothing is checked about the
// file itself; an empty optional means neither source named one.
std::optional<QString> AppConfig::configPathFrom(const QStringList &arguments)
{
    // Starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // A --config in last place has no value to take, so it is passed over and the environment
        // decides.
        if (arg == QLatin1String("--config") && i + 1 < arguments.size())
            return arguments.at(i + 1);
        // The prefix is 9 characters long, so "--config=a.json" gives "a.json". With nothing after
        // the sign the result is an empty path, not an absent one.
        if (arg.startsWith(QLatin1String("--config=")))
            return arg.mid(9);
    }
    const QString fromEnv = qEnvironmentVariable("DOD_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return std::nullopt;
}

QUrl AppConfig::join(const QUrl &origin, const QString &path)
{
    QUrl url = origin;
    QString prefix = url.path();
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    url.setPath(prefix + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    return url;
}

// The reference points into the process-wide holder, so a later setConfig changes what its users
// see. Reading before the first setConfig throws; hasConfig tells beforehand.
const AppConfig &config()
{
    auto &current = currentConfig();
    if (!current)
        throw ConfigError("configuration: read before it was set");
    return *current;
}

// Replaces the whole configuration; nothing is merged with the earlier one.
void setConfig(const AppConfig &config)
{
    currentConfig() = config;
}

bool hasConfig()
{
    return currentConfig().has_value();
}

} // namespace platform
