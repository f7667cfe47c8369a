#include "app/widgets/controls/control_slide_player.h"

#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_podcast_player.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/controls/control_slide_player_p.h"
#include "app/widgets/controls/control_sliding_up_panel.h"
#include "app/widgets/controls/rounded_clip.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "ControlSlidePlayer";

// A rectangle with its top corners rounded (the bottom edge rests on the slot).
QPainterPath topRounded(const QRectF &rect, double radius)
{
    return rounded_clip::outline(rect, radius, rounded_clip::Corners::top);
}

// A layer at opacity: present and taking input only while it shows at all. It is drawn
// through an effect only while it is partly transparent: a widget with an effect counts as
// see-through, and every repaint of the bar's ticks would draw what lies under it again.
void fade(QWidget *layer, double opacity)
{
    if (!layer)
        return;
    layer->setVisible(opacity > 0.0);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(layer->graphicsEffect());
    if (opacity > 0.0 && opacity < 1.0) {
        if (!effect) {
            effect = new QGraphicsOpacityEffect;
            layer->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    } else if (effect) {
        layer->setGraphicsEffect(nullptr);
    }
}

} // namespace

SlidePlayerShadow::SlidePlayerShadow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("slidePlayerShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SlidePlayerShadow::follow(const QRect &panel, double radius)
{
    const QRect around = panel.adjusted(-kReach, -kReach, kReach, kReach);
    if (around == geometry() && radius == m_radius)
        return;
    m_radius = radius;
    setGeometry(around);
    update();
}

void SlidePlayerShadow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF panel = QRectF(rect()).adjusted(kReach, kReach, -kReach, -kReach);
    const QColor color = RoziziTheme::color(ThemeColor::shadow);
    // Rings one pixel wide outwards from the panel's edge: full colour within the spread,
    // then fading out over the blur.
    for (int d = 1; d <= kReach; ++d) {
        const double inner = d - 1;
        QPainterPath ring = topRounded(panel.adjusted(-d, -d, d, d), m_radius > 0 ? m_radius + d : 0);
        ring.addPath(topRounded(panel.adjusted(-inner, -inner, inner, inner), m_radius > 0 ? m_radius + inner : 0));
        ring.setFillRule(Qt::OddEvenFill);
        const double t = d <= kSpread ? 0.0 : double(d - kSpread) / (kBlur + 1);
        painter.setOpacity((1.0 - t) * (1.0 - t));
        painter.fillPath(ring, color);
    }
}

