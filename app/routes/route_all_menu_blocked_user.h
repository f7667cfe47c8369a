#pragma once

#include "app/models/model_blocked_user.h"
#include "app/navigation/route_state_base.h"

#include <QCoroTask>
#include <QList>

#include <memory>

class AsyncContent;
class ExpandableRow;
class MyDataManager;
class RouteAllMenuBlockedUserController;
class QVBoxLayout;
class TwoStateSwitch;

namespace toolkit {
class AppContext;
}

// The listeners this listener has hidden, each with "차단 해제", under the switch that
// leaves hidden listeners' lines out of the live chat ("HideUser"). The rows are the member's
// data's model of the hidden users, followed while shown: an unblock the server accepted
// removes its row there.
class RouteAllMenuBlockedUser : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 80;

    explicit RouteAllMenuBlockedUser(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteAllMenuBlockedUser() override;

    AsyncContent *content() const { return m_content; }
    ExpandableRow *hideRow() const { return m_hideRow; }
    TwoStateSwitch *hideSwitch() const { return m_hideSwitch; }
    // The rows shown, by hidden listener's number.
    QList<int> shownUsers() const;

    // Fetches the list (and the switch's value); the retry of a failed fetch runs it again.
    QCoro::Task<void> load();
    // Asks, then unblocks on "확인". A refused or unanswered request keeps the row.
    QCoro::Task<void> unblock(ModelBlockedUser user);

private:
    void showRows();

    MyDataManager &m_myData;
    std::unique_ptr<RouteAllMenuBlockedUserController> m_controller;
    AsyncContent *m_content;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
    ExpandableRow *m_hideRow;
    TwoStateSwitch *m_hideSwitch;
};
