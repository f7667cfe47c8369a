/*
 * Shows one picture page per channel under a tab bar, a notice and a restart panel, and keeps
 * page, tabs and the station manager's channel in step. Tabs and swipes go through setTabIndex,
 * which shows the page and then changes the channel; a change made elsewhere arrives by the
 * manager's signal and goes through showTab alone. Both compare with m_index, so the two
 * directions do not echo each other. placeChildren lays the children out by hand. The quit
 * question is a coroutine that can outlive the page, so it works on guarded pointers.
 */
#include "app/routes/route_safe_mode_main_page.h"

#include "app/controllers/reports.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "platform/app_control.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr auto kTag = "RouteSafeModeMainPage";
constexpr int kTabInset = 32;
constexpr int kNoticeInset = 20;
constexpr int kTabPixelSize = RoziziTheme::textStyle(ThemeText::subtitle).pixelSize;
// A horizontal drag at least this long (and longer than it is high) turns the page.
constexpr int kSwipeDistance = 40;

// The network watch's stop action stops the player through its stop check, as long as the
// player exists.
QCoro::Task<void> stopPlayerCheck(QPointer<PlayerProvider> player)
{
    if (player)
        co_await player->checkStop();
}

// The gradient runs from the widget's top (0) to its bottom (1), so a stop is a fraction of the
// height: 0.6 in a widget 500 high lies at 300.
QWidget *shade(const QString &gradientStops, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setStyleSheet(QStringLiteral("QWidget { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, %1); }").arg(gradientStops));
    return widget;
}

} // namespace

const QString RouteSafeModeMainPage::kNotice = QStringLiteral("dod 서버와 연결할 수 없습니다.\n잠시 후 다시 시도해주세요.");
const QString RouteSafeModeMainPage::kRestartText = QStringLiteral("dod 재시작");
const QString RouteSafeModeMainPage::kQuitQuestion = QStringLiteral("dod 앱을 종료하시겠습니까?");
const QString RouteSafeModeMainPage::kQuitText = QStringLiteral("앱 종료");
const QString RouteSafeModeMainPage::kCancelText = QStringLiteral("취소");

QString RouteSafeModeMainPage::pagePicture(int index)
{
    return QStringLiteral("assets/images/ic_safemode/ic_safemode_main_%1.jpg").arg(index);
}

