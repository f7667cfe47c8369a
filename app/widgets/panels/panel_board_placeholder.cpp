/*
 * Sets up a nested navigator whose first page is a centred label with the title and whose one
 * named route opens an entry page with the same title. The controller is made first, because the
 * first page's builder hands it the label as its context.
 */
#include "app/widgets/panels/panel_board_placeholder.h"

#include "app/routes/rozizi_navigator.h"
#include "app/routes/rozizi_navigator_state.h"
#include "app/widgets/panels/panel_board_entry_placeholder.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

PanelBoardPlaceholder::PanelBoardPlaceholder(QString title, QString entryRoute, QWidget *parent, RouteProgramHomeController *home,
                                             int tabIndex)
    : QWidget(parent)
    , m_controller(new ProgramHomePanelBaseContoller(home, tabIndex, this))
{
    // The builder holds a guarded pointer, so a page built after the controller is gone simply
    // skips the hand-over.
    QPointer<ProgramHomePanelBaseContoller> controller(m_controller);
    RoziziNavigator navigator;
    navigator.child = [title, controller]() -> QWidget * {
        auto *list = new QLabel(title);
        list->setTextFormat(Qt::PlainText);
        list->setAlignment(Qt::AlignCenter);
        if (controller)
            controller->setContext(list);
        return list;
    };
    navigator.routes.insert(entryRoute, [title]() -> QWidget * { return new PanelBoardEntryPlaceholder(title); });
    m_navigator = navigator.build(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
}
