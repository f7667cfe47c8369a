#pragma once

#include "app/models/write_result.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>

class AppSettingManager;
class MyDataManager;

namespace toolkit {
class AppContext;
}

// What the blocked-user page changes: the "HideUser" setting that leaves hidden listeners'
// lines out of the live chat, and the unblocking of a listener. The page shows the hidden
// listeners from the member's data's model, which an unblock the server accepted changes.
class RouteAllMenuBlockedUserController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Reads the personal data and the settings from context (both required).
    explicit RouteAllMenuBlockedUserController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RouteAllMenuBlockedUserController() override;

    // Reads the "HideUser" setting.
    QCoro::Task<bool> hideUser();
    // Stores the "HideUser" setting.
    QCoro::Task<void> setHideUser(bool value);
    // Unblocks the listener numbered hideUserNo: what became of it (done also when its answer
    // was lost but the server's list no longer holds them). The list follows the server.
    QCoro::Task<WriteResult> unblock(int hideUserNo);

private:
    MyDataManager &m_myData;
    AppSettingManager &m_settings;
};
