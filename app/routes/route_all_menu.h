#pragma once

#include "app/routes/route_placeholder.h"

#include <QCoroTask>

class QPushButton;

// Stands in for the all-menu tab (tab 4 of the main screen) until it is built. It already
// leads to what is built behind it: the member data ("회원정보 변경"), and shows the
// signed-in member's nickname.
class RouteAllMenu : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteAllMenu(QWidget *parent = nullptr);

    QPushButton *memberDataEntry() const { return m_memberData; }
    // Opens the account package's member-data page on the root navigator and shows the
    // member it closes with.
    QCoro::Task<void> openMemberData();

private:
    void showMember();

    QPushButton *m_memberData;
};
