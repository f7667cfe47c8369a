#pragma once

#include "toolkit/completer.h"
#include "toolkit/route_host.h"
#include "toolkit/route_transition.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace toolkit {

class Navigator;

// What a route was pushed with: its name ("" for an unnamed route) and its argument.
struct RouteSettings
{
    QString name{};
    QVariant arguments{};
};

// One entry of a navigator's stack. A route is handed to Navigator::push, which owns it
// from then on; its result completes when it is popped (or with nothing when it goes
// without being popped), always on a later turn of the event loop, never inside the call
// that popped it. Subclasses build what the route shows and how it moves.
class Route : public QObject
{
    Q_OBJECT
public:
    explicit Route(RouteSettings settings = {});
    ~Route() override;

    const RouteSettings &settings() const { return m_settings; }
    // Unique per route of the run (routes are compared by id, never by address).
    quint64 id() const { return m_id; }
    Navigator *navigator() const;
    RouteHost *host() const { return m_host.data(); }

    // On its navigator's stack (false once popped or removed, also during its exit).
    bool isActive() const { return m_active; }
    bool isCurrent() const;
    bool isFirst() const;

    int transitionDuration() const { return m_forwardMs; }
    int reverseTransitionDuration() const { return m_reverseMs; }
    void setTransitionDurations(int forwardMs, int reverseMs);

    // Whether a maybe-pop may take this route away; without a test it may.
    void setWillPop(std::function<bool()> test) { m_willPop = std::move(test); }
    bool willPop() const { return !m_willPop || m_willPop(); }

    // A route that covers the whole navigator hides what lies under it once it is in place.
    virtual bool opaque() const { return true; }
    // Whether the back key (Escape) inside the route asks its navigator to maybe-pop.
    virtual bool popsOnEscape() const { return false; }

    // Its entrance after the push has finished (at once for a route pushed without one); a
    // route popped during its entrance never enters.
    bool hasEntered() const { return m_entered; }

    // Its result is settled (popped or removed); the waiters may not have resumed yet.
    bool isPopped() const { return m_settled; }
    QCoro::Task<QVariant> result() const { return m_result.future(); }

    // The route whose content holds context (context itself included), or nothing.
    static Route *of(const QWidget *context);

Q_SIGNALS:
    // The route stands fully shown after its push.
    void entered();

protected:
    // Builds the route's content into its host.
    virtual void build(RouteHost *host) = 0;
    // Places the content for the navigator's area at transition value (0 away, 1 shown).
    virtual void layout(RouteHost *host, const QRect &area, double value) = 0;
    // Called once the route stands fully shown after its push.
    virtual void didShow(RouteHost *host) { Q_UNUSED(host); }
    // Fades a widget; at full opacity it carries no effect (an effect costs a render pass
    // and changes how children paint).
    static void applyOpacity(QWidget *widget, double opacity);
    // The same for a whole page sliding in or out: the page as it stood at the first frame
    // of the fade, faded, rather than its live tree rendered again at every frame (a main
    // screen holds hundreds of widgets). At full opacity the live page shows again.
    static void applyPageFade(QWidget *widget, double opacity);

private:
    friend class Navigator;

    void complete(const QVariant &result);

    RouteSettings m_settings;
    quint64 m_id;
    QPointer<Navigator> m_navigator;
    QPointer<RouteHost> m_host;
    bool m_active = false;
    int m_forwardMs = 300;
    int m_reverseMs = 300;
    std::function<bool()> m_willPop;
    Completer<QVariant> m_result;
    bool m_settled = false;
    bool m_entered = false;
    RouteTransition m_transition;
};

} // namespace toolkit
