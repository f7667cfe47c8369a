#pragma once

// Plain C++ (no Qt).

#include "toolkit/method_channel/channel_value.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace toolkit {

// The other side answered a method call with an error.
class MethodCallError : public std::runtime_error
{
public:
    MethodCallError(std::string errorCode, std::optional<std::string> errorMessage, ChannelValue errorDetails)
        : std::runtime_error("method call failed (" + errorCode + ")" + (errorMessage ? ": " + *errorMessage : std::string()))
        , code(std::move(errorCode))
        , message(std::move(errorMessage))
        , details(std::move(errorDetails))
    {
    }

    std::string code;
    std::optional<std::string> message;
    ChannelValue details;
};

// Nobody implements the method on the channel: no plug-in registered it, or the plug-in
// declined the method.
class MissingImplementationError : public std::runtime_error
{
public:
    MissingImplementationError(const std::string &method, const std::string &channel)
        : std::runtime_error("No implementation found for method " + method + " on channel " + channel)
    {
    }
};

} // namespace toolkit
