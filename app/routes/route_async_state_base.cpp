/*
 * Runs a screen's preparation as a coroutine started from the event loop, then lays out the built
 * content without margins. The life guard is checked after the message handler and after comp()
 * completes, since either can end with this screen deleted.
 */
#include "app/routes/route_async_state_base.h"

#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"

#include <QVBoxLayout>

#include <exception>

RouteAsyncStateBase::RouteAsyncStateBase(QWidget *parent)
    : RouteStateBase(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Queued after the start that the base scheduled, so it runs right after it.
    QMetaObject::invokeMethod(
        this, [this] { toolkit::fireAndForget(prepare(), tag()); }, Qt::QueuedConnection);
}

QCoro::Task<void> RouteAsyncStateBase::prepare()
{
    const LifeGuard alive = lifeGuard();
    if (auto message = routeMessage()) {
        try {
            auto handling = onReceiveRouteMessage(*message);
            co_await handling;
        } catch (const std::exception &e) {
            if (alive)
                Logger::error(tag(), QStringLiteral("preparation failed: ") + QString::fromUtf8(e.what()));
            co_return;
        }
        if (!alive)
            co_return;
    }
    m_prepared.complete();
    if (!alive)
        co_return; // a waiter on comp() closed the screen
    // comp() has already completed here, so its waiters cannot count on content(); a null result
    // leaves the layout empty.
    QWidget *content = asyncBuild();
    if (!content)
        co_return;
    m_content = content;
    layout()->addWidget(content);
}
