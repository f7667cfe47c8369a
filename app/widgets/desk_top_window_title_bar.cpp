/*
 * Builds the window's own title bar with a page area below it, and turns clicks on the bar into
 * window manager calls. A transparent drag area lies over the title; the event filter places it
 * and catches presses there to move or maximise the window. Window manager signals come back into
 * the two sync methods, which show or hide parts of the bar. The close button asks first, in a
 * coroutine that may outlive the widget. When an updater is given, its overlay is stacked over the
 * page.
 */
#include "app/widgets/desk_top_window_title_bar.h"

#include "app/controllers/desktop_update_controller.h"
#include "app/desktop/desktop_window_size.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/desktop_update_overlay.h"
#include "app/widgets/desktop_window_opacity_control.h"
#include "app/widgets/dialogs/dialog_quit.h"
#include "platform/window_manager.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/second_press_guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "DeskTopWindowTitleBar";

QToolButton *barButton(const QString &icon, const QString &objectName, int iconSize)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(assetIcon(icon));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    // A click on the bar leaves the keyboard focus where it is in the page.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(DeskTopWindowTitleBar::kBarHeight + 6, DeskTopWindowTitleBar::kBarHeight);
    button->setStyleSheet(RoziziTheme::sheet(u"QToolButton { border: none; background: transparent; }"
                                             "QToolButton:hover { background: @white12; }"));
    return button;
}

// The page and, stacked over it, the updater's overlay; both fill the area.
class PageArea : public QWidget
{
public:
    using QWidget::QWidget;
    void resizeEvent(QResizeEvent *) override
    {
        // The children overlap, so their geometry is set by hand instead of by a layout; children
        // that are not widgets are skipped.
        for (QObject *child : children()) {
            if (auto *w = qobject_cast<QWidget *>(child))
                w->setGeometry(rect());
        }
    }
};

} // namespace

DeskTopWindowTitleBar::DeskTopWindowTitleBar(QWidget *page, Services services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_page(page)
    , m_bar(new QWidget)
    , m_icon(barButton(QStringLiteral(":/assets/images/ic_launcher.png"), QStringLiteral("titleBarIcon"), 18))
    , m_title(new QLabel(QStringLiteral("VAV dod")))
    , m_drag(new QWidget)
    , m_titleArea(new QWidget)
    , m_minimize(barButton(QStringLiteral(":/assets/images/ic_titleBar/ic_minimize.png"), QStringLiteral("titleBarMinimize"), 16))
    , m_close(barButton(QStringLiteral(":/assets/images/ic_titleBar/ic_close.png"), QStringLiteral("titleBarClose"), 16))
    , m_pageArea(new PageArea)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("DeskTopWindowTitleBar"));
    // A QWidget subclass needs this to paint a style sheet background. The selector is the object
    // name, so the children do not take the colour.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(RoziziTheme::sheet(u"#DeskTopWindowTitleBar { background: @windowDark; }"));

    m_bar->setObjectName(QStringLiteral("titleBar"));
    m_bar->setFixedHeight(kBarHeight);
    m_title->setObjectName(QStringLiteral("titleBarTitle"));
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; @small; background: transparent; }"));
    m_drag->setObjectName(QStringLiteral("titleBarDragArea"));
    m_drag->setAttribute(Qt::WA_TranslucentBackground);
    m_drag->installEventFilter(this);
    // A double click on the bar maximises: its second press is the bar's.
    toolkit::SecondPressGuard::takesDoubleClick(m_drag);
    // Lets placeDragArea run when this area is resized or laid out again.
    m_titleArea->installEventFilter(this);

    // The title under the drag area; the opacity control at its right end, above both.
    auto *titleRow = new QHBoxLayout(m_titleArea);
    titleRow->setContentsMargins(4, 0, 0, 0);
    titleRow->setSpacing(0);
    titleRow->addWidget(m_title, 1);
    // Not added to the layout, because it overlaps the title; placeDragArea sets its geometry.
    m_drag->setParent(m_titleArea);
    // Without settings no control is made, so later code tests m_opacity before using it.
    if (m_services.settings) {
        m_opacity = new DesktopWindowOpacityControl(*m_services.settings);
        titleRow->addWidget(m_opacity, 0, Qt::AlignVCenter);
    }

    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_icon);
    row->addWidget(m_titleArea, 1);
    row->addWidget(m_minimize);
    row->addWidget(m_close);

    // Parented before the overlay is created: later siblings lie above earlier ones.
    m_page->setParent(m_pageArea);
    DesktopUpdateController *updates = m_services.updater ? new DesktopUpdateController(*m_services.updater, this) : nullptr;
    if (updates)
        m_overlay = new DesktopUpdateOverlay(*updates, m_services.dialogContext, m_pageArea);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_pageArea, 1);

    // Our own window menu (the window has no system frame to offer one).
    platform::IWindowManager *wm = m_services.windowManager;
    // The actions below hold wm as a plain pointer, so the window manager must outlive this
    // widget. Without one the menu items do nothing.
    auto add = [this](const QString &text, const QString &name, std::function<void()> action) {
        QAction *item = m_menu->addAction(text);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, std::move(action));
        return item;
    };
    add(QStringLiteral("복원"), QStringLiteral("menuRestore"), [wm] { if (wm) { wm->unmaximize(); wm->restore(); } });
    add(QStringLiteral("이동"), QStringLiteral("menuMove"), [wm] { if (wm) wm->startDragging(); });
    add(QStringLiteral("크기 조정"), QStringLiteral("menuSize"), [] {})->setEnabled(false); // the size is fixed
    add(QStringLiteral("최소화"), QStringLiteral("menuMinimize"), [wm] { if (wm) wm->minimize(); });
    add(QStringLiteral("최대화"), QStringLiteral("menuMaximize"), [wm] { if (wm) wm->maximize(); });
    m_menu->addSeparator();
    // Calls close() directly, without the question that onClose asks.
    add(QStringLiteral("닫기"), QStringLiteral("menuClose"), [wm] { if (wm) wm->close(); });

    connect(m_icon, &QToolButton::clicked, this, &DeskTopWindowTitleBar::showWindowMenu);
    connect(m_minimize, &QToolButton::clicked, this, [wm] { if (wm) wm->minimize(); });
    connect(m_close, &QToolButton::clicked, this, &DeskTopWindowTitleBar::onClose);
    if (wm) {
        for (auto signal : {&platform::IWindowManager::maximized, &platform::IWindowManager::unmaximized,
                            &platform::IWindowManager::restored})
            connect(wm, signal, this, &DeskTopWindowTitleBar::syncWindowState);
        connect(wm, &platform::IWindowManager::resized, this, &DeskTopWindowTitleBar::syncOpacityControl);
    }
    // The signals tell of later changes; these two calls set the starting state.
    syncWindowState();
    syncOpacityControl();

    if (updates) {
        // The overlay has been given the controller by now, so it is in place before the start.
        // Without a version the controller is not started.
        if (m_services.runningVersion.isEmpty())
            Logger::debug(kTag, QStringLiteral("update: the application version is not available yet"));
        else
            updates->start(m_services.runningVersion);
    }
}

