#pragma once

#include "app/navigation/route_state_base.h"
#include "toolkit/completer.h"

#include <QCoroTask>
#include <QPointer>

// A screen that prepares before it draws: it shows an empty placeholder of no size until
// its preparation has completed, then the content asyncBuild() makes.
//
// The preparation runs on the turn of the event loop after the screen's start: when the
// route carries a RouteMessage, onReceiveRouteMessage is called again and waited for (so a
// screen opened with a message receives it twice: once not waited for, once waited for),
// then comp() completes and the content is built. When that handling fails, the
// placeholder stays.
class RouteAsyncStateBase : public RouteStateBase
{
    Q_OBJECT
public:
    explicit RouteAsyncStateBase(QWidget *parent = nullptr);

    // Completes once the preparation has finished.
    QCoro::Task<void> comp() const { return m_prepared.future(); }
    bool isPrepared() const { return m_prepared.isCompleted(); }
    // The content, once built.
    QWidget *content() const { return m_content.data(); }

protected:
    virtual QWidget *asyncBuild() = 0;

private:
    QCoro::Task<void> prepare();

    toolkit::Completer<void> m_prepared;
    QPointer<QWidget> m_content;
};
