#pragma once

// Plain C++ (no Qt): this file is also compiled into native plug-ins.

#include "toolkit/method_channel/channel_value.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace toolkit {

// The one answer to a method call: success, error or not implemented. Only the first
// answer that goes through counts; later ones are ignored. An answer that throws (say, its
// value cannot be encoded) does not count, so the caller can still answer otherwise.
class MethodResult
{
public:
    virtual ~MethodResult() = default;

    void success(const ChannelValue &result = {})
    {
        if (m_answered)
            return;
        onSuccess(result);
        m_answered = true;
    }
    void error(const std::string &code, const std::optional<std::string> &message = std::nullopt,
               const ChannelValue &details = {})
    {
        if (m_answered)
            return;
        onError(code, message, details);
        m_answered = true;
    }
    void notImplemented()
    {
        if (m_answered)
            return;
        onNotImplemented();
        m_answered = true;
    }

    bool answered() const { return m_answered; }

protected:
    virtual void onSuccess(const ChannelValue &result) = 0;
    virtual void onError(const std::string &code, const std::optional<std::string> &message,
                         const ChannelValue &details) = 0;
    virtual void onNotImplemented() = 0;

private:
    bool m_answered = false;
};

// A MethodResult that forwards to functions; an unset function ignores its answer.
class MethodResultFunctions : public MethodResult
{
public:
    using SuccessFunction = std::function<void(const ChannelValue &)>;
    using ErrorFunction = std::function<void(const std::string &, const std::optional<std::string> &, const ChannelValue &)>;
    using NotImplementedFunction = std::function<void()>;

    MethodResultFunctions(SuccessFunction onSuccess, ErrorFunction onError, NotImplementedFunction onNotImplemented)
        : m_success(std::move(onSuccess))
        , m_error(std::move(onError))
        , m_notImplemented(std::move(onNotImplemented))
    {
    }

protected:
    void onSuccess(const ChannelValue &result) override
    {
        if (m_success)
            m_success(result);
    }
    void onError(const std::string &code, const std::optional<std::string> &message,
                 const ChannelValue &details) override
    {
        if (m_error)
            m_error(code, message, details);
    }
    void onNotImplemented() override
    {
        if (m_notImplemented)
            m_notImplemented();
    }

private:
    SuccessFunction m_success;
    ErrorFunction m_error;
    NotImplementedFunction m_notImplemented;
};

} // namespace toolkit
