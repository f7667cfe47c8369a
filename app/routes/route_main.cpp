#include "app/routes/route_main.h"

#include "app/controllers/control_emoji_container_messenger.h"
#include "app/controllers/controller_control_slide_chat.h"
#include "app/controllers/controller_control_slide_player.h"
#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_main.h"
#include "app/controllers/controller_route_onair.h"
#include "app/controllers/onair_main_screen.h"
#include "app/controllers/reports.h"
#include "app/controllers/tab_controller.h"
#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/ad_info.h"
#include "app/routes/route_ad.h"
#include "app/routes/route_all_menu.h"
#include "app/routes/route_event.h"
#include "app/routes/route_my.h"
#include "app/routes/route_onair.h"
#include "app/routes/route_pages.h"
#include "app/routes/route_program_home.h"
#include "app/routes/route_program_list.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_bottom_navigation_bar.h"
#include "app/widgets/controls/control_emoji_container.h"
#include "app/widgets/controls/control_floating_bottom_panel.h"
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"
#include "app/widgets/controls/control_floating_live_panel.h"
#include "app/widgets/controls/control_onair_appbar.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/desktop_accessibility_shortcut_screen.h"
#include "app/widgets/keyboard_height_provider.h"
#include "app/widgets/panels/panel_main_intro_title.h"
#include "app/widgets/panels/panel_program_home_header.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QKeyEvent>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

constexpr auto kTag = "RouteMain";

RouteMain::SimpleModePanelBuilder &simpleModePanelBuilder()
{
    static RouteMain::SimpleModePanelBuilder builder;
    return builder;
}

// The network watch's stop action stops the player through its stop check, as long as the
// player exists.
QCoro::Task<void> stopCheck(QPointer<PlayerProvider> player)
{
    if (player)
        co_await player->checkStop();
}

double easeInOutSine(double t)
{
    static const QEasingCurve curve(QEasingCurve::InOutSine);
    return curve.valueForProgress(t);
}

