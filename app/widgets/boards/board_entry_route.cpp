/*
 * Swaps the wrong-link page for an entry's detail page as soon as the entry can be found. The
 * route message and the board's notifications both lead to rebuild, which may run many times
 * before it succeeds, and does nothing while the detail page exists.
 */
#include "app/widgets/boards/board_entry_route.h"

#include "app/navigation/route_wrong_page.h"
#include "app/widgets/boards/panel_detail_text.h"
#include "toolkit/change_notifier.h"

#include <QStackedLayout>

BoardEntryRoute::BoardEntryRoute(const toolkit::AppContext &context, RouteProgramHomeController *home,
                                 toolkit::ChangeNotifier *board, Find find, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_home(home)
    , m_board(board)
    , m_find(std::move(find))
    , m_stack(new QStackedLayout(this))
    , m_wrong(new RouteWrongPage)
{
    setObjectName(QStringLiteral("BoardEntryRoute"));
    // The first widget added to the stack becomes the current one, so this page shows until a
    // detail page replaces it.
    m_stack->addWidget(m_wrong);
    if (m_board)
        connect(m_board, &toolkit::ChangeNotifier::changed, this, &BoardEntryRoute::rebuild);
}

PanelDetailText *BoardEntryRoute::detail() const
{
    return m_detail.data();
}

QCoro::Task<void> BoardEntryRoute::onReceiveRouteMessage(RouteMessage message)
{
    m_boardID = message.boardID;
    m_received = true;
    rebuild();
    co_return;
}

void BoardEntryRoute::rebuild()
{
    // Without m_received, a board notification arriving before the message would look up the
    // initial ID 0.
    if (m_detail || !m_received)
        return;
    // Done before the lookup, so it also happens when the entry is not found.
    if (m_home)
        m_home->collapseAppBar();
    const std::optional<DetailTextValues> values = m_find ? m_find(m_boardID) : std::nullopt;
    if (!values)
        return;
    // Made in the route, where it stands: moved in filled, all its widgets would be styled again.
    m_detail = new PanelDetailText(m_context, m_home, *values, this);
    m_stack->addWidget(m_detail);
    m_stack->setCurrentWidget(m_detail);
    // Kept from now on: later notifications change nothing here.
    if (m_board)
        disconnect(m_board, &toolkit::ChangeNotifier::changed, this, &BoardEntryRoute::rebuild);
}
