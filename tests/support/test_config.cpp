#include "tests/support/test_config.h"

namespace testing_support {

platform::AppConfig testConfig()
{
    platform::AppConfig config;
    config.appDataOrigin = QUrl(QStringLiteral("http://appdata.test"));
    config.statisticsOrigin = QUrl(QStringLiteral("http://statistics.test"));
    config.advertisingOrigin = QUrl(QStringLiteral("http://advertising.test"));
    config.memberServiceOrigin = QUrl(QStringLiteral("https://member.test"));
    config.podcastImageHost = QUrl(QStringLiteral("http://podcast-img.test"));
    config.streamHost = QUrl(QStringLiteral("https://stream.test"));
    config.socketPort = 9001;
    config.updateServer = QUrl(QStringLiteral("http://update.test"));
    config.probeAddresses = {QStringLiteral("https://probe1.test"), QStringLiteral("https://probe2.test")};
    config.ipLookupUrl = QUrl(QStringLiteral("https://ip.test/B551505/whois/ipas_country_code"));
    config.ipLookupServiceKey = QStringLiteral("dGVzdC1zZXJ2aWNlLWtleQ==");
    config.helpDeskEmail = QStringLiteral("help@desk.test");
    return config;
}

platform::AppConfig ScopedConfig::allAt(const QUrl &origin)
{
    platform::AppConfig config = testConfig();
    config.appDataOrigin = origin;
    config.statisticsOrigin = origin;
    config.advertisingOrigin = origin;
    config.memberServiceOrigin = origin;
    config.podcastImageHost = origin;
    config.streamHost = origin;
    config.updateServer = origin;
    config.probeAddresses = {origin.toString()};
    QUrl lookup = origin;
    lookup.setPath(QStringLiteral("/B551505/whois/ipas_country_code"));
    config.ipLookupUrl = lookup;
    return config;
}

ScopedConfig::ScopedConfig(const platform::AppConfig &config)
{
    if (platform::hasConfig())
        m_previous = platform::config();
    platform::setConfig(config);
}

ScopedConfig::~ScopedConfig()
{
    if (m_previous)
        platform::setConfig(*m_previous);
}

} // namespace testing_support
