#include "platform/system_connectivity.h"
#include "testkit/fake_time.h"
#include "testkit/wait.h"
#include "tests/support/test_helpers.h"

#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using platform::ConnectivityKind;
using platform::SystemConnectivity;

// Loading the network-information backend waits for the system bus: it is loaded on a thread
// of its own while the caller goes on, and until it has been looked for the interfaces answer
// every check at once; a watcher hears of no change when the backend, once looked for, agrees.
TEST(SystemConnectivity, TheBackendLoadsOnAThreadOfItsOwnWhileTheInterfacesAnswer)
{
    fakes::VirtualTime time;
    // Shared with the backend's thread, which may still be on its way out when the test ends.
    auto go = std::make_shared<QSemaphore>();
    auto loadedOn = std::make_shared<std::atomic<QThread *>>(nullptr);
    SystemConnectivity::setBackendLoaderForTesting([go, loadedOn]() -> QNetworkInformation * {
        *loadedOn = QThread::currentThread();
        go->acquire();
        return nullptr;
    });
    SystemConnectivity connectivity;
    int changes = 0;
    QObject::connect(&connectivity, &SystemConnectivity::connectivityChanged, [&changes] { ++changes; });
    auto first = connectivity.checkConnectivity();
    ASSERT_TRUE(first.isReady());
    EXPECT_EQ(testing_support::runTask(std::move(first)), SystemConnectivity::interfaceKind());
    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return ticked && loadedOn->load() != nullptr; }));
    EXPECT_NE(loadedOn->load(), QThread::currentThread());

    go->release();
    auto later = connectivity.checkConnectivity();
    ASSERT_TRUE(later.isReady());
    EXPECT_EQ(testing_support::runTask(std::move(later)), SystemConnectivity::interfaceKind());
    time.advance(SystemConnectivity::kFallbackPollMs);
    EXPECT_EQ(changes, 0);
}

} // namespace
