#pragma once

#include "app/navigation/route_state_base.h"

#include <QList>

#include <memory>

class AsyncContent;
class ExpandableRow;
class RouteAllMenuBlockedUserController;
class QVBoxLayout;
class TwoStateSwitch;

namespace toolkit {
class AppContext;
}

// The listeners this listener has hidden, each with "차단 해제", under the switch that
// leaves hidden listeners' lines out of the live chat ("HideUser"). The rows are the member's
// data's model of the hidden users, followed while shown: an unblock the server accepted
// removes its row there. Its controller holds the page's state and makes its requests.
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

private:
    // Shows the controller's state: the switch's value, and the rows once the list was read.
    void follow();
    void showRows();

    std::unique_ptr<RouteAllMenuBlockedUserController> m_controller;
    AsyncContent *m_content;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
    ExpandableRow *m_hideRow;
    TwoStateSwitch *m_hideSwitch;
};
