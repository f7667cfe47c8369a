#pragma once

#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/station_info.h"
#include "platform/platform_services.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_media_engine.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace player_testing {

// What the player and its audio handler run on in a test: virtual time, a fake media
// engine, temporary preferences and Documents folder with the file manager on it, and one fake server that stands for
// every server (streams, probes, statistics) so the connectivity check succeeds.
struct PlayerEnvironment
{
    PlayerEnvironment()
    {
        server.listen();
        config = std::make_unique<testing_support::ScopedConfig>(testing_support::ScopedConfig::allAt(server.origin()));
        resetStationInfosForTesting(); // the streams of this server
        platform::installPreferences(&prefs);
        AuthManager::initializeDevice();
        testing_support::runTask(connectivity.initialize());
        DesktopFileManager::setDocumentsFolderForTesting(documents.path());
        testing_support::runTask(files.initialize());
    }
    ~PlayerEnvironment()
    {
        DesktopFileManager::setDocumentsFolderForTesting(std::nullopt);
        platform::installPreferences(nullptr);
    }

    // The first station's live stream and a podcast address on another host.
    QString liveUrl() const { return server.origin().toString() + QStringLiteral("/vav939/_definst_/vav939.stream/playlist.m3u8"); }
    static QString podcastUrl() { return QStringLiteral("http://podcast.test/episode.mp3"); }
    QString recordFolder() const { return files.savedRecordPath(); }

    // Time-machine reports that reached the statistics server.
    int timeMachineReports() const { return server.requestsTo(QStringLiteral("/50/99/Data_AppAct_UseTimeMachine.asp")).size(); }

    fakes::VirtualTime time;
    fakes::FakeHttpServer server;
    std::unique_ptr<testing_support::ScopedConfig> config;
    QTemporaryDir dir;
    QTemporaryDir documents;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    fakes::FakeConnectivity network{platform::ConnectivityKind::ethernet};
    ConnectivityManager connectivity{network};
    DesktopFileManager files; // in the temporary Documents folder once made
    fakes::FakeMediaEngine engine;
    testing_support::LogCapture log;
};

} // namespace player_testing
