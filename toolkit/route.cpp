#include "toolkit/route.h"

#include "toolkit/navigator.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <atomic>

namespace toolkit {

namespace {

// Completes result on a later turn of the event loop. Every route result goes through here,
// so results settled one after the other (a popUntil) resume their waiters in that order.
void completeLater(Completer<QVariant> result, QVariant value)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // the run is over: nobody is left to resume
    QMetaObject::invokeMethod(
        app, [result, value]() mutable { result.complete(value); }, Qt::QueuedConnection);
}

// Draws the widget as it was at the first frame it showed under the effect, at the effect's
// opacity; what changes in it meanwhile shows once the effect is gone.
class PageFade final : public QGraphicsOpacityEffect
{
public:
    using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

protected:
    void draw(QPainter *painter) override
    {
        if (opacity() <= 0.0)
            return; // taken at the first frame that shows
        if (m_snapshot.isNull())
            m_snapshot = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(painter->opacity() * opacity());
        painter->drawPixmap(m_offset, m_snapshot);
        painter->restore();
    }

private:
    QPixmap m_snapshot;
    QPoint m_offset;
};

// Fades a widget through an effect of that kind; at full opacity it carries none.
template<typename Effect>
void fade(QWidget *widget, double opacity)
{
    auto *effect = dynamic_cast<Effect *>(widget->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new Effect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(std::max(0.0, opacity));
}

} // namespace

RouteHost::RouteHost(Route *route, QWidget *parent)
    : QWidget(parent)
    , m_route(route)
{
    // A route that answers the back key holds the focus so that the key reaches it.
    setFocusPolicy(route && route->popsOnEscape() ? Qt::StrongFocus : Qt::NoFocus);
}

Route *RouteHost::route() const
{
    return m_route.data();
}

void RouteHost::keyPressEvent(QKeyEvent *event)
{
    Route *route = m_route.data();
    if (event->key() == Qt::Key_Escape && route && route->popsOnEscape() && route->isCurrent()) {
        if (Navigator *navigator = route->navigator())
            navigator->maybePop();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

Route::Route(RouteSettings settings)
    : m_settings(std::move(settings))
{
    static std::atomic<quint64> next{1};
    m_id = next++;
}

Route::~Route()
{
    // A route that goes without being popped (its navigator went away) still ends its
    // waiters, with nothing.
    if (!m_settled)
        completeLater(m_result, QVariant());
}

Navigator *Route::navigator() const
{
    return m_navigator.data();
}

bool Route::isCurrent() const
{
    Navigator *navigator = m_navigator.data();
    return m_active && navigator && navigator->currentRoute() == this;
}

bool Route::isFirst() const
{
    Navigator *navigator = m_navigator.data();
    return m_active && navigator && !navigator->routes().isEmpty() && navigator->routes().constFirst() == this;
}

void Route::setTransitionDurations(int forwardMs, int reverseMs)
{
    m_forwardMs = std::max(0, forwardMs);
    m_reverseMs = std::max(0, reverseMs);
}

Route *Route::of(const QWidget *context)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *host = qobject_cast<const RouteHost *>(widget))
            return host->route();
    }
    return nullptr;
}

void Route::applyOpacity(QWidget *widget, double opacity)
{
    fade<QGraphicsOpacityEffect>(widget, opacity);
}

void Route::applyPageFade(QWidget *widget, double opacity)
{
    fade<PageFade>(widget, opacity);
}

void Route::complete(const QVariant &result)
{
    if (m_settled)
        return;
    m_settled = true;
    // A waiter that resumed inside the pop could push, pop again or close the area holding
    // the navigator while the navigator is still at work (in a popUntil, say).
    completeLater(m_result, result);
}

} // namespace toolkit
