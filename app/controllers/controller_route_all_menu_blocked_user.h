#pragma once

#include "app/models/model_blocked_user.h"
#include "app/models/write_result.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

class AppSettingManager;
class MyDataManager;

namespace toolkit {
class AppContext;
}

// What the blocked-user page shows and changes: the listeners this listener has hidden, as
// the server last sent them, and the "HideUser" setting that leaves hidden listeners' lines
// out of the live chat. changed() tells that the personal data changed (an unblock the
// server accepted removes its listener there).
class RouteAllMenuBlockedUserController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Reads the personal data and the settings from context (both required).
    explicit RouteAllMenuBlockedUserController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RouteAllMenuBlockedUserController() override;

    const QList<ModelBlockedUser> &users() const { return m_users; }

    // Reads the "HideUser" setting.
    QCoro::Task<bool> hideUser();
    // Stores the "HideUser" setting.
    QCoro::Task<void> setHideUser(bool value);
    // Asks the server for the hidden listeners: true when they came and are kept; the block
    // list the app holds and the one kept here stay as they were otherwise.
    QCoro::Task<bool> loadUsers();
    // Takes the hidden listeners the personal data holds now, without asking the server.
    void rereadUsers();
    // Unblocks the listener numbered hideUserNo: what became of it (done also when its answer
    // was lost but the server's list no longer holds them). The list follows the server.
    QCoro::Task<WriteResult> unblock(int hideUserNo);

private:
    MyDataManager &m_myData;
    AppSettingManager &m_settings;
    QList<ModelBlockedUser> m_users;
};
