#include "app/routes/route_program_home.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/widgets/panels/panel_from_dj_board.h"
#include "app/widgets/panels/panel_to_dj_board.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

RouteProgramHome::RouteProgramHome(QWidget *parent)
    : RouteProgramHome(std::nullopt, PanelDocking(), parent)
{
}

RouteProgramHome::RouteProgramHome(std::optional<ModelProgram> program, PanelDocking docking, QWidget *parent)
    : RouteAsyncStateBase(parent)
    , m_program(std::move(program))
    , m_docking(std::move(docking))
    , m_programID(m_program ? m_program->pid : 0)
    , m_boards{nullptr, nullptr}
{
}

QCoro::Task<void> RouteProgramHome::onReceiveRouteMessage(RouteMessage message)
{
    if (!m_program || m_program->pid == 0)
        m_programID = message.programID;
    co_return;
}

ScreenCode RouteProgramHome::screenCode() const
{
    if (m_program && !m_program->pName.isEmpty())
        return ScreenCode(QString(), m_program->pName);
    return ScreenCode(QString(), QStringLiteral("program ") + QString::number(m_programID));
}

void RouteProgramHome::didPop()
{
    RouteAsyncStateBase::didPop();
    FloatingBottomPanelController *panel = m_docking.panel;
    if (!panel || !m_docking.floatAgain)
        return;
    // After the next frame, when the page under it has come back.
    QMetaObject::invokeMethod(
        panel,
        [panel = m_docking.panel, floatAgain = m_docking.floatAgain] {
            if (panel && floatAgain())
                panel->toFloating();
        },
        Qt::QueuedConnection);
}

QWidget *RouteProgramHome::asyncBuild()
{
    if (m_docking.panel)
        m_docking.panel->toDock();
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString name = m_program && !m_program->pName.isEmpty() ? m_program->pName : QStringLiteral("#") + QString::number(m_programID);
    auto *title = new QLabel(QStringLiteral("프로그램 홈 ") + name);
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
