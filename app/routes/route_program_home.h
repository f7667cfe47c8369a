#pragma once

#include "app/models/model_program.h"
#include "app/routes/route_async_state_base.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class FloatingBottomPanelController;
class PanelBoardPlaceholder;
class QStackedWidget;
class QTabBar;

// Stands in for the programme home until its screens exist: the page of the route "/home"
// of the main screen's nested navigator, with the two board tabs ("From DJ" first, then
// "게시판"), each built when first selected, each with its own nested navigator.
//
// Opened from a channel page it is given the programme already fetched. While it is open
// the floating bottom panel is docked, so that it never floats over the page; after the page
// is popped the panel floats again where it floats (floatAgain, asked after the next frame).
class RouteProgramHome : public RouteAsyncStateBase
{
    Q_OBJECT
public:
    struct PanelDocking
    {
        QPointer<FloatingBottomPanelController> panel;
        std::function<bool()> floatAgain;
    };

    explicit RouteProgramHome(QWidget *parent = nullptr);
    RouteProgramHome(std::optional<ModelProgram> program, PanelDocking docking, QWidget *parent = nullptr);

    int programID() const { return m_programID; }
    const std::optional<ModelProgram> &program() const { return m_program; }
    QCoro::Task<void> onReceiveRouteMessage(RouteMessage message) override;
    ScreenCode screenCode() const override;
    void didPop() override;

    void selectTab(int index);
    PanelBoardPlaceholder *board(int index) const;

protected:
    QWidget *asyncBuild() override;

private:
    std::optional<ModelProgram> m_program;
    PanelDocking m_docking;
    int m_programID = 0;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QPointer<PanelBoardPlaceholder>> m_boards;
    int m_selected = -1;
};
