#pragma once

#include "toolkit/method_channel/binary_messenger.h"
#include "toolkit/method_channel/channel_value.h"
#include "toolkit/method_channel/method_call_errors.h"

#include <QCoroTask>

#include <string>

namespace toolkit {

// Calls a method over a channel and waits for its answer: the result on success;
// MethodCallError when the other side answers with an error (also for an answer that is
// not a reply envelope); MissingImplementationError when nobody implements the method.
QCoro::Task<ChannelValue> invokeMethod(BinaryMessenger *messenger, std::string channel, std::string method,
                                       ChannelValue arguments = {});

} // namespace toolkit
