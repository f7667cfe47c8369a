#pragma once

#include <QThread>

#include <chrono>
#include <functional>

namespace platform {

// Threads for the media engine's calls that can wait for the network: stopping a player
// whose stream server went silent waits as long as the server does. Each runs on a thread
// of its own, so the interface and the other players never wait for it. A finished thread
// deletes itself; the run waits for the unfinished ones at exit, for a bounded time only.
class MediaWorkers
{
public:
    // A started thread with an event loop; it quits when told and is then deleted.
    static QThread *startThread();
    // Runs the job on a thread of its own.
    static void run(std::function<void()> job);
    // Waits until every thread has finished, at most for limit; whether they all did. Threads
    // still running are left to the end of the process.
    static bool waitForAll(std::chrono::milliseconds limit);
    // Threads started and not yet finished.
    static int running();
};

} // namespace platform
