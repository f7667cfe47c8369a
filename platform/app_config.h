#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace platform {

class ConfigError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Where the servers are. Read once at start from the file named by --config or DOD_CONFIG;
// no host, port or key is written in the code.
struct AppConfig
{
    QUrl appDataOrigin;       // app-data server: /50/NN/<Name>.asp and the image folders
    QUrl statisticsOrigin;    // statistics server: /50/99/<Name>.asp
    QUrl advertisingOrigin;   // advertising server: /<Name>.asp
    QUrl memberServiceOrigin; // member service: account endpoints and /mobile/cs/<Name>.asp
    QUrl podcastImageHost;    // podcast programme images under /img/
    QUrl streamHost;          // HLS playlists
    int socketPort = 9001;    // real-time socket protocol (the host comes from the app information)
    QUrl updateServer;        // installer downloads (https, or plain http to this machine only)
    // Who may sign a downloaded installer: the trust anchors of its code signature (a PEM
    // file of code-signing roots) and the publisher, the signer's subject as
    // "/CN=.../O=..." and/or a pinned hash of the signer's certificate ("sha256:<hex>").
    // Without a trust file and a publisher no installer is ever launched.
    QString codeSigningCaFile;
    QString codeSigningPublisher;
    QString codeSigningLeafHash;
    QStringList probeAddresses; // reachability probes, tried in order
    QUrl ipLookupUrl;           // public IP-to-country lookup
    QString ipLookupServiceKey; // secret: never logged
    QString helpDeskEmail;      // the help desk's address the settings show and copy
    // An outside podcast host: an episode whose stream address holds its marker word links
    // to the host's listener page (an http or https address). Optional; without a marker no
    // episode shows the link.
    QString podcastHostMarker;
    QUrl podcastHostPage;

    // Parses the JSON text of a configuration file. Throws ConfigError with a clear message
    // for a malformed file, a missing key, an address that is not a web address
    // (platform::isWebAddress) or a member-service origin that is not isHttpsOrLoopback.
    static AppConfig fromJson(const QByteArray &json);
    static AppConfig loadFile(const QString &path);

    // The path named on the command line (--config FILE or --config=FILE), else DOD_CONFIG,
    // else nothing.
    static std::optional<QString> configPathFrom(const QStringList &arguments);

    // Joins an origin (which may carry a port and a path prefix) and an absolute path.
    static QUrl join(const QUrl &origin, const QString &path);
};

// Whether an origin is fit to carry passwords and other secrets: https, or plain http to
// this machine only (a loopback address, 127.0.0.0/8 or ::1, or "localhost"), where the
// stand-in servers and the tests run.
bool isHttpsOrLoopback(const QUrl &origin);

// The configuration of this run, set once by the entry routine (tests set their own).
const AppConfig &config();
void setConfig(const AppConfig &config);
bool hasConfig();

} // namespace platform