ControlSlidePlayer::ControlSlidePlayer(const toolkit::AppContext &context, QWidget *overlayHost, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(&context.get<ControllerControlSlidePlayer>())
    , m_dock(context.find<FloatingBottomPanelController>())
    , m_overlayHost(overlayHost)
{
    setObjectName(QStringLiteral("ControlSlidePlayer"));
    // The panel laid over the slot takes the input.
    setAttribute(Qt::WA_TransparentForMouseEvents);

    // The layers, laid in the slot until the panel takes them.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("slidePlayerContent"));
    m_content->installEventFilter(this);
    m_bar = new ControlRadioPlayer(context, true, m_content);
    // Its own white ground keeps its scrolling subtitle and ticks from drawing the panel again.
    m_bar->setAutoFillBackground(true);
    QPalette ground = m_bar->palette();
    ground.setColor(QPalette::Window, Qt::white);
    m_bar->setPalette(ground);

    ControllerControlSlidePlayer *controller = m_controller.data();
    connect(controller, &toolkit::ChangeNotifier::changed, this, &ControlSlidePlayer::follow);
    // Whether the listener may pull the panel follows the player's mode.
    connect(&controller->playerProvider(), &toolkit::ChangeNotifier::changed, this, &ControlSlidePlayer::follow);
    connect(controller, &ControllerControlSlidePlayer::panelOpenRequested, this, [this] {
        if (m_panel)
            m_panel->open();
    });
    connect(controller, &ControllerControlSlidePlayer::panelCloseRequested, this, [this] {
        if (m_panel)
            m_panel->close();
    });
    if (m_dock) {
        const auto docking = [this] {
            follow();
            placePanel();
        };
        connect(m_dock, &FloatingBottomPanelController::frameChanged, this, docking);
        connect(m_dock, &toolkit::ChangeNotifier::changed, this, docking);
    }
    Logger::build(kTag, BuildLoggingLevel::Panel);
    follow();
}

ControlSlidePlayer::~ControlSlidePlayer()
{
    if (m_panel && m_controller)
        m_controller->setPanelAttached(false);
    delete m_shadow.data();
    delete m_edge.data();
    delete m_panel.data();
}

ControlSlidingUpPanel *ControlSlidePlayer::panel() const
{
    return m_panel.data();
}

ControlRadioPlayer *ControlSlidePlayer::playerBar() const
{
    return m_bar.data();
}

ControlPodcastPlayer *ControlSlidePlayer::podcastPlayer() const
{
    return m_podcast.data();
}

int ControlSlidePlayer::openHeight(int hostHeight, int slotBottom)
{
    return std::max(0, std::min(hostHeight - kOpenReserve, slotBottom));
}

double ControlSlidePlayer::dockValue() const
{
    return m_dock ? std::clamp(m_dock->dockAnimationController().value(), 0.0, 1.0) : 0.0;
}

int ControlSlidePlayer::rightInset() const
{
    return int(std::lround(kFloatingRightInset * (1.0 - dockValue())));
}

bool ControlSlidePlayer::hasShadow() const
{
    return m_dock && dockValue() >= 1.0;
}

QWidget *ControlSlidePlayer::host() const
{
    return m_overlayHost ? m_overlayHost.data() : window();
}

void ControlSlidePlayer::ensurePanel()
{
    if (m_panel)
        return;
    QWidget *over = host();
    if (!over || over == this || !over->isAncestorOf(this))
        return;
    ControlSlidingUpPanel::Options options;
    options.minHeight = kCollapsedHeight;
    options.maxHeight = kCollapsedHeight;
    options.color = Qt::white;
    const QPointer<ControllerControlSlidePlayer> controller = m_controller;
    options.onPanelSlide = [controller](double position) {
        if (controller)
            controller->onPanelSlide(position);
    };
    options.onPanelOpened = [controller] {
        if (controller)
            controller->onPanelOpened();
    };
    options.onPanelClosed = [controller] {
        if (controller)
            controller->onPanelClosed();
    };
    m_shadow = new SlidePlayerShadow(over);
    m_panel = new ControlSlidingUpPanel(options, nullptr, over);
    m_panel->setObjectName(QStringLiteral("slidePlayerPanel"));
    m_edge = new RoundedEdge(m_panel, options.color);
    m_panel->setContent(m_content);
    m_panel->addDragArea(m_content);
    m_panel->addDragArea(m_bar);
    if (m_podcast)
        m_panel->addDragArea(m_podcast);

    // Follow the slot wherever its ancestors move it.
    for (QWidget *w = parentWidget(); w && w != over; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
    over->installEventFilter(this);
    m_watched.append(over);
    ControlSlidingUpPanel::stackAboveSlot({m_shadow, m_edge, m_panel}, this);

    m_controller->setPanelAttached(true);
    placePanel();
    // A panel the controller opened before it was on screen starts open.
    m_panel->setPosition(m_controller->panelPosition());
    follow();
}

void ControlSlidePlayer::placePanel()
{
    if (!m_panel)
        return;
    QWidget *over = m_panel->parentWidget();
    const QRect slot(mapTo(over, QPoint(0, 0)), size());
    m_panel->setMinHeight(slot.height());
    m_panel->setMaxHeight(std::max(slot.height(), openHeight(over->height(), slot.bottom() + 1)));
    m_panel->setAnchor(slot);
    m_panel->setVisible(isVisible());
    clipCorners();
    m_shadow->follow(m_panel->geometry(), m_panel->radius());
    m_shadow->setVisible(isVisible() && hasShadow());
    placeContent();
}

void ControlSlidePlayer::follow()
{
    if (!m_content)
        return; // the host took the panel away
    if (m_controller->podcastPanelData() && !m_podcast) {
        m_podcast = new ControlPodcastPlayer(m_context, *m_controller, m_content);
        m_podcast->lower(); // under the bar
        if (m_panel)
            m_panel->addDragArea(m_podcast);
        Logger::build(kTag, BuildLoggingLevel::Panel);
    }
    const double podcast = m_controller->podcastOpacity();
    fade(m_podcast, podcast);
    fade(m_bar, m_controller->playerOpacity());
    m_bar->setAttribute(Qt::WA_TransparentForMouseEvents, m_controller->isShowReplyPage());
    if (m_panel) {
        m_panel->setRadius(kOpenRadius * podcast);
        clipCorners();
        m_panel->setDraggable(m_controller->isDraggable());
        m_shadow->follow(m_panel->geometry(), m_panel->radius());
        m_shadow->setVisible(m_panel->isVisible() && hasShadow());
    }
    placeContent();
}

void ControlSlidePlayer::clipCorners()
{
    // The layers fill the panel's rectangle: the mask cuts its rounded corners out of them,
    // and the edge under the panel draws the corners' edge pixels smooth.
    const QRect key(QPoint(int(std::lround(m_panel->radius() * 100)), 0), m_panel->size());
    if (key == m_maskKey || !m_edge)
        return;
    m_maskKey = key;
    if (m_panel->radius() < 0.5)
        m_edge->clear();
    else
        m_edge->setShape(m_panel->rect(), m_panel->radius(), rounded_clip::Corners::top);
}

void ControlSlidePlayer::placeContent()
{
    if (!m_content)
        return;
    if (!m_panel) {
        m_content->setGeometry(rect());
        m_content->show();
    }
    const int width = m_content->width();
    m_bar->setGeometry(0, 0, std::max(0, width - rightInset()), kCollapsedHeight);
    if (m_podcast)
        m_podcast->setGeometry(0, 0, width, m_panel ? m_panel->maxHeight() : m_content->height());
}

bool ControlSlidePlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (watched == m_content && event->type() == QEvent::Resize)
            placeContent();
        else if (m_watched.contains(qobject_cast<QWidget *>(watched)))
            placePanel();
    }
    return QWidget::eventFilter(watched, event);
}

void ControlSlidePlayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensurePanel();
    placePanel();
}

void ControlSlidePlayer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The window system's hide (the window minimised) hides the panel with the window, and
    // without a window manager no show may follow: the panel is left as it stands then.
    if (event->spontaneous())
        return;
    if (m_panel)
        m_panel->hide();
    if (m_shadow)
        m_shadow->hide();
}

void ControlSlidePlayer::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placePanel();
}

void ControlSlidePlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanel();
    placeContent();
}

SlidePlayerShadow *ControlSlidePlayer::shadow() const
{
    return m_shadow;
}
