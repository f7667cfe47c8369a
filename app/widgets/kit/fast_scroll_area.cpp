#include "app/widgets/kit/fast_scroll_area.h"

#include "app/desktop/desktop_faster_scroll_controller.h"
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"

#include <QLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

FastScrollArea::FastScrollArea(int step, QWidget *parent)
    : QScrollArea(parent)
    , m_step(step)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new DesktopFasterScrollController(step, this);
    // The viewport takes each wheel event once, before the scroll bar moves.
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FastScrollArea::checkEnd);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &FastScrollArea::checkEnd);
}

bool FastScrollArea::scrollToRow(int row)
{
    QWidget *content = widget();
    QLayout *layout = content ? content->layout() : nullptr;
    QLayoutItem *item = layout && row >= 0 && row < layout->count() ? layout->itemAt(row) : nullptr;
    if (!item)
        return false;
    layout->activate();
    verticalScrollBar()->setValue(item->geometry().top());
    return true;
}

void FastScrollArea::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_followsBottomPanel || m_pageKeepsClear)
        return;
    // Known only once the area stands in its page.
    ControlFloatingBottomPanelPadding *padding = ControlFloatingBottomPanelPadding::of(this);
    if (!padding)
        return;
    // An area inside another one's content scrolls with it and never reaches the screen's
    // bottom by itself: the outer one keeps clear of the panel. Cut by the panel's height too,
    // a short inner list (a page's box of replies) would show no more than a row's first line.
    for (QWidget *up = parentWidget(); up && up != padding; up = up->parentWidget()) {
        if (qobject_cast<FastScrollArea *>(up))
            return;
    }
    m_followsBottomPanel = true;
    const auto apply = [this](const ControlFloatingBottomPanelPadding::Metrics &metrics) {
        setViewportMargins(0, 0, 0, int(std::lround(metrics.bottomPadding)));
    };
    apply(padding->metrics());
    connect(padding, &ControlFloatingBottomPanelPadding::metricsChanged, this, apply);
}

bool FastScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched == viewport() && m_pullToRefresh) {
        const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (dy > 0 && verticalScrollBar()->value() == verticalScrollBar()->minimum()) {
            m_pulled += dy;
            if (m_pulled >= kPullToRefresh) {
                m_pulled = 0;
                Q_EMIT refreshRequested();
            }
        } else {
            m_pulled = 0;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void FastScrollArea::checkEnd()
{
    const bool atEnd = isAtEnd(verticalScrollBar()->value(), verticalScrollBar()->maximum());
    // Once per arrival: rows appended below move the end away, and reaching it again counts.
    if (atEnd && !m_wasAtEnd)
        Q_EMIT reachedEnd();
    m_wasAtEnd = atEnd;
}
