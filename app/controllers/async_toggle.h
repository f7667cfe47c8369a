#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// An on/off state that changes through the server (subscribe, like): toggle asks the action
// for the other state and flips only when it answers true; an action that fails or answers
// false leaves the state. While one toggle runs, further toggles are ignored (a double click
// asks once).
class AsyncToggle : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<bool>(bool target)>;

    AsyncToggle(bool value, Action action, QObject *parent = nullptr);

    bool value() const { return m_value; }
    bool isBusy() const { return m_busy; }
    // Sets the state without asking (the state read from elsewhere). While a toggle runs the
    // state it settles on wins; a state set meanwhile shows when the toggle changed nothing.
    void setValue(bool value);

    // Whether the state flipped. False at once while another toggle runs.
    QCoro::Task<bool> toggle();

private:
    bool m_value;
    bool m_busy = false;
    std::optional<bool> m_setWhileBusy;
    Action m_action;
};
