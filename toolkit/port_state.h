#pragma once

#include <QMutex>

namespace toolkit {

class ReceivePort;

namespace detail {

// Shared by a port and its send handles. The receiver pointer is only read and cleared
// under the mutex, so a sender never posts to a port that is being destroyed.
struct PortState
{
    QMutex mutex;
    ReceivePort *receiver = nullptr;
};

} // namespace detail

} // namespace toolkit
