#pragma once

#include "app/routes/route_placeholder.h"

#include <QCoroTask>

#include <functional>

class QPushButton;

namespace toolkit {
class AppContext;
}

// Stands in for the all-menu tab (tab 4 of the main screen) until it is built, with the
// entries that are already needed: "간편모드" switches the main screen to the on-air tab on
// the current channel and turns simple mode on with its small window; "회원정보 변경" opens
// the member data, and the page shows the signed-in member's nickname; the settings
// entries open the region map, the blocked users, the preferences, the recordings and the
// usage tips.
class RouteAllMenu : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteAllMenu(QWidget *parent = nullptr);

    QPushButton *simpleModeButton() const { return m_simpleMode; }
    QPushButton *memberDataEntry() const { return m_memberData; }

    void onSimpleMode();
    // Opens the account package's member-data page on the root navigator and shows the
    // member it closes with.
    QCoro::Task<void> openMemberData();

private:
    void showMember();
    void addSettingsEntries();
    // Pushes the screen build makes on the nearest navigator (the main screen's nested one).
    void openScreen(const std::function<QWidget *(const toolkit::AppContext &)> &build);

    QPushButton *m_simpleMode;
    QPushButton *m_memberData;
};
