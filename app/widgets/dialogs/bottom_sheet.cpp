/*
 * Draws the box of a bottom sheet, turns a downward drag into a close request and shows such a box
 * on the root navigator. show() wraps the sheet in a modal route and waits for that route to
 * finish. The sheet does not close itself: it emits dragRequestsClose, which show() connects to
 * closeSheet().
 */
#include "app/widgets/dialogs/bottom_sheet.h"

#include "app/utils/logger.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

BottomSheet::BottomSheet(double heightShare, QWidget *parent)
    : QWidget(parent)
    , m_heightShare(heightShare)
{
}

// The width plays no part; without a parent there is no area to take a share of, and the size hint
// decides.
int BottomSheet::heightForWidth(int) const
{
    const QWidget *area = parentWidget();
    return area ? static_cast<int>(std::lround(area->height() * m_heightShare)) : sizeHint().height();
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    const QRectF r = rect();
    // The path runs clockwise from the bottom left; only the two top corners are curved, each with
    // its control point in the corner.
    box.moveTo(r.left(), r.bottom() + 1);
    box.lineTo(r.left(), r.top() + kRadius);
    box.quadTo(r.left(), r.top(), r.left() + kRadius, r.top());
    box.lineTo(r.right() + 1 - kRadius, r.top());
    box.quadTo(r.right() + 1, r.top(), r.right() + 1, r.top() + kRadius);
    box.lineTo(r.right() + 1, r.bottom() + 1);
    box.closeSubpath();
    painter.fillPath(box, Qt::white);
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragFrom = event->globalPosition().y();
    event->accept();
}

void BottomSheet::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom)
        return;
    // The button is no longer held although no release arrived here, so the drag is dropped.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_dragFrom.reset();
        return;
    }
    // From a press at y 500, a move to 560 is not enough and 561 closes; an upward drag gives a
    // negative distance.
    if (event->globalPosition().y() - *m_dragFrom > kDragToClose) {
        // Cleared before the signal, so one press asks for closing at most once.
        m_dragFrom.reset();
        Q_EMIT dragRequestsClose();
    }
}

void BottomSheet::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragFrom.reset();
    event->accept();
}

namespace bottom_sheet {

QCoro::Task<void> show(QPointer<QWidget> context, std::function<BottomSheet *()> build, QString tag)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error(tag, QStringLiteral("no navigator to show the sheet on"));
        co_return;
    }
    toolkit::ModalRoute::Options options;
    options.placement = toolkit::ModalRoute::Placement::bottom;
    options.barrierDismissible = true;
    auto *route = new toolkit::ModalRoute(
        [build]() -> QWidget * {
            BottomSheet *sheet = build();
            QObject::connect(sheet, &BottomSheet::dragRequestsClose, sheet, [sheet] { closeSheet(sheet); });
            return sheet;
        },
        options);
    route->setWillPop([] { return true; });
    auto shown = navigator->push(route);
    co_await shown;
}

bool closeSheet(QWidget *widget)
{
    return dialog_parts::closeDialog(widget);
}

} // namespace bottom_sheet
