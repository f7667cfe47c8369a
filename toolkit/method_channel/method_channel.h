#pragma once

// Plain C++ (no Qt): this file is also compiled into native plug-ins.

#include "toolkit/method_channel/binary_messenger.h"
#include "toolkit/method_channel/method_result.h"
#include "toolkit/method_channel/standard_method_codec.h"

#include <functional>
#include <memory>
#include <string>

namespace toolkit {

// A named channel of method calls over a messenger, with the standard method codec. The
// channel object is only a handle: the handler it installs stays with the messenger after
// the channel is destroyed.
class MethodChannel
{
public:
    using MethodCallHandler = std::function<void(const MethodCall &call, std::unique_ptr<MethodResult> result)>;

    MethodChannel(BinaryMessenger *messenger, std::string name);

    const std::string &name() const { return m_name; }

    // Installs the handler of incoming calls (an empty handler removes it). A message that
    // is not a method call is answered as not implemented; so is a call whose handler drops
    // its result without answering.
    void setMethodCallHandler(MethodCallHandler handler) const;

    // Calls a method on the other side; result gets the answer. A reply that is not an
    // envelope is reported as the error "invalid-reply".
    void invokeMethod(const std::string &method, const ChannelValue &arguments,
                      std::unique_ptr<MethodResult> result) const;

private:
    BinaryMessenger *m_messenger;
    std::string m_name;
};

} // namespace toolkit
