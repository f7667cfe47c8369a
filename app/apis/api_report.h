#pragma once

#include "toolkit/fire_and_forget.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <utility>

// Statistics reports are sent without waiting: nobody reads their reply. A failed request is
// logged by the endpoint base; an error that escapes the call (a reply of the wrong JSON
// kind) is logged under the endpoint's class and never reaches the event loop.
//
//     apireport::send<APIAppActionScreenAccess>(ch, from, pid, screen, userNo);
namespace apireport {

namespace detail {
// Owns the endpoint for as long as its call runs.
template<typename Endpoint, typename... Args>
QCoro::Task<void> sendAndDrop(std::unique_ptr<Endpoint> endpoint, Args... args)
{
    co_await endpoint->getData(std::move(args)...);
}
} // namespace detail

template<typename Endpoint, typename... Args>
void send(Args... args)
{
    auto endpoint = std::make_unique<Endpoint>();
    QString tag = endpoint->tag();
    toolkit::fireAndForget(detail::sendAndDrop(std::move(endpoint), std::move(args)...), std::move(tag));
}

} // namespace apireport