RouteSafeModeMainPage::RouteSafeModeMainPage(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_stations(context.get<StationManager>())
{
    setObjectName(QStringLiteral("RouteSafeModeMainPage"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // The Escape key is the back action of the page.
    setFocusPolicy(Qt::StrongFocus);

    Logger::debug(kTag, QStringLiteral("safemode view count"));
    const int channel = m_stations.currentChannelIndex();
    Reports::screenAccessOn(channel, context.get<OnairProgramProvider>().onairProgramOn(channel).pid, Reports::safeMode);

    m_pages = new QStackedWidget(this);
    for (int index = 0; index < kChannelCount; ++index) {
        RoziziImageView::Options options;
        options.path = pagePicture(index);
        options.fit = BoxFit::fitHeight;
        auto *picture = new RoziziImageView(options, m_pages);
        picture->setObjectName(QStringLiteral("safeModePage%1").arg(index));
        m_pages->addWidget(picture);
    }
    // The page and tab shown are those of the channel that plays (the stored one, restored by
    // the start-up): every other tab changes the channel.
    m_index = std::clamp(channel, 0, kChannelCount - 1);
    // Set directly, not through showTab, which would go on to lay out shades, notice and buttons
    // that are still null at this point.
    m_pages->setCurrentIndex(m_index);

    m_topShade = shade(RoziziTheme::sheet(u"stop: 0 @black54, stop: 1 transparent"), this);
    m_bottomShade = shade(RoziziTheme::sheet(u"stop: 0 transparent, stop: 0.6 transparent, stop: 0.8 @black10,"
                                             " stop: 1 black"),
                          this);

    m_notice = new QLabel(kNotice, this);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notice->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    QFont noticeFont = m_notice->font();
    noticeFont = RoziziTheme::font(ThemeText::large, noticeFont);
    m_notice->setFont(noticeFont);

    m_appBar = new QWidget(this);
    m_appBar->setObjectName(QStringLiteral("_Appbar"));
    const QList<ChannelInfo> &channels = STATION_INFOS();
    for (int index = 0; index < kChannelCount; ++index) {
        auto *tab = new QPushButton(channels.value(index).stationName, m_appBar);
        tab->setObjectName(QStringLiteral("safeModeTab%1").arg(index));
        tab->setFlat(true);
        // A click leaves the keyboard focus on the page, whose keyPressEvent handles Escape.
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setCursor(Qt::PointingHandCursor);
        connect(tab, &QPushButton::clicked, this, [this, index] { setTabIndex(index); });
        m_tabs.append(tab);
    }

    m_restart = new QPushButton(kRestartText, this);
    m_restart->setObjectName(QStringLiteral("safeModeRestart"));
    m_restart->setFocusPolicy(Qt::NoFocus);
    m_restart->setCursor(Qt::PointingHandCursor);
    m_restart->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; border: none;"
                                            " border-top-left-radius: 40px; border-top-right-radius: 40px; }"));
    QFont restartFont = m_restart->font();
    restartFont = RoziziTheme::font(ThemeText::headlineBold, restartFont);
    m_restart->setFont(restartFont);
    connect(m_restart, &QPushButton::clicked, this, [] {
        Logger::info(kTag, QStringLiteral("restart the application"));
        platform::appControl().restart();
    });

    // Comes after the last child is created, because updateTabs ends in placeChildren, which uses
    // the children without null checks.
    updateTabs();
    // A channel changed elsewhere is marked too.
    connect(&m_stations, &StationManager::changed, this, [this] { showTab(m_stations.currentChannelIndex()); });
    QMetaObject::invokeMethod(
        this, [this] { afterFirstFrame(); }, Qt::QueuedConnection);
}

toolkit::Route *RouteSafeModeMainPage::route(const toolkit::AppContext &context)
{
    auto *route = new toolkit::PageRoute([context] { return new RouteSafeModeMainPage(context); });
    // Refuses the pop at once by returning false and leaves the question to run on its own; a yes
    // ends the whole application, so the route itself has nothing to pop.
    route->setWillPop([route] {
        if (auto *page = qobject_cast<RouteSafeModeMainPage *>(route->page()))
            toolkit::fireAndForget(page->requestQuit(), QString::fromLatin1(kTag));
        return false;
    });
    return route;
}

void RouteSafeModeMainPage::afterFirstFrame()
{
    // The radio plays in safe mode too; a lost or forbidden network stops it.
    PlayerProvider &player = m_context.get<PlayerProvider>();
    // The callback may be kept longer than the player lives; the guarded pointer inside lets
    // stopPlayerCheck notice that.
    m_context.get<ConnectivityManager>().setStopperCallback(
        [guarded = QPointer<PlayerProvider>(&player)] { return stopPlayerCheck(guarded); });
    toolkit::fireAndForget(player.init(), QString::fromLatin1(kTag));
    setFocus();
}

// An index outside 0 to 2 is refused, so a swipe beyond either end changes nothing: from page 2
// the next would be 3, which returns here.
void RouteSafeModeMainPage::setTabIndex(int index)
{
    if (index < 0 || index >= kChannelCount || index == m_index)
        return;
    // The page turns before the channel changes: when the manager then signals the change, showTab
    // finds m_index already equal and returns.
    showTab(index);
    // The channel follows the tab; the player follows the channel.
    m_stations.setCurrentChannelIndex(index);
}

// A channel without a page leaves the old page and tab standing, while the constructor clamps it
// to the nearest page.
void RouteSafeModeMainPage::showTab(int index)
{
    if (index < 0 || index >= kChannelCount || index == m_index)
        return;
    m_index = index;
    m_pages->setCurrentIndex(index);
    updateTabs();
}

QWidget *RouteSafeModeMainPage::currentPage() const
{
    return m_pages->currentWidget();
}

// Sets weight and colour at full pixel size, then has placeChildren measure again: bold text is
// usually wider, so a name that fitted may need shrinking once selected.
void RouteSafeModeMainPage::updateTabs()
{
    for (int index = 0; index < m_tabs.size(); ++index) {
        QPushButton *tab = m_tabs.at(index);
        const bool selected = index == m_index;
        QFont font = tab->font();
        font.setBold(selected);
        font.setPixelSize(kTabPixelSize);
        tab->setFont(font);
        tab->setStyleSheet(selected ? QStringLiteral("QPushButton { color: white; border: none; background: transparent; }")
                                    : RoziziTheme::sheet(u"QPushButton { color: @white30; border: none;"
                                                         " background: transparent; }"));
    }
    placeChildren();
}

// The flag is set before the first wait, so a second back action during the question returns at
// once. What is needed afterwards is taken into local guarded pointers first, since the page may
// go while the dialog is open.
QCoro::Task<void> RouteSafeModeMainPage::requestQuit()
{
    if (m_isAskingQuit)
        co_return;
    m_isAskingQuit = true;
    QPointer<RouteSafeModeMainPage> self(this);
    QPointer<PlayerProvider> player(&m_context.get<PlayerProvider>());
    TwobuttonDialogOptions options;
    options.barrierDismissible = true;
    options.icon = DialogIcon::question;
    auto asking = showTwobuttonDialog(this, kQuitText, kCancelText, kQuitQuestion, options);
    const std::optional<int> answer = co_await std::move(asking);
    if (self)
        m_isAskingQuit = false;
    // Only 0 goes on to quit. An empty optional also compares unequal to 0, so a question closed
    // without an answer changes nothing.
    if (answer != 0)
        co_return;
    if (player) {
        try {
            auto pausing = player->pause();
            co_await std::move(pausing);
        } catch (const std::exception &e) {
            // The listener asked to quit: a player that cannot pause does not keep the
            // application running.
            Logger::error(kTag, QStringLiteral("pause before quitting failed: ") + QString::fromUtf8(e.what()));
        }
    }
    Logger::info(kTag, QStringLiteral("quit the application"));
    platform::appControl().quit();
}

// Runs on each resize and after each change of tab. For a width of 552 the bar is (552 - 32) * 12
// / 13 = 480 wide, and three tabs get 160 each, at x 32, 192 and 352.
void RouteSafeModeMainPage::placeChildren()
{
    const int w = width();
    const int h = height();
    m_pages->setGeometry(rect());
    m_topShade->setGeometry(0, 0, w, h / 5);
    m_bottomShade->setGeometry(rect());
    m_notice->setGeometry(kNoticeInset, h / 2 + kNoticeInset, std::max(0, w - 2 * kNoticeInset),
                          std::max(0, h / 2 - 2 * kNoticeInset));

    // The tab bar takes 12 of 13 parts of the width after its inset; the rest stays empty.
    m_appBar->setGeometry(0, 0, w, kAppBarHeight);
    const int barWidth = std::max(0, (w - kTabInset) * 12 / 13);
    // The lower bound of 1 avoids a division by zero for an empty tab list; the remainder of the
    // division stays unused.
    const int tabWidth = barWidth / std::max<qsizetype>(1, m_tabs.size());
    for (int index = 0; index < m_tabs.size(); ++index) {
        QPushButton *tab = m_tabs.at(index);
        tab->setGeometry(kTabInset + index * tabWidth, 0, tabWidth, kAppBarHeight);
        // A name too long for its tab shrinks to fit on one line.
        QFont font = tab->font();
        // Each pass starts from the full size; otherwise a shrunken name would stay small after
        // the window has grown again.
        font.setPixelSize(kTabPixelSize);
        const int textWidth = QFontMetrics(font).horizontalAdvance(tab->text());
        // Width is taken as proportional to pixel size: a name 200 wide in a tab of 160 gets 80
        // percent of the full size, rounded down. The minimum of 1 covers a tab of width 0, as Qt
        // wants a positive size.
        if (textWidth > tabWidth && textWidth > 0)
            font.setPixelSize(std::max(1, kTabPixelSize * tabWidth / textWidth));
        tab->setFont(font);
    }

    m_restart->setGeometry(0, h - kRestartPanelHeight, w, kRestartPanelHeight);

    // The last widget raised lies on top, so this runs from back to front; the restart panel comes
    // last and is not darkened by the bottom shade.
    m_pages->lower();
    m_topShade->raise();
    m_bottomShade->raise();
    m_notice->raise();
    m_appBar->raise();
    m_restart->raise();
}

void RouteSafeModeMainPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void RouteSafeModeMainPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        toolkit::fireAndForget(requestQuit(), QString::fromLatin1(kTag));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RouteSafeModeMainPage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void RouteSafeModeMainPage::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only after a left press this page received; clearing the start keeps a
    // later release from using it again.
    if (event->button() == Qt::LeftButton && m_pressAt) {
        const QPoint moved = event->position().toPoint() - *m_pressAt;
        m_pressAt.reset();
        // Moving 50 left and 20 down turns the page; 50 left and 60 down does not, being more
        // vertical, and 30 left is too short.
        if (std::abs(moved.x()) >= kSwipeDistance && std::abs(moved.x()) > std::abs(moved.y()))
            setTabIndex(m_index + (moved.x() < 0 ? 1 : -1)); // a drag to the left shows the next channel
    }
    QWidget::mouseReleaseEvent(event);
}
