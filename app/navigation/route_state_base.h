#pragma once

#include "app/navigation/route_message.h"
#include "app/navigation/screen_code.h"
#include "toolkit/route_observer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class RoziziNavigatorState;

// The base of a screen: it receives the route message it was opened with, and, inside a
// nested navigator, hears when its own route is shown, uncovered or popped.
//
// Life of a screen: the constructor schedules the start; on the next turn of the event
// loop the screen subscribes to the route observer of the nested navigator above it
// (didPush, once) and then gets its route's RouteMessage through onReceiveRouteMessage,
// not waited for. A screen without a nested navigator above it (a page of the root
// navigator) hears no route events. Destroying the screen unsubscribes it.
//
// A screen's coroutines (onReceiveRouteMessage and what else it starts) can resume after
// the screen was popped and deleted while they waited. Each takes lifeGuard() before its
// first co_await and tests it after every co_await, before it touches the screen:
//
//     auto alive = lifeGuard();
//     auto loading = fetch(message.programID);
//     const Programme programme = co_await std::move(loading);
//     if (!alive)
//         co_return; // the screen is gone: none of its members may be touched
//     m_programme = programme;
class RouteStateBase : public QWidget, public toolkit::RouteAware
{
    Q_OBJECT
public:
    // Whether a screen still exists; copies are taken into coroutines, never the screen.
    class LifeGuard
    {
    public:
        explicit LifeGuard(const RouteStateBase *screen)
            : m_screen(screen)
        {
        }
        explicit operator bool() const { return !m_screen.isNull(); }

    private:
        QPointer<const RouteStateBase> m_screen;
    };

    explicit RouteStateBase(QWidget *parent = nullptr);
    ~RouteStateBase() override;

    // Route events. didPush and didPopNext write their debug line; didPop does nothing.
    void didPush() override;
    void didPopNext() override;
    void didPop() override;

    virtual QCoro::Task<void> onReceiveRouteMessage(RouteMessage message);
    // The name this screen gives the screen-view report.
    virtual ScreenCode screenCode() const;

    // The argument of the page route holding this screen, when it is a RouteMessage.
    std::optional<RouteMessage> routeMessage() const;
    // The nested navigator this screen subscribed to, if any.
    RoziziNavigatorState *subscribedNavigator() const;

protected:
    // Looks up the nested navigator above and subscribes with the enclosing route. Runs at
    // the start and again whenever the screen is moved to another parent.
    virtual void didChangeDependencies();
    bool event(QEvent *event) override;
    // The screen's class name, the tag of its log lines.
    QString tag() const;
    // For the screen's coroutines: true until the screen is deleted (see above).
    LifeGuard lifeGuard() const { return LifeGuard(this); }

private:
    void start();

    QPointer<RoziziNavigatorState> m_navigator;
    QPointer<toolkit::RouteObserver> m_observer;
    bool m_started = false;
};
