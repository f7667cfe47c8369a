/*
 * Keeps three icons in step with the controller's data, one slide value from 0 to 1 for each. A
 * controller change goes to follow(), which starts the slides that are needed; their steps, like a
 * resize, end in place(), the one spot that derives geometry, visibility, mask and the reported
 * icon area from the current values. Clicks start the controller's tasks without waiting for them.
 */
#include "app/widgets/controls/control_floating_live_panel.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/panel_floating_live_controller.h"
#include "app/widgets/controls/live_panel.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QPointer>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "ControlFloatingLivePanel";

} // namespace

ControlFloatingLivePanel::ControlFloatingLivePanel(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<PanelFloatingLiveController>(context))
{
    setObjectName(QStringLiteral("floatingLivePanelArea"));
    // The order must match the Icon enum: the same index picks the icon, its slide and its row in
    // the column.
    m_icons = {new LivePanel(QString::fromLatin1(kVisibleRadioPicture), this), new LivePanel(QString::fromLatin1(kPollPicture), this),
               new LivePanel(QString::fromLatin1(kNoticePicture), this)};
    m_icons[visibleRadio]->setObjectName(QStringLiteral("liveVisibleRadioIcon"));
    m_icons[poll]->setObjectName(QStringLiteral("livePollIcon"));
    m_icons[notice]->setObjectName(QStringLiteral("liveNoticeIcon"));
    PanelFloatingLiveController *controller = m_controller.get();
    connect(m_icons[visibleRadio], &QAbstractButton::clicked, this, [this, controller] {
        toolkit::fireAndForget(controller->openVisibleRadio(this), QString::fromLatin1(kTag));
    });
    connect(m_icons[poll], &QAbstractButton::clicked, this, [this, controller] {
        toolkit::fireAndForget(controller->pollViewDialog(this), QString::fromLatin1(kTag));
    });
    connect(m_icons[notice], &QAbstractButton::clicked, this, [this, controller] {
        toolkit::fireAndForget(controller->openNotice(this), QString::fromLatin1(kTag));
    });
    connect(controller, &toolkit::ChangeNotifier::changed, this, &ControlFloatingLivePanel::follow);
    // The icons start where their data puts them.
    m_slides[visibleRadio].set(controller->visibleRadioIsEmpty() ? 0.0 : 1.0, {});
    m_slides[poll].set(controller->pollIsEmpty() ? 0.0 : 1.0, {});
    m_slides[notice].set(controller->noticeIsEmpty() ? 0.0 : 1.0, {});
    place();
}

ControlFloatingLivePanel::~ControlFloatingLivePanel()
{
    // The slides' step callbacks call place() on this object, so they are stopped before anything
    // it uses is torn down.
    for (toolkit::RouteTransition &slide : m_slides)
        slide.stop();
    m_controller->dispose();
}

void ControlFloatingLivePanel::follow()
{
    const std::array<bool, 3> present{!m_controller->visibleRadioIsEmpty(), !m_controller->pollIsEmpty(),
                                      !m_controller->noticeIsEmpty()};
    for (int i = 0; i < 3; ++i) {
        const double target = present[i] ? 1.0 : 0.0;
        // The value alone is not enough: a slide just started towards 0 may still read 1 when the
        // data returns, and must be turned back. A settled icon starts nothing.
        if (target != m_slides[i].value() || m_slides[i].isRunning())
            m_slides[i].run(target, kSlideMs, [this](double) { place(); }, {});
    }
    place();
}

void ControlFloatingLivePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

int ControlFloatingLivePanel::columnTop(int areaHeight)
{
    const int column = 3 * LivePanel::kHeight + 2 * kGap;
    // The highest top that still clears the bottom panel. If it is 90 the column starts at 90, if
    // 300 it stays at kTop (110), and if negative it starts at 0.
    const int clear = areaHeight - int(FloatingBottomPanelController::kFloatingSize) - kGapAboveBottomPanel - column;
    return std::max(0, std::min(kTop, clear));
}

void ControlFloatingLivePanel::place()
{
    const int screenWidth = parentWidget() ? parentWidget()->width() : width();
    const int left = screenWidth - kLeftFromScreenRight;
    // The left edge is measured from the parent's width, the right one from this widget's own.
    // With both 432 wide, left is 282 and the column is 432 - 50 - 282 = 100 wide.
    const int columnWidth = std::max(0, width() - kRight - left);
    QRegion inView;
    for (int i = 0; i < 3; ++i) {
        const double value = m_slides[i].value();
        // The visible radio's icon moves linearly, the other two on the fast-out-slow-in curve.
        const double curved = i == visibleRadio ? value : toolkit::PageRoute::curve(value);
        // In that column the visible radio's icon at value 0.5 stands 50 to the right of its
        // place; at 0 it is a full width away and hidden.
        const int away = static_cast<int>(std::lround(columnWidth * (1.0 - curved)));
        const QRect place(left + away, columnTop(height()) + i * (LivePanel::kHeight + kGap), columnWidth, LivePanel::kHeight);
        m_icons[i]->setGeometry(place);
        m_icons[i]->setVisible(value > 0.0);
        // Clipped to the panel, since a sliding icon can reach past the right edge; the mask and
        // the reported area then hold just the part inside.
        if (value > 0.0)
            inView += place.intersected(rect());
    }
    // Taps outside the icons go to what lies below; an empty mask would mean no mask.
    setVisible(!inView.isEmpty());
    if (!inView.isEmpty())
        setMask(inView);
    // One box around all icons in view: with the first and third showing, it also spans the empty
    // row between them.
    const QRect area = inView.boundingRect();
    // Steps that leave the box unchanged are not reported. The new box is stored before the
    // signal, so a listener calling iconsArea() reads the current one.
    if (area != m_iconsArea) {
        m_iconsArea = area;
        Q_EMIT iconsAreaChanged();
    }
}
