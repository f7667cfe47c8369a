/*
 * Flips an on/off value once an asynchronous action agrees, with a busy flag covering the wait.
 * toggle notifies listeners when the wait begins and, if the object still exists, when it ends,
 * even if the value stayed the same, because the busy state changed.
 */
#include "app/controllers/async_toggle.h"

#include "app/utils/logger.h"

#include <QPointer>

AsyncToggle::AsyncToggle(bool value, Action action, QObject *parent)
    : ChangeNotifier(parent)
    , m_value(value)
    , m_action(std::move(action))
{
}

void AsyncToggle::setValue(bool value)
{
    if (m_busy) {
        m_setWhileBusy = value;
        return;
    }
    if (m_value == value)
        return;
    m_value = value;
    notifyListeners();
}

QCoro::Task<bool> AsyncToggle::toggle()
{
    if (m_busy || !m_action)
        co_return false;
    // The object may be destroyed during the wait; this pointer then turns null, and toggle
    // returns without touching a member.
    QPointer<AsyncToggle> self(this);
    m_busy = true;
    m_setWhileBusy.reset();
    notifyListeners();
    const bool target = !m_value;
    // The local copy keeps the callable and its captures alive through the wait even if this
    // object goes away, which a coroutine lambda depends on.
    Action action = m_action;
    bool answered = false;
    try {
        auto asking = action(target);
        answered = co_await std::move(asking);
    } catch (const std::exception &e) {
        Logger::warning("AsyncToggle", QStringLiteral("action failed: ") + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return answered;
    m_busy = false;
    // With the value false and setValue(true) called during the wait, an answer of false still
    // ends at true.
    if (answered)
        m_value = target;
    else if (m_setWhileBusy)
        m_value = *m_setWhileBusy;
    m_setWhileBusy.reset();
    notifyListeners();
    co_return answered;
}
