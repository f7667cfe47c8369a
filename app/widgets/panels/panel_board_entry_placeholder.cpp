/*
 * Shows the board name centred, then appends the ID from each route message: the name "Chat" with
 * boardID 7 reads "Chat #7".
 */
#include "app/widgets/panels/panel_board_entry_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

PanelBoardEntryPlaceholder::PanelBoardEntryPlaceholder(QString boardName, QWidget *parent)
    : RouteStateBase(parent)
    , m_boardName(std::move(boardName))
    , m_text(new QLabel(m_boardName))
{
    // Plain text shows any markup characters in the name literally.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

QCoro::Task<void> PanelBoardEntryPlaceholder::onReceiveRouteMessage(RouteMessage message)
{
    m_boardID = message.boardID;
    m_text->setText(m_boardName + QStringLiteral(" #") + QString::number(m_boardID));
    co_return;
}
