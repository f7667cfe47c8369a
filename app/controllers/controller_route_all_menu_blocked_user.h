#pragma once

#include "app/controllers/load_state.h"
#include "app/models/kept_list.h"
#include "app/models/model_blocked_user.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>

class AppSettingManager;
class DialogPresenter;
class MyDataManager;
class QWidget;

namespace toolkit {
class AppContext;
}

// The blocked-user page's state and decisions: the value of its switch ("HideUser": hidden
// listeners' lines left out of the live chat), how the page stands, and the unblocking of a
// listener, asked first and told when it did not happen. The rows are the member's data's
// model of the hidden users (blockedUsers()), which an unblock the server accepted changes;
// the page reads and follows it. Tells changed() as a load starts, has read the switch's
// value and ends.
class RouteAllMenuBlockedUserController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Reads the personal data, the settings and the dialog presenter from context (all
    // required).
    explicit RouteAllMenuBlockedUserController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~RouteAllMenuBlockedUserController() override;

    const KeptList<ModelBlockedUser> &blockedUsers() const;
    // Loading until the switch's value and the list were read; then the list as the model holds
    // it (empty without a hidden listener), or the error when the list could not be read: the
    // list the application holds stays, only this page shows the failure.
    LoadState state() const;
    // The switch's value as last read or stored; off until read.
    bool hideUser() const { return m_hideUser; }

    // Reads the switch's value, then the hidden users; the retry of a failed read runs it again.
    QCoro::Task<void> load();
    // Stores the switch's value and answers it.
    QCoro::Task<bool> setHideUser(bool value);
    // Asks over page, then unblocks the listener on "확인". A refusal (told with the server's
    // reason), a request found not made and one whose outcome is not known keep the listener
    // and are told; an accepted one leaves the model.
    QCoro::Task<void> unblock(QPointer<QWidget> page, ModelBlockedUser user);

private:
    enum class Phase {
        loading,
        read,
        failed
    };

    MyDataManager &m_myData;
    AppSettingManager &m_settings;
    DialogPresenter &m_dialogs;
    Phase m_phase = Phase::loading;
    bool m_hideUser = false;
};
