#include "app/routes/route_event.h"

#include "app/apis/api_get_info_vav_event_list.h"
#include "app/managers/manager_goto.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/tiles/tile_event.h"
#include "toolkit/fire_and_forget.h"

#include <QFrame>
#include <QVBoxLayout>

RouteEvent::RouteEvent(GotoManager &gotoManager, toolkit::AppContext pages, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("이벤트"), parent)
    , m_goto(gotoManager)
    , m_pages(std::move(pages))
{
}

const QList<ModelVavEvent> &RouteEvent::events() const
{
    static const QList<ModelVavEvent> none;
    return m_events ? *m_events : none;
}

void RouteEvent::afterFirstFrame()
{
    toolkit::fireAndForget(load(), tag());
    followLinksTo(m_goto, QStringLiteral("event"), [this] { followTarget(); });
}

QCoro::Task<void> RouteEvent::load()
{
    auto alive = lifeGuard();
    APIGetInfoVAVEventList api;
    QList<ModelVavEvent> list = co_await api.getList();
    if (!alive)
        co_return;
    m_events = list;
    showCards();
    followTarget();
}

void RouteEvent::showCards()
{
    auto *scroll = new FastScrollArea(80);
    scroll->setObjectName(QStringLiteral("eventCards"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *column = new QWidget;
    m_cards = new QVBoxLayout(column);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(0);
    for (const ModelVavEvent &event : *m_events)
        m_cards->addWidget(tileEvent(m_pages, event));
    m_cards->addStretch(1);
    scroll->setWidget(column);
    if (auto *box = qobject_cast<QVBoxLayout *>(layout())) {
        // The cards take the page; the title stays above them.
        while (box->count() > 0 && box->itemAt(box->count() - 1)->spacerItem())
            delete box->takeAt(box->count() - 1);
        if (box->count() > 0 && box->itemAt(0)->spacerItem())
            delete box->takeAt(0);
        box->addWidget(scroll, 1);
    }
}

void RouteEvent::followTarget()
{
    // The link waits for the list.
    if (!m_events)
        return;
    if (const std::optional<int> id = m_goto.id()) {
        for (const ModelVavEvent &event : *m_events) {
            if (event.eventID == *id) {
                m_openedEventID = id;
                toolkit::fireAndForget(TileEvent::openEvent(this, m_pages, event), tag());
                break;
            }
        }
    }
    m_goto.clear();
}