void DeskTopWindowTitleBar::syncWindowState()
{
    // No window manager counts as not maximised. Hiding the drag area also ends moving and double
    // clicking there while maximised; the menu can still restore the window.
    const bool maximized = m_services.windowManager && m_services.windowManager->isMaximized();
    m_drag->setVisible(!maximized);
    m_minimize->setVisible(!maximized);
}

void DeskTopWindowTitleBar::syncOpacityControl()
{
    if (!m_opacity)
        return;
    // Hidden at exactly 200 by 300. The size comes from DesktopWindowSize, not from this widget's
    // own geometry.
    m_opacity->setVisible(DesktopWindowSize::kDesktopWindowSize() != QSize(200, 300));
    m_opacity->layoutForWindowWidth(DesktopWindowSize::kDesktopWindowSize().width());
}

void DeskTopWindowTitleBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncOpacityControl();
}

void DeskTopWindowTitleBar::placeDragArea()
{
    // Over the title, up to the opacity control.
    const int right = m_opacity && m_opacity->isVisible() ? m_opacity->geometry().left() : m_titleArea->width();
    m_drag->setGeometry(0, 0, right, m_titleArea->height());
    // The drag area must lie above the title for presses on the title to reach the filter.
    m_drag->raise();
}

bool DeskTopWindowTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    // No return here: the title area still has to handle the event itself.
    if (watched == m_titleArea && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeDragArea();
    if (watched == m_drag && m_services.windowManager) {
        platform::IWindowManager &wm = *m_services.windowManager;
        // Presses of other buttons go on to the widget. Returning true ends the event here, as the
        // move is now the window manager's.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            wm.startDragging();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (wm.isMaximized())
                wm.unmaximize();
            else
                wm.maximize();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DeskTopWindowTitleBar::showWindowMenu()
{
    // popup returns at once, unlike exec; the point is the icon's bottom left corner.
    m_menu->popup(m_icon->mapToGlobal(QPoint(0, m_icon->height())));
}

void DeskTopWindowTitleBar::onClose()
{
    // One question at a time: clicks while the dialog is open do nothing.
    if (m_dialogOpen)
        return;
    m_dialogOpen = true;
    // The pointer is a parameter, not a capture: parameters live in the coroutine's frame, while
    // the lambda is gone once onClose returns.
    auto ask = [](QPointer<DeskTopWindowTitleBar> self) -> QCoro::Task<void> {
        // No check is needed yet, as the body runs within onClose up to its first suspension.
        const QPointer<QWidget> context = self->m_services.dialogContext;
        const bool quit = co_await askToQuitApp(context, false);
        // The widget may have been destroyed while the dialog was open, so no member may be
        // touched before this test.
        if (!self)
            co_return;
        // Cleared for either answer and before close(), so the button can ask again if the window
        // stays.
        self->m_dialogOpen = false;
        if (quit && self->m_services.windowManager)
            self->m_services.windowManager->close();
    };
    toolkit::fireAndForget(ask(QPointer<DeskTopWindowTitleBar>(this)), QString::fromLatin1(kTag));
}
