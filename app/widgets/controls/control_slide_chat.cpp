#include "app/widgets/controls/control_slide_chat.h"

#include "app/controllers/controller_control_slide_chat.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_slide_chat_p.h"
#include "app/widgets/controls/control_sliding_up_panel.h"
#include "app/widgets/panels/panel_board.h"
#include "app/widgets/panels/panel_board_preview.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr auto kTag = "ControlSlideChat";
constexpr int kPanelRadius = 20;
} // namespace

SlideChatHandle::SlideChatHandle(QWidget *parent)
    : TapRow(parent)
{
    setObjectName(QStringLiteral("slideChatHandle"));
    setFixedSize(80, 15);
}

void SlideChatHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A rule 4 thick in the box below its inset of 10.
    painter.fillRect(QRect(0, 10 + (height() - 10 - 4) / 2, width(), 4), RoziziTheme::color(ThemeColor::black12));
}

void SlideChatHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

ControlSlideChat::ControlSlideChat(const toolkit::AppContext &context, QWidget *overlayHost, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(&context.get<ControlSlideChatController>())
    , m_overlayHost(overlayHost)
{
    setObjectName(QStringLiteral("ControlSlideChat"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_controller, &ControlSlideChatController::animationChanged, this, &ControlSlideChat::follow);
    connect(&m_controller->dock().notifier(), &toolkit::ChangeNotifier::changed, this, [this] {
        placePanel();
        placeContent();
    });
}

ControlSlideChat::~ControlSlideChat()
{
    delete m_panel.data();
}

int ControlSlideChat::rightInset() const
{
    return int(std::lround(kFloatingRightInset * (1.0 - std::clamp(m_controller->dock().dockValue(), 0.0, 1.0))));
}

void ControlSlideChat::ensurePanel()
{
    if (m_panel)
        return;
    QWidget *host = m_overlayHost ? m_overlayHost.data() : window();
    if (!host || host == this)
        return;
    ControlSlidingUpPanel::Options options;
    options.minHeight = ControlSlideChatController::kMinHeight;
    options.maxHeight = m_controller->maxHeight(window()->height());
    options.radius = kPanelRadius;
    options.color = Qt::white;
    QPointer<ControlSlideChatController> controller(m_controller);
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
    m_panel = new ControlSlidingUpPanel(options, &m_controller->panelController(), host);
    m_panel->setFocusPolicy(Qt::ClickFocus);
    m_controller->setFocusTarget(m_panel);

    m_column = new QWidget;
    m_handle = new SlideChatHandle(m_column);
    m_stack = new QWidget(m_column);
    m_panel->setContent(m_column);
    m_panel->addDragArea(m_handle);
    m_panel->addDragArea(m_column);
    connect(m_handle, &SlideChatHandle::tapped, this, &ControlSlideChat::onHandleTapped);
    m_column->installEventFilter(this);

    // Follow the slot wherever its ancestors move it.
    for (QWidget *w = this; w && w != host; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
    host->installEventFilter(this);
    m_watched.append(host);
    m_panel->show();
    placePanel();
    follow();
}

void ControlSlideChat::follow()
{
    if (!m_panel)
        return;
    const bool boardPresent = m_controller->isBoardPresent();
    const bool previewPresent = m_controller->isPreviewPresent();
    bool built = false;
    if (boardPresent && !m_board) {
        m_board = new PanelBoard(m_context, true, m_stack);
        m_boardFade = new QGraphicsOpacityEffect(m_board);
        m_board->setGraphicsEffect(m_boardFade);
        m_board->show();
        built = true;
    } else if (!boardPresent && m_board) {
        delete m_board.data();
        m_boardFade = nullptr;
        built = true;
    }
    if (previewPresent && !m_preview) {
        m_preview = new PanelBoardPreview(m_context, m_stack);
        m_previewFade = new QGraphicsOpacityEffect(m_preview);
        m_preview->setGraphicsEffect(m_previewFade);
        m_panel->addDragArea(m_preview);
        connect(m_preview, &PanelBoardPreview::clicked, m_controller, &ControlSlideChatController::onPanelClick);
        m_preview->show();
        built = true;
    } else if (!previewPresent && m_preview) {
        delete m_preview.data();
        m_previewFade = nullptr;
        built = true;
    }
    if (built)
        Logger::build(kTag, BuildLoggingLevel::Panel);
    if (m_boardFade)
        m_boardFade->setOpacity(m_controller->mainFade());
    if (m_previewFade)
        m_previewFade->setOpacity(m_controller->previewFade());
    placeContent();
}

void ControlSlideChat::placePanel()
{
    if (!m_panel)
        return;
    // Sent away with the panel that holds its slot (under a page that hides it, such as the
    // visible radio).
    if (!m_controller->dock().panelShowing()) {
        m_panel->hide();
        return;
    }
    QWidget *host = m_panel->parentWidget();
    // The slot may be partly clipped (its slot grows and shrinks anchored at its bottom): the
    // collapsed panel takes only the part that shows.
    // Only the ancestors' bounds count: the panel itself lies over the slot and is no cover.
    QRect shown = isVisible() ? rect() : QRect();
    for (QWidget *w = parentWidget(); w && w != host && !shown.isEmpty(); w = w->parentWidget())
        shown &= QRect(mapFrom(w, QPoint(0, 0)), w->size());
    if (shown.isEmpty()) {
        if (m_controller->panelController().isPanelClosed())
            m_panel->hide();
        return;
    }
    m_panel->setMinHeight(shown.height());
    m_panel->setMaxHeight(m_controller->maxHeight(window()->height()));
    m_panel->setAnchor(QRect(mapTo(host, shown.topLeft()), shown.size()));
    m_panel->show();
    ControlSlidingUpPanel::stackAboveSlot({m_panel}, this);
}

void ControlSlideChat::placeContent()
{
    if (!m_column)
        return;
    const int inset = rightInset();
    const int width = m_column->width() - inset;
    m_handle->move((width - m_handle->width()) / 2, 0);
    m_stack->setGeometry(0, m_handle->height(), width, std::max(m_column->height() - m_handle->height(), 0));
    if (m_board)
        m_board->setGeometry(m_stack->rect());
    if (m_preview)
        m_preview->setGeometry(0, 0, m_stack->width(),
                               std::min(kPreviewHeight, m_stack->height()));
    keepBoardClearOfLiveIcons();
}

void ControlSlideChat::setLiveIcons(const QRect &icons)
{
    if (icons == m_liveIcons)
        return;
    m_liveIcons = icons;
    keepBoardClearOfLiveIcons();
}

void ControlSlideChat::keepBoardClearOfLiveIcons()
{
    if (!m_board || !m_panel)
        return;
    const QWidget *host = m_panel->parentWidget();
    m_board->setLiveIcons(m_liveIcons.isEmpty() ? QRect() : QRect(m_board->mapFrom(host, m_liveIcons.topLeft()), m_liveIcons.size()));
}

void ControlSlideChat::onHandleTapped()
{
    // A tap on the handle of the open chat closes it; on the collapsed one it opens it, as a
    // tap on the preview does.
    if (m_controller->panelController().isPanelClosed())
        m_controller->onPanelClick();
    else
        m_controller->panelClose();
}

bool ControlSlideChat::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves and resizes matter; other events (a hide, a child removed) also arrive while
    // the panel itself is being taken down, when it must not be touched any more.
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    if (watched == m_column && event->type() == QEvent::Resize)
        placeContent();
    if (m_panel) {
        if (watched == m_panel->parentWidget() || m_watched.contains(qobject_cast<QWidget *>(watched))) {
            placePanel();
            placeContent();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlSlideChat::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensurePanel();
    if (m_panel)
        m_panel->show();
    placePanel();
}

void ControlSlideChat::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The window system's hide (the window minimised) hides the panel with the window, and
    // without a window manager no show may follow: the panel is left as it stands then.
    if (event->spontaneous())
        return;
    if (m_panel)
        m_panel->hide();
}

void ControlSlideChat::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placePanel();
}

void ControlSlideChat::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanel();
    placeContent();
}
