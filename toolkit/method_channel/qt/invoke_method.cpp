/*
 * Turns a callback-style channel call into an awaitable one. Three callbacks share one completer,
 * and whichever runs settles the awaited answer with a value or an exception.
 */
#include "toolkit/method_channel/qt/invoke_method.h"

#include "toolkit/completer.h"
#include "toolkit/method_channel/method_channel.h"

#include <exception>
#include <memory>

namespace toolkit {

// The strings and arguments are taken by value so that the coroutine owns them; references could
// dangle once it suspends.
QCoro::Task<ChannelValue> invokeMethod(BinaryMessenger *messenger, std::string channel, std::string method,
                                       ChannelValue arguments)
{
    Completer<ChannelValue> answer;
    auto result = std::make_unique<MethodResultFunctions>(
        [answer](const ChannelValue &value) mutable { answer.complete(value); },
        [answer](const std::string &code, const std::optional<std::string> &message,
                 const ChannelValue &details) mutable {
            answer.completeError(std::make_exception_ptr(MethodCallError(code, message, details)));
        },
        [answer, method, channel]() mutable {
            answer.completeError(std::make_exception_ptr(MissingImplementationError(method, channel)));
        });
    // The channel object is a temporary, gone before the wait begins; the callbacks hold their own
    // copies of what they need.
    MethodChannel(messenger, channel).invokeMethod(method, arguments, std::move(result));
    co_return co_await answer;
}

} // namespace toolkit
