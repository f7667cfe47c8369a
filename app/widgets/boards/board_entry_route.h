#pragma once

#include "app/controllers/panel_detail_text_controller.h"
#include "app/navigation/route_state_base.h"

#include <QPointer>

#include <functional>
#include <optional>

class QStackedLayout;
class PanelDetailText;

// The page a board's named route opens for one entry (its route message's boardID): the
// wrong-link page until the board has that entry loaded and may open it, then the entry's
// detail page, which it keeps from then on (building it again would drop a typed reply).
// Every build collapses the programme home's header.
class BoardEntryRoute : public RouteStateBase
{
    Q_OBJECT
public:
    using Find = std::function<std::optional<DetailTextValues>(qint64 boardID)>;

    // board: notifies when what find answers may have changed.
    BoardEntryRoute(const toolkit::AppContext &context, RouteProgramHomeController *home, toolkit::ChangeNotifier *board, Find find,
                    QWidget *parent = nullptr);

    qint64 boardID() const { return m_boardID; }
    PanelDetailText *detail() const;
    bool showsWrongPage() const { return m_detail.isNull(); }

    QCoro::Task<void> onReceiveRouteMessage(RouteMessage message) override;

private:
    void rebuild();

    toolkit::AppContext m_context;
    QPointer<RouteProgramHomeController> m_home;
    QPointer<toolkit::ChangeNotifier> m_board;
    Find m_find;
    QStackedLayout *m_stack;
    QWidget *m_wrong;
    QPointer<PanelDetailText> m_detail;
    qint64 m_boardID = 0;
    bool m_received = false;
};
