#pragma once

#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;
class RouteAllMenuController;
class SignInService;

// The all-menu tab (tab 4 of the main screen): the listener's station with "변경" to the
// region map, and the menu rows by sign-in state: simple mode, the member data (signed in),
// the recordings, the blocked users, the preferences, the usage tips, the customer-service
// centre, and logout or login. Screens open on the tab's navigator, the account pages on
// the root navigator; the rows follow the sign-in state after the member data, logout,
// login and the blocked users.
class RouteAllMenu : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 80;
    static constexpr int kStationRowHeight = 50;
    static constexpr int kIconSize = 25;

    explicit RouteAllMenu(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteAllMenu() override;

    QStringList rowTitles() const;
    // The row titled title, when it is shown.
    QPushButton *row(const QString &title) const;
    QLabel *regionLabel() const { return m_region; }
    QPushButton *changeButton() const { return m_change; }

    // Rebuilds the rows from the sign-in state and the station row from the current station.
    void rebuild();
    // "간편모드": the on-air tab on the current channel, simple mode on, the small window.
    void onSimpleMode();
    QCoro::Task<void> openMemberData();
    QCoro::Task<void> logIn();
    QCoro::Task<void> logOut();

private:
    struct Row
    {
        QString title;
        QString icon;
        QString name;
        std::function<void()> action;
    };
    QList<Row> rowsForState(bool signedIn);
    QPushButton *makeRow(const Row &row, bool last);
    void scheduleRebuild();
    // Pushes the screen build makes on the tab's navigator; the rows are rebuilt when it
    // comes back.
    QCoro::Task<void> openScreen(std::function<QWidget *(const toolkit::AppContext &)> build);

    toolkit::AppContext m_context;
    SignInService *m_signIn;
    std::unique_ptr<RouteAllMenuController> m_controller;
    QLabel *m_region;
    QPushButton *m_change;
    QVBoxLayout *m_rowColumn;
};
