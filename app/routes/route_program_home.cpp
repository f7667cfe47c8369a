#include "app/routes/route_program_home.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_onair.h"
#include "app/controllers/controller_route_program_home.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_navigator.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/boards/panel_from_dj_board.h"
#include "app/widgets/boards/panel_to_dj_board.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/panels/panel_attendance_rank.h"
#include "app/widgets/panels/panel_program_home_header.h"
#include "app/widgets/panels/panel_tab_music_schedule.h"
#include "app/widgets/podcasts/panel_podcast_replay.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr auto kTag = "RouteProgramHome";
constexpr int kPageTransitionMs = 300;

} // namespace

const QString RouteProgramHome::kNoProgramHomeMessage = QStringLiteral("프로그램 홈이\n존재하지 않습니다.");

RouteProgramHome::RouteProgramHome(toolkit::AppContext context, std::optional<ModelProgram> program, QWidget *parent)
    : RouteAsyncStateBase(parent)
    , m_context(std::move(context))
    , m_program(std::move(program))
    , m_programID(m_program ? m_program->pid : 0)
{
    setObjectName(QStringLiteral("RouteProgramHome"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

RouteProgramHome::~RouteProgramHome() = default;

ModelProgram RouteProgramHome::modelProgram() const
{
    if (m_program && m_program->pid != 0)
        return *m_program;
    if (m_fetchedProgram)
        return *m_fetchedProgram;
    return ModelProgram::fromJson(QJsonObject());
}

QCoro::Task<void> RouteProgramHome::onReceiveRouteMessage(RouteMessage message)
{
    // A programme given with the page is shown whatever the link says.
    if (m_program && m_program->pid != 0)
        co_return;
    auto alive = lifeGuard();
    m_programID = message.programID;
    if (m_programID == 0) {
        // Nothing to fetch: no programme was named.
        m_shown = Shown::unknown;
        if (!m_fetched.isCompleted())
            m_fetched.complete();
        co_return;
    }
    if (!m_fetchStarted) {
        m_fetchStarted = true;
        toolkit::fireAndForget(runFetch(), QString::fromLatin1(kTag));
    }
    // The page is built once the programme is known (or known to be missing).
    auto waiting = m_fetched.future();
    co_await std::move(waiting);
    if (!alive)
        co_return;
}

QCoro::Task<void> RouteProgramHome::runFetch()
{
    auto alive = lifeGuard();
    auto finding = m_opener.find(m_programID);
    const ProgramHomeOpenerController::Opening opening = co_await std::move(finding);
    if (!alive)
        co_return;
    // Whether the programme has a home of its own does not count here: the link named it.
    const bool fetched = opening.found != ProgramHomeOpenerController::Found::failed;
    if (fetched && opening.program.pid != 0) {
        m_fetchedProgram = opening.program;
        m_shown = Shown::home;
    } else {
        m_shown = fetched ? Shown::unknown : Shown::fetchFailed;
    }
    if (!m_fetched.isCompleted()) {
        m_fetched.complete();
        co_return; // the page builds now
    }
    showOutcome(); // a retry
}

void RouteProgramHome::retryFetch()
{
    toolkit::fireAndForget(runFetch(), QString::fromLatin1(kTag));
}

ScreenCode RouteProgramHome::screenCode() const
{
    return ScreenCode(QString(), modelProgram().pName);
}

void RouteProgramHome::didPop()
{
    RouteAsyncStateBase::didPop();
    if (m_controller)
        m_controller->onPopInvoked();
    QPointer<FloatingBottomPanelController> panel = m_context.find<FloatingBottomPanelController>();
    if (!panel)
        return;
    std::function<bool()> floatsHere = m_floatsHere;
    if (!floatsHere) {
        GotoManager *links = &m_context.get<GotoManager>();
        floatsHere = [links] {
            auto *onair = dynamic_cast<RouteOnairController *>(links->routeOnairController());
            return onair && onair->panelFloatsHere();
        };
    }
    // After the next frame, when the page under it has come back; the page itself may be
    // gone by then.
    QMetaObject::invokeMethod(
        panel,
        [panel, floatsHere] {
            if (panel && floatsHere())
                panel->toFloating();
        },
        Qt::QueuedConnection);
}

QWidget *RouteProgramHome::asyncBuild()
{
    // Made in place (the base lays it out here): a filled page moved into another has the
    // style sheets of all its widgets applied again.
    auto *host = new QWidget(this);
    host->setObjectName(QStringLiteral("programHomeHost"));
    m_host = host;
    m_hostLayout = new QStackedLayout(host);
    if (m_shown == Shown::nothing)
        m_shown = modelProgram().pid != 0 ? Shown::home : Shown::unknown;
    showOutcome();
    return host;
}

void RouteProgramHome::showOutcome()
{
    if (!m_hostLayout)
        return;
    QWidget *page = nullptr;
    switch (m_shown) {
    case Shown::home: page = buildHome(); break;
    case Shown::fetchFailed: page = buildMessagePage(true); break;
    case Shown::unknown:
    case Shown::nothing: page = buildMessagePage(false); break;
    }
    if (m_page) {
        m_hostLayout->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_page = page;
    m_hostLayout->addWidget(page);
    m_hostLayout->setCurrentWidget(page);
}

QWidget *RouteProgramHome::buildMessagePage(bool withRetry)
{
    // Docked as over the home, so that the panel leaves the page's controls free.
    if (auto *panel = m_context.find<FloatingBottomPanelController>())
        panel->toDock();
    auto *page = new QWidget;
    page->setObjectName(withRetry ? QStringLiteral("programHomeError") : QStringLiteral("programHomeMissing"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CommonAppBar(true, QString()));
    if (withRetry) {
        auto *content = new AsyncContent;
        content->setState(LoadState::error);
        connect(content, &AsyncContent::retryRequested, this, [this, content] {
            content->setState(LoadState::loading);
            retryFetch();
        });
        layout->addWidget(content, 1);
    } else {
        auto *message = new QLabel(kNoProgramHomeMessage);
        message->setObjectName(QStringLiteral("programHomeMissingText"));
        message->setTextFormat(Qt::PlainText);
        message->setAlignment(Qt::AlignCenter);
        message->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @body; }"));
        layout->addWidget(message, 1);
    }
    return page;
}

QWidget *RouteProgramHome::buildHome()
{
    const ModelProgram program = modelProgram();
    RouteProgramHomeController::Services services;
    services.signIn = &m_context.get<SignInService>();
    services.myData = &m_context.get<MyDataManager>();
    services.onair = &m_context.get<OnairProgramProvider>();
    services.panel = m_context.find<FloatingBottomPanelController>();
    services.dialogs = &m_context.get<DialogPresenter>();
    services.blocked = m_context.find<MyBlockedInfoProvider>();

    auto *page = new QWidget(m_host);
    page->setObjectName(QStringLiteral("programHomePage"));
    auto *controller = new RouteProgramHomeController(program, services, page);
    m_controller = controller;
    controller->setScreenSize(size());
    // The page takes its size from the host's layout, which may settle only after the entry
    // animation's last frame on a busy machine: the header and the body follow the page.
    page->installEventFilter(this);

    auto *tabs = new TabStrip;
    m_tabs = tabs;
    auto *pages = new QStackedWidget(page);
    pages->setObjectName(QStringLiteral("programHomeBody"));
    pages->setAutoFillBackground(true);
    pages->setAttribute(Qt::WA_Hover);
    pages->installEventFilter(this);
    m_body = pages;
    tabs->setPagesHost(pages);
    QPointer<RouteProgramHomeController> guard(controller);
    for (const QString &title : controller->tabTitles()) {
        if (title == RouteProgramHomeController::fromDJTitle()) {
            const toolkit::AppContext context = m_context;
            tabs->addTab(title, [context, guard, program] {
                return new PanelFromDJBoard(context, guard, program, guard ? guard->fromDJIndex() : 0);
            });
        } else if (title == RouteProgramHomeController::toDJTitle()) {
            const toolkit::AppContext context = m_context;
            tabs->addTab(title, [context, guard, program] {
                return new PanelToDJBoard(context, guard, program, guard ? guard->toDJIndex() : 1);
            });
        } else if (title == RouteProgramHomeController::musicTitle()) {
            const int pid = program.pid;
            const toolkit::AppContext context = m_context;
            tabs->addTab(title, [context, pid] { return new PanelTabMusicSchedule(context, pid, QStringLiteral("home"), true); });
        } else if (title == RouteProgramHomeController::attendTitle()) {
            // Made anew whenever it is shown again and after each answered attendance.
            const toolkit::AppContext context = m_context;
            const int pid = program.pid;
            auto savedOffset = std::make_shared<int>(0); // the ranking's place, across its rebuilds
            tabs->addTab(
                title, [context, pid, guard, savedOffset] { return new PanelAttendanceRank(context, pid, guard, savedOffset); },
                TabStrip::Page::recreated);
            tabs->setKey(tabs->count() - 1, controller->attendKey());
        } else {
            // Made once and kept over tab switches, with its rows and its place.
            const toolkit::AppContext context = m_context;
            const int replayID = program.replayID;
            tabs->addTab(title, [context, replayID] { return new PanelPodcastReplay(context, replayID); });
        }
    }
    auto *header = new PanelProgramHomeHeader(*controller, tabs, page);
    m_header = header;

    connect(tabs, &TabStrip::currentChanged, controller, &RouteProgramHomeController::setTabIndex);
    connect(tabs, &TabStrip::tapped, this, [this](int, bool changed) { onClickTap(changed); });
    connect(controller, &RouteProgramHomeController::showAttendTabRequested, tabs, &TabStrip::setCurrentIndex);
    connect(controller, &RouteProgramHomeController::changed, this, [this] {
        if (m_controller && m_tabs)
            m_tabs->setKey(m_controller->attendIndex(), m_controller->attendKey());
    });
    connect(controller, &RouteProgramHomeController::frameChanged, this, &RouteProgramHome::layoutHome);
    connect(header, &PanelProgramHomeHeader::backTapped, this, [this] {
        if (NavigatorManager *navigators = NavigatorManager::of(this))
            navigators->pop();
    });

    controller->initState(subscribedNavigator() ? kPageTransitionMs : RouteProgramHomeController::kHeroFallbackMs);
    // Once a frame is drawn: whether the listener is blocked on this programme's boards.
    QMetaObject::invokeMethod(
        page,
        [guarded = QPointer<RouteProgramHomeController>(controller)] {
            if (guarded)
                toolkit::fireAndForget(guarded->updateBlocked(), QString::fromLatin1(kTag));
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        page, [this] { layoutHome(); }, Qt::QueuedConnection);
    return page;
}

void RouteProgramHome::layoutHome()
{
    if (!m_controller || !m_header || !m_body || !m_page)
        return;
    const QSize area = m_page->size().isEmpty() ? size() : m_page->size();
    // The page's size, as the on-air page takes it: the window's also counts the title bar
    // above the page.
    m_controller->setScreenSize(area);
    const int headerHeight = int(std::max(RouteProgramHomeController::kCollapsedHeight, m_controller->headerHeight()));
    m_header->setGeometry(0, 0, area.width(), headerHeight);
    m_header->relayout();
    const int top = headerHeight + int(m_controller->bodyTopMargin());
    m_body->setGeometry(0, top, area.width(), std::max(0, area.height() - top));
    keepClearOfLiveIcons();
    // The window's own pointer events tell a move from a click (see eventFilter).
    QWindow *handle = window() ? window()->windowHandle() : nullptr;
    if (handle && handle != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        handle->installEventFilter(this);
        m_watchedWindow = handle;
    }
}

void RouteProgramHome::keepClearOfLiveIcons()
{
    ControlFloatingBottomPanelPadding *padding = ControlFloatingBottomPanelPadding::of(this);
    if (!padding || !m_header || !m_body)
        return;
    if (!m_followsLiveIcons) {
        m_followsLiveIcons = true;
        connect(padding, &ControlFloatingBottomPanelPadding::metricsChanged, this, &RouteProgramHome::keepClearOfLiveIcons);
    }
    // The main screen's live icons stand aside while a page is pushed over the tabs, so the
    // body takes the page's whole width; while they slide away the header's buttons stay
    // clear of them.
    m_header->setRightRoom(padding->liveIconsRoom());
}

void RouteProgramHome::resizeEvent(QResizeEvent *event)
{
    RouteAsyncStateBase::resizeEvent(event);
    QMetaObject::invokeMethod(
        this, [this] { layoutHome(); }, Qt::QueuedConnection);
}

bool RouteProgramHome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Resize)
        layoutHome();
    // The pointer moving over the body folds the header. Only a move the listener makes does:
    // when a dialog or a page over the home goes, the pointer resting where it clicked
    // "enters" the body, which leaves the header as it was.
    if (watched == m_watchedWindow) {
        if (event->type() == QEvent::MouseMove)
            m_pointerMoving = true;
        else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            m_pointerMoving = false;
    }
    if (watched == m_body && m_controller && m_pointerMoving && (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove))
        m_controller->collapseAppBar();
    return RouteAsyncStateBase::eventFilter(watched, event);
}

void RouteProgramHome::onClickTap(bool changed)
{
    // A tap that switched tabs: the board left goes back to its list by itself.
    if (changed)
        return;
    NavigatorManager *navigators = NavigatorManager::of(this);
    const auto key = navigators ? navigators->getNavigetorKey() : std::nullopt;
    toolkit::Navigator *attached = key ? key->currentNavigator() : nullptr;
    RoziziNavigatorState *own = RoziziNavigator::of(this);
    if (!attached || (own && attached == own->navigator()))
        return;
    attached->popUntil([](const toolkit::Route &route) { return route.settings().name == QLatin1String("/"); });
}

RouteProgramHomeController *RouteProgramHome::controller() const
{
    return m_controller.data();
}

PanelProgramHomeHeader *RouteProgramHome::header() const
{
    return m_header.data();
}

TabStrip *RouteProgramHome::tabs() const
{
    return m_tabs.data();
}

void RouteProgramHome::selectTab(int index)
{
    if (m_tabs)
        m_tabs->setCurrentIndex(index);
}

ProgramHomeBoard *RouteProgramHome::board(int index) const
{
    if (!m_tabs || !m_controller)
        return nullptr;
    const int tab = index == 0 ? m_controller->fromDJIndex() : m_controller->toDJIndex();
    return qobject_cast<ProgramHomeBoard *>(m_tabs->page(tab));
}
