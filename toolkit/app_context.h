#pragma once

#include "toolkit/log_sink.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace toolkit {

class MissingServiceError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The services a screen needs, handed to it through its constructor. Whoever builds the
// screens (the application's root, or a test with fakes) provides each service under the
// type the screens ask for, usually an interface. Plain pointers: the context owns nothing
// and is cheap to copy; the services outlive every screen built with it.
class AppContext
{
public:
    template<typename T>
    AppContext &provide(T *service)
    {
        void *pointer = const_cast<void *>(static_cast<const void *>(service));
        m_services[std::type_index(typeid(T))] = [pointer] { return pointer; };
        return *this;
    }

    // Provides a service that is made the first time a screen asks for it: getter is called
    // on every lookup and answers the one object (making it on the first call).
    template<typename T>
    AppContext &provideLazily(std::function<T *()> getter)
    {
        m_services[std::type_index(typeid(T))] = [getter = std::move(getter)]() -> void * {
            return const_cast<void *>(static_cast<const void *>(getter()));
        };
        return *this;
    }

    // nullptr when nothing was provided under T. Only for what a screen may be built without
    // (a controller of the screen around it: the slide player, the floating panel); the
    // root's services are always there and are read with get().
    template<typename T>
    T *find() const
    {
        const auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T *>(it->second());
    }

    // For a service the screen cannot work without. A context that lacks it is a wiring
    // fault of whoever built the screen: it is logged and thrown as MissingServiceError,
    // never papered over.
    template<typename T>
    T &get() const
    {
        if (T *service = find<T>())
            return *service;
        const std::string message = std::string("no service provided for ") + typeid(T).name();
        log(LogLevel::Critical, QStringLiteral("AppContext"), QString::fromStdString(message));
        throw MissingServiceError(message);
    }

private:
    std::unordered_map<std::type_index, std::function<void *()>> m_services;
};

} // namespace toolkit