// Fades a widget; at full opacity it carries no effect (an effect costs a render pass).
void applyOpacity(QWidget *widget, double opacity)
{
    if (opacity >= 1.0) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// The guide's pictures are drawn across their boxes: from their @2x files when a screen of
// the application has a ratio above 1.
QImage asset(const QString &path)
{
    return assetImage(path, qGuiApp->devicePixelRatio());
}

// The widget the layers are placed in; it places them again when resized.
class LayerHost final : public QWidget
{
public:
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

// Takes every pointer event over the screen while the intro runs.
class InputBarrier final : public QWidget
{
public:
    explicit InputBarrier(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("introInputBarrier"));
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

// A tap area showing a picture fitted inside it (aspect kept), aligned to its right.
class PictureButton final : public QAbstractButton
{
public:
    PictureButton(const QString &name, QImage picture, QWidget *parent)
        : QAbstractButton(parent)
        , m_picture(std::move(picture))
    {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF shown = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF(width() - shown.width(), (height() - shown.height()) / 2), shown);
        painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
};

// A picture drawn at its own size, centred in its box; it takes no input.
class GuideHint final : public QWidget
{
public:
    GuideHint(const QString &name, QImage picture, QWidget *parent)
        : QWidget(parent)
        , m_picture(std::move(picture))
    {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize pictureSize() const { return m_picture.isNull() ? QSize(300, 60) : m_picture.size() / m_picture.devicePixelRatio(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF shown = QSizeF(pictureSize()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), m_picture);
    }

private:
    QImage m_picture;
};

// The first-use guide over the screen, which it covers, with its three tap areas (they work
// during the intro too, the guide lying above the intro's barrier). It is laid out from the
// page's size: the bars its hints point at (the channel tabs at the top, the bottom tabs with
// the on-air button) show through a light shade; between them a ground of its own hides the
// page's texts (the programme's title, the chat, the player), and the three hints and the
// three tap areas lie there, so that none is drawn over text the listener can read or a bar
// they see, whatever the page's height. Arrows
// join the hints to the window's title bar above the page and to the on-air button.
class GuideOverlay final : public QWidget
{
public:
    static constexpr int kHintGap = 16;

    GuideOverlay(std::function<void()> onMove, std::function<void()> onClose, std::function<void()> onCloseIcon, QWidget *parent)
        : QWidget(parent)
        , m_drag(new GuideHint(QStringLiteral("guideDragHint"), asset(QStringLiteral("assets/images/guide.png")), this))
        , m_swipe(new GuideHint(QStringLiteral("guideSwipeHint"), asset(QStringLiteral("assets/images/guide_swipe.png")), this))
        , m_onair(new GuideHint(QStringLiteral("guideOnairHint"), asset(QStringLiteral("assets/images/guide_onair.png")), this))
        , m_move(new PictureButton(QStringLiteral("guideMove"), asset(QStringLiteral("assets/images/guide_move.png")), this))
        , m_close(new PictureButton(QStringLiteral("guideClose"), asset(QStringLiteral("assets/images/guide_close.png")), this))
        , m_closeIcon(new PictureButton(QStringLiteral("guideCloseIcon"), asset(QStringLiteral("assets/images/ic_main/ic_close_white.png")), this))
    {
        setObjectName(QStringLiteral("mainGuide"));
        connect(m_move, &QAbstractButton::clicked, this, std::move(onMove));
        connect(m_close, &QAbstractButton::clicked, this, std::move(onClose));
        connect(m_closeIcon, &QAbstractButton::clicked, this, std::move(onCloseIcon));
    }

    // The part of the page under the guide's own ground, where the hints lie.
    QRect hintArea() const
    {
        const int top = ControlOnairAppbar::kHeight;
        const int bottom = height() - RouteMain::kBottomBarHeight - RouteMain::kBottomBarRaise;
        return QRect(0, top, width(), std::max(0, bottom - top));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect deep = hintArea();
        painter.fillRect(QRect(0, 0, width(), deep.top()), RoziziTheme::color(ThemeColor::black75));
        painter.fillRect(deep, RoziziTheme::color(ThemeColor::black));
        painter.fillRect(QRect(0, deep.bottom() + 1, width(), height() - deep.bottom() - 1), RoziziTheme::color(ThemeColor::black75));

        // Up to the title bar above the page, from beside the drag hint.
        const QRect drag = m_drag->geometry();
        QPainterPath up(QPointF(drag.left() - 8, drag.top() + 24));
        up.cubicTo(QPointF(drag.left() - 20, drag.top() + 10), QPointF(drag.left() - 28, drag.top() - 30), QPointF(drag.left() - 24, 2));
        arrow(painter, up);
        // Down to the on-air button, ringed.
        const QPointF button(width() / 2.0, height() - RouteMain::kBottomBarHeight / 2.0 - RouteMain::kBottomBarRaise / 2.0);
        QPainterPath down(QPointF(button.x(), m_onair->geometry().bottom() + 6));
        down.lineTo(QPointF(button.x(), button.y() - kRing - 6));
        arrow(painter, down);
        QPen ring(RoziziTheme::color(ThemeColor::white), 2, Qt::CustomDashLine, Qt::RoundCap);
        ring.setDashPattern({2.0, 3.0});
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(button, kRing, kRing);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int w = width();
        // Every tap area lies on the guide's own ground, clear of the bars that show through
        // its shade: the close mark at the ground's top right, below the channel tabs; "다시
        // 보지 않기" at its bottom right, above the bottom tabs, and the link to the usage tips
        // right above it.
        const QRect area = hintArea();
        const int closeWidth = w / 3;
        m_close->setGeometry(w - closeWidth, area.bottom() - kHintGap / 2 - kTapHeight + 1, closeWidth, kTapHeight);
        const int moveWidth = w / 2;
        m_move->setGeometry(w - moveWidth, m_close->geometry().top() - kTapHeight, moveWidth, kTapHeight);
        m_closeIcon->setGeometry(qRound(w - w * 0.03) - kCloseIconSize, area.top() + kHintGap / 2, kCloseIconSize, kCloseIconSize);

        // The drag hint under the channel tabs, beside the arrow up and left of the close
        // mark; the on-air hint above the tap areas and the arrow down; the swipe hint in the
        // middle of what is left.
        const auto fittedTo = [](QSize size, int room) { return size.width() <= room ? size : size.scaled(room, size.height(), Qt::KeepAspectRatio); };
        const auto fitted = [&](QSize size) { return fittedTo(size, w - 2 * kHintGap); };
        // The arrow up takes the 34 px left of the drag hint.
        const int dragLeft = 34;
        const QSize drag = fittedTo(m_drag->pictureSize(), m_closeIcon->geometry().left() - kHintGap / 2 - dragLeft);
        m_drag->setGeometry(dragLeft, area.top() + kHintGap, drag.width(), drag.height());
        const QSize onair = fitted(m_onair->pictureSize());
        const int onairBottom = std::min(m_move->geometry().top(), area.bottom() - int(kRing) - 24) - kHintGap / 2;
        m_onair->setGeometry((w - onair.width()) / 2, onairBottom - onair.height(), onair.width(), onair.height());
        const QSize swipe = fitted(m_swipe->pictureSize());
        const int middle = (m_drag->geometry().bottom() + m_onair->geometry().top()) / 2;
        m_swipe->setGeometry((w - swipe.width()) / 2, middle - swipe.height() / 2, swipe.width(), swipe.height());
    }
    // The guide covers the screen: a tap beside its areas reaches nothing under it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

private:
    static constexpr qreal kRing = 34;
    static constexpr int kTapHeight = 50;
    static constexpr int kCloseIconSize = 40;

    // A dashed arrow along a path with a solid head at its end.
    static void arrow(QPainter &painter, const QPainterPath &path)
    {
        const QColor white = RoziziTheme::color(ThemeColor::white);
        QPen dashed(white, 2, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
        dashed.setDashPattern({2.0, 3.0});
        painter.setBrush(Qt::NoBrush);
        painter.setPen(dashed);
        painter.drawPath(path);
        const QPointF tip = path.pointAtPercent(1);
        QLineF wing(tip, tip + QPointF(11, 0));
        painter.setPen(QPen(white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (qreal side : {150.0, -150.0}) {
            wing.setAngle(path.angleAtPercent(0.98) + side);
            painter.drawLine(wing);
        }
    }

    GuideHint *m_drag;
    GuideHint *m_swipe;
    GuideHint *m_onair;
    PictureButton *m_move;
    PictureButton *m_close;
    PictureButton *m_closeIcon;
};

// The nested navigator's first page: the page of the selected tab, made when the tab is
// chosen and dropped when another is.
class MainTabHost final : public QWidget
{
public:
    using PageBuilder = std::function<QWidget *(int index)>;

    MainTabHost(PageBuilder builder, int index)
        : m_builder(std::move(builder))
    {
        setObjectName(QStringLiteral("mainTabHost"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        showPage(index);
    }

    QWidget *page() const { return m_page; }

    void showPage(int index)
    {
        if (index == m_index && m_page)
            return;
        m_index = index;
        if (m_page) {
            m_page->hide();
            m_page->deleteLater();
        }
        m_page = m_builder(index);
        if (m_page)
            layout()->addWidget(m_page);
    }

private:
    PageBuilder m_builder;
    int m_index = -1;
    QPointer<QWidget> m_page;
};

} // namespace

const QString RouteMain::kGuideLink = QStringLiteral("goto:?screen=cstips");

void RouteMain::setSimpleModePanelBuilder(SimpleModePanelBuilder builder)
{
    simpleModePanelBuilder() = std::move(builder);
}

RouteMain::RouteMain(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_pageContext(context)
    , m_windowManager(&platform::windowManager())
{
    setObjectName(QStringLiteral("RouteMain"));
    setFocusPolicy(Qt::StrongFocus);
    m_signIn = &context.get<SignInService>();
    m_pageContext.provideLazily<ControlEmojiContainerMessenger>([this] { return &emojiMessenger(); })
        .provideLazily<FloatingBottomPanelController>([this] { return &floatingBottomPanelController(); })
        .provideLazily<ControlSlideChatController>([this] { return &controlSlideChatController(); })
        .provideLazily<ControllerControlSlidePlayer>([this] { return &controllerControlSlidePlayer(); })
        .provideLazily<RouteMainController>([this] { return &routeMainController(); })
        .provideLazily<RouteOnairController>([this] { return &routeOnairController(); })
        .provideLazily<MyBlockedInfoProvider>([this] { return &myBlockedInfoProvider(); })
        .provideLazily<AlarmManager>([this] { return &alarmManager(); });

    PlayerProvider &player = context.get<PlayerProvider>();

    // The window's events: minimised and restored.
    connect(m_windowManager, &platform::IWindowManager::blurred, this, &RouteMain::onWindowBlur);
    connect(m_windowManager, &platform::IWindowManager::focused, this, &RouteMain::onWindowFocus);
    m_opacityTimer = platform::scheduler().singleShot(
        kWindowOpacityDelayMs, [this] { toolkit::fireAndForget(applyStoredWindowOpacity(), QString::fromLatin1(kTag)); }, this);
    context.get<ConnectivityManager>().setStopperCallback(
        [guarded = QPointer<PlayerProvider>(&player)] { return stopCheck(guarded); });
    QMetaObject::invokeMethod(
        this, [this] { afterFirstFrame(); }, Qt::QueuedConnection);
    // Forced: the start-up ran while such calls did nothing.
    toolkit::fireAndForget(routeMainController().reloadStation(), QString::fromLatin1(kTag));
    m_guideHidden = context.get<GotoManager>().isGuideShown();
    setScreenAction(2, 1);

    // The home of the programme on air (opened by its title, a new notice) finds its header's
    // pictures decoded aside ahead of time instead of decoding them on the interface thread.
    OnairProgramProvider &onair = context.get<OnairProgramProvider>();
    const auto prepareOnairHome = [this, &onair] {
        const ModelProgram &program = onair.onairProgram();
        if (program.pid == m_preparedHomePid || program.useHome != 1)
            return;
        m_preparedHomePid = program.pid;
        toolkit::fireAndForget(PanelProgramHomeHeader::preparePictures(program), QString::fromLatin1(kTag));
    };
    connect(&onair, &toolkit::ChangeNotifier::changed, this, prepareOnairHome);
    prepareOnairHome();

    buildContent();
}

RouteMain::~RouteMain()
{
    // The pages and panels use the providers below: they go first.
    delete m_root;
    m_root = nullptr;
    m_content = nullptr;
}

ControlEmojiContainerMessenger &RouteMain::emojiMessenger()
{
    if (!m_emojiHost)
        m_emojiHost = new ControlEmojiContainer(this);
    return m_emojiHost->messenger();
}

FloatingBottomPanelController &RouteMain::floatingBottomPanelController()
{
    if (!m_floatingBottomPanel)
        m_floatingBottomPanel = std::make_unique<FloatingBottomPanelController>();
    return *m_floatingBottomPanel;
}

ControlSlideChatController &RouteMain::controlSlideChatController()
{
    if (!m_slideChat) {
        m_slideChat = std::make_unique<ControlSlideChatController>(emojiMessenger(), floatingBottomPanelController());
        // Another channel or region closes the chat panel.
        connect(&m_context.get<StationManager>(), &toolkit::ChangeNotifier::changed, m_slideChat.get(),
                &ControlSlideChatController::panelClose);
    }
    return *m_slideChat;
}

ControllerControlSlidePlayer &RouteMain::controllerControlSlidePlayer()
{
    if (!m_slidePlayer)
        m_slidePlayer = std::make_unique<ControllerControlSlidePlayer>(m_context.get<PlayerProvider>(), m_context.get<MyDataManager>());
    return *m_slidePlayer;
}

RouteMainController &RouteMain::routeMainController()
{
    if (!m_controller) {
        m_tabs = std::make_unique<TabController>(RouteMainController::kTabCount, RouteMainController::kOnairTab);
        m_controller = std::make_unique<RouteMainController>(*m_tabs, controlSlideChatController(), controllerControlSlidePlayer(),
                                                             floatingBottomPanelController(), m_context.get<PlayerProvider>(),
                                                             m_context.get<ProgramInfoDataManager>(), m_context.get<StationManager>(),
                                                             *m_signIn, m_context.get<DialogPresenter>());
    }
    return *m_controller;
}

RouteOnairController &RouteMain::routeOnairController()
{
    if (!m_onairController) {
        m_onairMainScreen = std::make_unique<MainScreenForOnair>(routeMainController(), controlSlideChatController());
        m_onairController = std::make_unique<RouteOnairController>(m_context.get<StationManager>(), m_context.get<PlayerProvider>(),
                                                                   *m_onairMainScreen, floatingBottomPanelController());
    }
    return *m_onairController;
}

MyBlockedInfoProvider &RouteMain::myBlockedInfoProvider()
{
    return routeMainController().blockedInfo();
}

AlarmManager &RouteMain::alarmManager()
{
    if (!m_alarmManager)
        m_alarmManager = std::make_unique<AlarmManager>();
    return *m_alarmManager;
}

QWidget *RouteMain::tabPage() const
{
    const auto *host = static_cast<const MainTabHost *>(m_tabHost.data());
    return host ? host->page() : nullptr;
}

void RouteMain::buildContent()
{
    RouteMainController &controller = routeMainController();
    auto *content = new LayerHost;
    m_content = content;
    content->setObjectName(QStringLiteral("mainContent"));

    // The tabs' pages and every screen opened from them.
    GotoManager &links = m_context.get<GotoManager>();
    const toolkit::AppContext pages = m_pageContext;
    RoziziNavigator navigator;
    navigator.child = [this, pages, &links] {
        auto *host = new MainTabHost(
            [pages, &links](int index) -> QWidget * {
                switch (index) {
                case RouteMainController::kEventTab: return new RouteEvent(links, pages);
                case RouteMainController::kProgramListTab: return new RouteProgramList(pages);
                case RouteMainController::kOnairTab: return new RouteOnair(pages);
                case RouteMainController::kMyTab: return new RouteMy(pages);
                case RouteMainController::kAllMenuTab: return new RouteAllMenu(pages);
                default: return nullptr;
                }
            },
            routeMainController().selectedPage());
        m_tabHost = host;
        return host;
    };
    navigator.routes.insert(QStringLiteral("/home"), [pages] { return new RouteProgramHome(pages); });
    m_navigator = navigator.build(content);
    // A page pushed over the tabs (the programme home, say) takes the whole width: the live
    // icons of the on-air tab stand aside while it is open.
    if (toolkit::Navigator *pushed = m_navigator->navigator()) {
        pushed->installEventFilter(this);
        m_watchedPages = pushed;
    }
    // The bottom bar and the floating bottom panel lie over the pages: their lists keep
    // their last rows clear of both.
    m_navigatorPadding = new ControlFloatingBottomPanelPadding(floatingBottomPanelController(), m_navigator, kBottomBarHeight, content);

    // The floating bottom panel takes taps only within its column, the floating live panel
    // only on its icons (it hides itself while none is in view).
    m_bottomPanelArea = new ControlFloatingBottomPanel(m_pageContext, content);
    m_livePanelArea = new ControlFloatingLivePanel(m_pageContext, content);
    // Pages with controls of their own at the right keep them clear of the live icons.
    connect(m_livePanelArea, &ControlFloatingLivePanel::iconsAreaChanged, this, &RouteMain::tellPagesOfLiveIcons);

    // A tap moves the tab controller first: the login question of "MY" puts it back.
    ControlBottomNavigationBar::Binding binding;
    binding.currentIndex = [&controller] { return controller.tabController().index(); };
    binding.switchRoute = [&controller](QWidget *context, int index) {
        controller.tabController().setIndex(index);
        controller.switchRoute(context, index);
    };
    binding.notifier = &controller;
    auto *bar = new ControlBottomNavigationBar(std::move(binding), content);
    connect(&controller.tabController(), &TabController::indexChanged, bar, &ControlBottomNavigationBar::refresh);
    m_bottomBar = bar;

    if (!controller.introDone()) {
        StationManager &stations = m_context.get<StationManager>();
        const ModelProgram &program = m_context.get<OnairProgramProvider>().onairProgram();
        m_introTitle = new PanelMainIntroTitle(stations.currentChannelInfo().stationName, program.pName, program.dispTime,
                                               PanelMainIntroTitle::randomBannerUrl(m_context.get<ProgramInfoDataManager>().termBanners()),
                                               content);
        m_inputBarrier = new InputBarrier(content);
        m_intro = controller.curvedAnimation();
        applyOpacity(m_bottomBar, m_intro);
        m_introTitle->setOpacity(1.0 - m_intro);
    }
    if (!m_guideHidden)
        showGuide();

    content->onResize = [this] { placeLayers(); };
    // The emoji picker covers the bottom of the whole screen.
    emojiMessenger();
    m_emojiHost->setChild(content);
    // The keyboard menu over the whole content, asking this screen at every key.
    auto *shortcuts = new DesktopAccessibilityShortcutScreen(
        m_emojiHost, DesktopAccessibilityShortcutScreenController::forMainScreen([this] { return shortcutsApply(); }, this,
                                                                                 m_context.get<PlayerProvider>(),
                                                                                 m_context.get<StationManager>()));
    auto *lifecycle = new AppLifecycleDetectWidget(shortcuts, [this](AppLifecycleState state) { onLifecycleStateChanged(state); });
    m_root = new KeyboardHeightProvider(lifecycle, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);

    links.setRouteMainController(&controller);
    links.setRouteOnairController(&routeOnairController());
    connect(&controller, &toolkit::ChangeNotifier::changed, this, &RouteMain::onControllerChanged);
    connect(&controller, &RouteMainController::introProgress, this, [this](double curved) {
        m_intro = curved;
        if (m_introTitle)
            m_introTitle->setOpacity(1.0 - curved);
        applyOpacity(m_bottomBar, curved);
        placeLayers();
    });
    connect(&floatingBottomPanelController(), &toolkit::ChangeNotifier::changed, this, &RouteMain::onFloatingPanelChanged);
    connect(&m_context.get<AppSettingManager>(), &toolkit::ChangeNotifier::changed, this, &RouteMain::onSettingsChanged);
    updateSimpleMode();
    placeLayers();
}

void RouteMain::placeLayers()
{
    if (!m_content)
        return;
    const QRect area = m_content->rect();
    const int w = area.width();
    const int h = area.height();
    m_navigatorPadding->setGeometry(area);
    m_bottomBar->setGeometry(0, h - kBottomBarHeight - kBottomBarRaise, w, kBottomBarHeight + kBottomBarRaise);

    // The panels stand above the bottom bar. The intro lifts the floating bottom panel from
    // half a screen below its place and moves the live panel's area from left 30, right 0
    // to left 75, right -60.
    const int base = h - kBottomBarHeight;
    const double intro = m_intro;
    // The panel's area is as high as its tallest column; the column stands at its bottom.
    const int panelHeight = qRound(FloatingBottomPanelController::kFloatingSize);
    const double panelDrop = h / 2.0 * (1.0 - intro) + panelHeight * easeInOutSine(m_panelSlide.value());
    m_bottomPanelArea->setGeometry(0, qRound(base - panelHeight + panelDrop), w, panelHeight);
    const double left = 30.0 + 45.0 * intro;
    const double right = -60.0 * intro;
    const int liveWidth = qRound(w - left - right);
    // The live icons stay over the open chat, in reach (its lines wrap before them).
    const double liveShift = liveWidth * easeInOutSine(m_livePanelSlide.value());
    m_livePanelArea->setGeometry(qRound(left + liveShift), kLivePanelTop, liveWidth, std::max(0, base - kLivePanelTop));
    tellPagesOfLiveIcons();

    for (QWidget *layer : {static_cast<QWidget *>(m_introTitle.data()), m_inputBarrier.data(), m_guide.data(), m_simpleModePanel.data()}) {
        if (layer)
            layer->setGeometry(area);
    }
}

QWidget *RouteMain::floatingLivePanelArea() const
{
    return m_livePanelArea;
}

void RouteMain::tellPagesOfLiveIcons()
{
    if (!m_livePanelArea || !m_navigatorPadding)
        return;
    const QRect icons = m_livePanelArea->isHidden() ? QRect() : m_livePanelArea->iconsArea();
    m_navigatorPadding->setLiveIcons(icons.translated(m_livePanelArea->pos() - m_navigatorPadding->pos()));
    // The open chat lies on the same layer as the icons (the screen's content).
    if (auto *panel = qobject_cast<ControlFloatingBottomPanel *>(m_bottomPanelArea))
        panel->setLiveIconsOverChat(icons.isEmpty() ? QRect() : icons.translated(m_livePanelArea->pos()));
}

void RouteMain::afterFirstFrame()
{
    Logger::info(kTag, QStringLiteral("main page shown"));
    m_context.get<HealtyCheckService>().heartBeatStart(true);
    m_context.get<RoziziTheme>().changeColor(m_context.get<StationManager>().currentChannelIndex());
    setFocus(); // the Escape key is the back action
}

void RouteMain::onControllerChanged()
{
    RouteMainController &controller = routeMainController();
    m_context.get<GotoManager>().setRouteMainController(&controller);
    m_context.get<GotoManager>().setRouteOnairController(&routeOnairController());
    if (auto *host = static_cast<MainTabHost *>(m_tabHost.data()))
        host->showPage(controller.selectedPage());
    slideLivePanel();
    if (controller.introDone() && (m_introTitle || m_inputBarrier))
        endIntro();
}

void RouteMain::slideLivePanel()
{
    const toolkit::Navigator *pages = m_navigator ? m_navigator->navigator() : nullptr;
    const bool pagePushed = pages && pages->routes().size() > 1;
    const double livePanelAway = routeMainController().panelsVisible() && !pagePushed ? 0.0 : 1.0;
    if (livePanelAway != m_livePanelSlide.value() || m_livePanelSlide.isRunning())
        m_livePanelSlide.run(livePanelAway, kLivePanelSlideMs, [this](double) { placeLayers(); }, {});
}

bool RouteMain::eventFilter(QObject *watched, QEvent *event)
{
    // A route's page joins the navigator as it is pushed and leaves it once popped. The
    // navigator is compared by address only: its pages leave it while it is being destroyed.
    if (watched == m_watchedPages && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
        QMetaObject::invokeMethod(this, &RouteMain::slideLivePanel, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void RouteMain::onFloatingPanelChanged()
{
    const double panelAway = floatingBottomPanelController().panelShowing() ? 0.0 : 1.0;
    if (panelAway != m_panelSlide.value() || m_panelSlide.isRunning())
        m_panelSlide.run(panelAway, kPanelSlideMs, [this](double) { placeLayers(); }, {});
    placeLayers();
}

void RouteMain::endIntro()
{
    delete m_introTitle;
    delete m_inputBarrier;
    m_intro = 1.0;
    applyOpacity(m_bottomBar, 1.0);
    placeLayers();
}

void RouteMain::onSettingsChanged()
{
    m_context.get<GotoManager>().setRouteMainController(&routeMainController());
    updateSimpleMode();
}

void RouteMain::updateSimpleMode()
{
    // Simple mode lies over all the rest. The floating bottom panel under it is hidden, so
    // that what it lays over the whole window (the slide chat's panel) goes with it.
    if (m_bottomPanelArea)
        m_bottomPanelArea->setVisible(!AppManager::isSimpleMode);
    if (!AppManager::isSimpleMode) {
        delete m_simpleModePanel;
        return;
    }
    if (m_windowManager)
        DesktopWindowSize::setKDesktopWindowSize(*m_windowManager, true);
    if (!m_simpleModePanel && simpleModePanelBuilder()) {
        m_simpleModePanel = simpleModePanelBuilder()(m_pageContext);
        if (m_simpleModePanel) {
            m_simpleModePanel->setParent(m_content);
            m_simpleModePanel->raise();
            m_simpleModePanel->show();
            placeLayers();
        }
    }
}

void RouteMain::showGuide()
{
    GotoManager &links = m_context.get<GotoManager>();
    auto *guide = new GuideOverlay(
        [this, &links] {
            hideGuide(false);
            toolkit::fireAndForget(links.goto_(this, ModelGotoLink::fromScheme(kGuideLink)), QString::fromLatin1(kTag));
        },
        [this] { hideGuide(true); }, [this] { hideGuide(false); }, m_content);
    m_guide = guide;
    guide->raise();
    if (m_simpleModePanel)
        m_simpleModePanel->raise();
    placeLayers();
}

void RouteMain::hideGuide(bool forGood)
{
    if (forGood)
        m_context.get<GotoManager>().setGuideShown();
    m_guideHidden = true;
    if (m_guide) {
        // A tap of its own may be what hides it: it goes once that tap is over.
        m_guide->hide();
        m_guide->deleteLater();
        m_guide = nullptr;
    }
}

int RouteMain::pauseValue() const
{
    return m_context.get<PlayerProvider>().isPlaying() ? 0 : 1;
}

void RouteMain::setScreenAction(int pause, int screen)
{
    const int channel = m_context.get<StationManager>().currentChannelIndex();
    const int pid = m_context.get<OnairProgramProvider>().onairProgram().pid;
    bool isNumber = false;
    const int appVer = AuthManager::isInitialized() ? AuthManager::appVer().toInt(&isNumber) : 0;
    Reports::appScreen(isNumber ? appVer : 0, channel, pause, pid, screen);
}

void RouteMain::backAction()
{
    ControllerControlSlidePlayer &slidePlayer = controllerControlSlidePlayer();
    if (slidePlayer.isPanelAttachedAndOpen()) {
        slidePlayer.closePanel();
        return;
    }
    if (NavigatorManager *navigators = NavigatorManager::of(this); navigators && navigators->pop())
        return;
    RouteMainController &controller = routeMainController();
    if (controller.selectedPage() == RouteMainController::kOnairTab) {
        if (!m_guideHidden)
            hideGuide(false);
        return;
    }
    if (routepages::isMounted(this))
        controller.switchRoute(this, RouteMainController::kOnairTab);
    if (m_context.get<PlayerProvider>().mode() == PlayerMode::radioStreaming)
        floatingBottomPanelController().toFloating();
}

bool RouteMain::shortcutsApply()
{
    if (const NavigatorManager *navigators = NavigatorManager::of(this); navigators && navigators->attachTable().size() >= 2)
        return false;
    if (!m_guideHidden)
        hideGuide(true);
    return routeMainController().selectedPage() == RouteMainController::kOnairTab
           && m_context.get<AppSettingManager>().accessibilityShortcut();
}

void RouteMain::keyPressEvent(QKeyEvent *event)
{
    // The desktop's back key.
    if (event->key() == Qt::Key_Escape) {
        backAction();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RouteMain::onLifecycleStateChanged(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::detached:
        Logger::debug(kTag, QStringLiteral("RouteMain applifecycle state detached"));
        toolkit::fireAndForget(m_context.get<PlayerProvider>().pause(), QString::fromLatin1(kTag));
        break;
    case AppLifecycleState::resumed:
        Logger::debug(kTag, QStringLiteral("RouteMain applifecycle state resumed"));
        toolkit::fireAndForget(onResumed(), QString::fromLatin1(kTag));
        break;
    case AppLifecycleState::inactive:
        Logger::debug(kTag, QStringLiteral("RouteMain applifecycle state inactive"));
        break;
    case AppLifecycleState::hidden:
        break;
    case AppLifecycleState::paused:
        Logger::debug(kTag, QStringLiteral("RouteMain applifecycle state paused"));
        AppManager::setSavedAppRunningState(AppManager::appRunningState());
        AppManager::setAppRunningState(AppRunningState::background);
        setScreenAction(pauseValue(), 0);
        break;
    }
}

QCoro::Task<void> RouteMain::onResumed()
{
    QPointer<RouteMain> self(this);
    AppManager::setAppRunningState(AppManager::savedAppRunningState());
    ProgramInfoDataManager &programs = m_context.get<ProgramInfoDataManager>();
    programs.notifyListeners();
    const PlayerProvider &player = m_context.get<PlayerProvider>();
    if (!player.isPlaying() && player.mode() == PlayerMode::radioStreaming && AppManager::appRunningState() == AppRunningState::normal) {
        auto download = routeMainController().downloadLiveData();
        co_await std::move(download);
        if (!self)
            co_return;
        auto ads = showResumeImageAds();
        co_await std::move(ads);
        if (!self)
            co_return;
    }
    setScreenAction(pauseValue(), 1);
}

QCoro::Task<void> RouteMain::showResumeImageAds()
{
    if (AppManager::isNoAdMode || m_imageAdShowing)
        co_return;
    // One series at a time: set before the list is asked for, cleared after the last
    // advertisement (every activation of the window is a resume).
    m_imageAdShowing = true;
    QPointer<RouteMain> self(this);
    const toolkit::AppContext context = m_context;
    try {
        auto request = routeMainController().resumeImageAds();
        const QList<ModelIntroAd> ads = co_await std::move(request);
        for (const ModelIntroAd &ad : ads) {
            if (!self || !routepages::isMounted(self))
                break;
            toolkit::Navigator *navigator = toolkit::Navigator::of(self);
            if (!navigator)
                break;
            auto shown = navigator->push(RouteAd::route(context, AdInfo::fromModelIntroImageAd(ad), true));
            co_await std::move(shown);
        }
    } catch (const std::exception &e) {
        Logger::error(kTag, QStringLiteral("resume advertisements failed: ") + QString::fromUtf8(e.what()));
    }
    if (self)
        m_imageAdShowing = false;
}

void RouteMain::onWindowBlur()
{
    if (!m_windowManager || !m_windowManager->isFocused() || !m_windowManager->isMinimized())
        return;
    AppManager::setSavedAppRunningState(AppManager::appRunningState());
    AppManager::setAppRunningState(AppRunningState::background);
    setScreenAction(pauseValue(), 0);
}

void RouteMain::onWindowFocus()
{
    if (m_windowManager && m_windowManager->isMinimized())
        toolkit::fireAndForget(onRestoredFromMinimized(), QString::fromLatin1(kTag));
}

QCoro::Task<void> RouteMain::onRestoredFromMinimized()
{
    QPointer<RouteMain> self(this);
    Logger::debug(kTag, QStringLiteral("window minimized -> activated"));
    const AppRunningState saved = AppManager::savedAppRunningState();
    if (saved == AppRunningState::background) {
        AppManager::setSavedAppRunningState(AppRunningState::normal);
        AppManager::setAppRunningState(AppRunningState::normal);
    } else {
        AppManager::setAppRunningState(saved);
    }
    auto download = routeMainController().downloadLiveData();
    co_await std::move(download);
    if (self)
        setScreenAction(pauseValue(), 1);
}

QCoro::Task<void> RouteMain::applyStoredWindowOpacity()
{
    QPointer<RouteMain> self(this);
    auto load = m_context.get<AppSettingManager>().getWindowOpacity();
    co_await std::move(load);
    if (self && m_windowManager)
        m_windowManager->setOpacity(AppSettingManager::windowOpacity);
}
