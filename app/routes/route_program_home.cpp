#include "app/routes/route_program_home.h"

#include "app/widgets/panels/panel_from_dj_board.h"
#include "app/widgets/panels/panel_to_dj_board.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

RouteProgramHome::RouteProgramHome(QWidget *parent)
    : RouteAsyncStateBase(parent)
    , m_boards{nullptr, nullptr}
{
}

QCoro::Task<void> RouteProgramHome::onReceiveRouteMessage(RouteMessage message)
{
    m_programID = message.programID;
    co_return;
}

ScreenCode RouteProgramHome::screenCode() const
{
    return ScreenCode(QString(), QStringLiteral("program ") + QString::number(m_programID));
}

QWidget *RouteProgramHome::asyncBuild()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("프로그램 홈 #") + QString::number(m_programID));
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    m_tabs = new QTabBar;
    m_tabs->addTab(QStringLiteral("From DJ"));
    m_tabs->addTab(QStringLiteral("게시판"));
    layout->addWidget(m_tabs);
    m_pages = new QStackedWidget;
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(new QWidget);
    layout->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, &RouteProgramHome::selectTab);
    selectTab(0);
    return page;
}

PanelBoardPlaceholder *RouteProgramHome::board(int index) const
{
    return index >= 0 && index < m_boards.size() ? m_boards.at(index).data() : nullptr;
}

void RouteProgramHome::selectTab(int index)
{
    if (!m_pages || index == m_selected || index < 0 || index >= m_boards.size())
        return;
    if (PanelBoardPlaceholder *left = board(m_selected))
        left->controller()->onDeactive();
    m_selected = index;
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
    if (PanelBoardPlaceholder *shown = board(index)) {
        shown->controller()->onActive();
    } else {
        // A new board attaches its navigator by itself after its first frame.
        PanelBoardPlaceholder *created = index == 0 ? static_cast<PanelBoardPlaceholder *>(new PanelFromDJBoard)
                                                    : static_cast<PanelBoardPlaceholder *>(new PanelToDJBoard);
        QWidget *old = m_pages->widget(index);
        m_pages->insertWidget(index, created);
        m_pages->removeWidget(old);
        old->deleteLater();
        m_boards[index] = created;
    }
    m_pages->setCurrentIndex(index);
}
