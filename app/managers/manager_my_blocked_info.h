#pragma once

#include "toolkit/change_notifier.h"

#include <QCoroTask>

// Whether the server has blocked the listener from writing on a programme. Screens that let
// the listener write ask it again for their programme before they offer the writing.
class MyBlockedInfoProvider : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit MyBlockedInfoProvider(QObject *parent = nullptr);

    bool isBlocked() const { return m_isBlocked; }

    // Asks the server for the channel's programme and notifies. Only the result "Blocked"
    // blocks; a call without a reply throws APIRequestFailed and changes nothing.
    QCoro::Task<void> update(int ch, int pid);

private:
    bool m_isBlocked = false;
};
