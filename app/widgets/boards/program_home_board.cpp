/*
 * Holds what the board tabs share: putting a controller and a nested navigator into a tab, pushing
 * pages from it, and two helpers for white, scrolling pages. A derived board calls setUp from its
 * constructor; until then the controller and navigator are null.
 */
#include "app/widgets/boards/program_home_board.h"

#include "app/managers/manager_navigator.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "toolkit/navigator.h"
#include "toolkit/route.h"

#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

ProgramHomeBoard::ProgramHomeBoard(QWidget *parent)
    : QWidget(parent)
{
}

// Call it once per board: it installs the widget's layout and takes ownership of the controller.
// The navigator's functions use guarded pointers, as they may run after the controller or the home
// is gone.
void ProgramHomeBoard::setUp(const toolkit::AppContext &context, RouteProgramHomeController *home,
                             ProgramHomePanelBaseContoller *controller, ListBuilder list, const QString &entryRoute,
                             BoardEntryRoute::Find find)
{
    m_controller = controller;
    m_controller->setParent(this);
    QPointer<ProgramHomePanelBaseContoller> board(controller);
    QPointer<RouteProgramHomeController> homeGuard(home);
    RoziziNavigator navigator;
    navigator.child = [board, list]() -> QWidget * {
        QWidget *page = list();
        // The page has to exist before it can be the controller's context, so this follows list().
        if (board)
            board->setContext(page);
        return page;
    };
    navigator.routes.insert(entryRoute, [context, homeGuard, board, find]() -> QWidget * {
        return new BoardEntryRoute(context, homeGuard, board, find);
    });
    m_navigator = navigator.build();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
}

// Takes over route on every path: a navigator receives it, or it is deleted here. This is a plain
// function, not a coroutine, so the push is made during the call and not first when the task is
// awaited.
QCoro::Task<QVariant> pushOnBoard(QWidget *context, toolkit::Route *route)
{
    NavigatorManager *manager = context ? NavigatorManager::of(context) : nullptr;
    if (manager && !manager->attachTable().isEmpty())
        return manager->push(route);
    if (toolkit::Navigator *own = context ? toolkit::Navigator::of(context) : nullptr)
        return own->push(route);
    delete route;
    return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
}

QWidget *whiteBackground(QWidget *widget)
{
    // A plain widget does not paint its palette's Window colour by itself; without this the white
    // set below would not show.
    widget->setAutoFillBackground(true);
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    widget->setPalette(white);
    return widget;
}

FastScrollArea *fillWithScroll(QWidget *page, FastScrollArea *scroll, QWidget *column)
{
    scroll->setWidget(whiteBackground(column));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // page must not have a layout yet, since a widget takes only one. The scroll area owns column,
    // and page owns the scroll area through this layout.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return scroll;
}
