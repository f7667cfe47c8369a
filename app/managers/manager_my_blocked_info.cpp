/*
 * Asks the server whether the current user number is blocked, then stores the answer and notifies,
 * unless the provider was destroyed during the wait.
 */
#include "app/managers/manager_my_blocked_info.h"

#include "app/apis/api_check_me_blocked.h"
#include "app/managers/manager_auth.h"

#include <QPointer>

MyBlockedInfoProvider::MyBlockedInfoProvider(QObject *parent)
    : ChangeNotifier(parent)
{
}

QCoro::Task<void> MyBlockedInfoProvider::update(int ch, int pid)
{
    QPointer<MyBlockedInfoProvider> self(this);
    APICheckMeBlocked api;
    const ModelRoziziReturn result = co_await api.getModel(ch, pid, AuthManager::userNo());
    if (!self)
        co_return;
    // The comparison is case-sensitive: "blocked" would not block.
    m_isBlocked = result.result == QLatin1String("Blocked");
    notifyListeners();
}
