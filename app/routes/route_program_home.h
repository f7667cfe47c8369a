#pragma once

#include "app/routes/route_async_state_base.h"

#include <QList>
#include <QPointer>

class PanelBoardPlaceholder;
class QStackedWidget;
class QTabBar;

// Stands in for the programme home until its screens exist: the page of the route "/home"
// of the main screen's nested navigator, with the two board tabs ("From DJ" first, then
// "게시판"), each built when first selected, each with its own nested navigator.
class RouteProgramHome : public RouteAsyncStateBase
{
    Q_OBJECT
public:
    explicit RouteProgramHome(QWidget *parent = nullptr);

    int programID() const { return m_programID; }
    QCoro::Task<void> onReceiveRouteMessage(RouteMessage message) override;
    ScreenCode screenCode() const override;

    void selectTab(int index);
    PanelBoardPlaceholder *board(int index) const;

protected:
    QWidget *asyncBuild() override;

private:
    int m_programID = 0;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QPointer<PanelBoardPlaceholder>> m_boards;
    int m_selected = -1;
};
