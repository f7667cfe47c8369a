/*
 * Shows the attendance ranking as a banner strip above a scrolling list, with a round attend
 * button floating over both. The controller's load state drives the page: rebuild() sets the
 * strip's visibility, fills the rows the first time the state is ready, then passes the state to
 * the content widget and refreshes the button. The scroll offset is held in a shared integer that
 * can outlive the panel, and it is restored once the list is tall enough. The button is in no
 * layout, so it is placed by hand whenever its surroundings change.
 */
#include "app/widgets/panels/panel_attendance_rank.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_panel_attendance_rank.h"
#include "app/controllers/controller_route_program_home.h"
#include "app/controllers/reports.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/main_screen_frame.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/login_gate.h"
#include "app/widgets/tiles/list_divider.h"
#include "app/widgets/tiles/tile_rank_item.h"
#include "toolkit/fire_and_forget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kTag = "PanelAttendanceRankState";

} // namespace

// Without a savedOffset the panel makes its own, starting at 0, so the pointer can be dereferenced
// everywhere. The banner rotator is started before the controller is created, and the signals are
// connected only once all widgets exist, because rebuild() touches every one of them.
PanelAttendanceRank::PanelAttendanceRank(const toolkit::AppContext &context, int pid, QPointer<RouteProgramHomeController> home,
                                         std::shared_ptr<int> savedOffset, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_pid(pid)
    , m_home(std::move(home))
    , m_savedOffset(savedOffset ? std::move(savedOffset) : std::make_shared<int>(0))
    , m_rotator(new BannerRotator(kBannerKind, context.get<DialogPresenter>(), this))
    , m_controller(nullptr)
{
    setObjectName(u"panelAttendanceRank"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Reports::screenAccess(m_context, kScreenCode, 1);
    Logger::debug(kTag, u"home - attendance  view count"_s);
    m_rotator->start();
    m_controller = new PanelAttendacneRankController(pid, this);

    m_strip = new BannerStrip(m_rotator, 0.8, false);
    m_scroll = new FastScrollArea(PanelAttendacneRankController::kScrollStep);
    m_scroll->setObjectName(u"attendanceRankScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_rows = new QWidget;
    m_rows->setObjectName(u"attendanceRankRows"_s);
    m_rowsLayout = new QVBoxLayout(m_rows);
    // The bottom margin of 70 lets the last row scroll clear of the button: 50 for the button, 10
    // for its distance from the edge and 10 to spare.
    m_rowsLayout->setContentsMargins(10, 10, 10, 70);
    m_rowsLayout->setSpacing(0);
    m_scroll->setWidget(m_rows);
    m_content = new AsyncContent(m_scroll);
    // The controller is the context object, so the connection ends with it.
    connect(m_content, &AsyncContent::retryRequested, m_controller,
            [this] { toolkit::fireAndForget(m_controller->update(), QString::fromLatin1(kTag)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(m_content, 1);

    // A child of the panel but not of its layout; placeButton() positions it above the strip and
    // the list.
    m_attend = new QPushButton(this);
    m_attend->setObjectName(u"attendanceRankAttend"_s);
    m_attend->setIcon(assetIcon(QLatin1String(kAttendIcon)));
    m_attend->setIconSize(QSize(25, 25));
    m_attend->setFixedSize(kButtonSize, kButtonSize);
    m_attend->setCursor(Qt::PointingHandCursor);
    connect(m_attend, &QPushButton::clicked, this, &PanelAttendanceRank::onAttendPressed);

    // The list keeps its place across the tab's rebuilds.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Values that come before the rows exist or during a restore are not the user's scrolling,
        // and saving them would overwrite the offset still to be restored.
        if (!m_restoring && m_rowsBuilt)
            *m_savedOffset = value;
    });
    // The scroll bar's range grows only when the new rows are laid out. With 800 saved, a maximum
    // of 300 is passed over and one of 1200 scrolls to 800. The flag falls after setValue(), so
    // the restore itself is not saved.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_restoring && maximum >= *m_savedOffset) {
            m_scroll->verticalScrollBar()->setValue(*m_savedOffset);
            m_restoring = false;
        }
    });

    connect(m_controller, &PanelAttendacneRankController::changed, this, &PanelAttendanceRank::rebuild);
    connect(m_rotator, &BannerRotator::changed, this, &PanelAttendanceRank::rebuild);
    // The home is optional; without one the button stays hidden.
    if (m_home)
        connect(m_home, &RouteProgramHomeController::changed, this, &PanelAttendanceRank::refreshButton);
    connect(&m_context.get<OnairProgramProvider>(), &OnairProgramProvider::changed, this, &PanelAttendanceRank::refreshButton);
    // The player bar's controller may be absent. When it changes, only the button's position is
    // affected, not its look.
    if (auto *panel = m_context.find<FloatingBottomPanelController>())
        connect(panel, &FloatingBottomPanelController::changed, this, &PanelAttendanceRank::placeButton);
    // The signals tell of later changes only, so the present state is drawn here.
    rebuild();
}

PanelAttendanceRank::~PanelAttendanceRank() = default;

// Returns a box without a parent; the layout it is added to adopts it.
QWidget *PanelAttendanceRank::buildMyRow(const QString &name, const QString &userID, const QString &area, int count)
{
    auto *box = new QFrame;
    box->setObjectName(u"attendanceMyRow"_s);
    box->setStyleSheet(RoziziTheme::sheet(u"QFrame#attendanceMyRow { background: @surfaceMuted; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    auto *shown = subTitleText(TileRankItem::nameText(name, userID), 1);
    shown->setObjectName(u"myRankName"_s);
    QPalette dark = shown->palette();
    dark.setColor(QPalette::WindowText, RoziziTheme::color(ThemeColor::text));
    shown->setPalette(dark);
    // With the Ignored policy and a minimum of 1, a long name gives way to the region and the
    // count instead of widening the row.
    shown->setMinimumWidth(1);
    shown->setSizePolicy(QSizePolicy::Ignored, shown->sizePolicy().verticalPolicy());
    auto *region = new QLabel(area);
    region->setObjectName(u"myRankArea"_s);
    // Plain text keeps characters such as "<" from being read as markup.
    region->setTextFormat(Qt::PlainText);
    region->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @small; }"));
    auto *counted = new QLabel(TileRankItem::countText(count));
    counted->setObjectName(u"myRankCount"_s);
    counted->setTextFormat(Qt::PlainText);
    counted->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @bodySemibold; }"));
    row->addWidget(shown, 1);
    row->addWidget(region);
    row->addWidget(counted);
    return box;
}

// Runs on each change of the controller or the banners. The rows are filled before the content
// widget learns that it is ready, and the button comes last because its visibility depends on the
// loading state too.
void PanelAttendanceRank::rebuild()
{
    const LoadState state = m_controller->state();
    // While loading only the progress shows: no banners, no button.
    m_strip->setVisible(state != LoadState::loading && m_rotator->current().has_value());
    if (state == LoadState::ready && !m_rowsBuilt)
        rebuildRows();
    m_content->setState(state);
    refreshButton();
}

// Appends to the layout without clearing it, so it must run only once; m_rowsBuilt, tested in
// rebuild(), sees to that.
void PanelAttendanceRank::rebuildRows()
{
    m_rowsBuilt = true;
    // The own row needs both a rank and the controller's consent; otherwise myRow() stays null.
    if (const std::optional<ModelAttendMyRank> mine = m_controller->myRank(); mine && m_controller->showMyRank()) {
        m_myRow = buildMyRow(mine->myDispName, mine->myUserID, mine->myArea, mine->myAttendCnt);
        m_rowsLayout->addWidget(m_myRow);
    }
    bool first = true;
    for (const ModelAttendUserRank &rank : m_controller->rankList()) {
        // A divider between two ranking rows, none under the own row.
        if (!first)
            m_rowsLayout->addWidget(listDivider(u"rankDivider"_s));
        first = false;
        m_rowsLayout->addWidget(new TileRankItem(rank.dispName, rank.rankNo, rank.userID, rank.area, rank.attendCnt));
    }
    // Takes up the spare height, so a short list stays at the top.
    m_rowsLayout->addStretch(1);
    // An offset of 0 needs no restoring. Otherwise it is applied at once if the range already
    // reaches it, or left to the rangeChanged handler.
    if (*m_savedOffset > 0) {
        m_restoring = true;
        if (m_scroll->verticalScrollBar()->maximum() >= *m_savedOffset) {
            m_scroll->verticalScrollBar()->setValue(*m_savedOffset);
            m_restoring = false;
        }
    }
}

// The home is held by a QPointer, so a destroyed home simply hides the button.
bool PanelAttendanceRank::attendShown() const
{
    return m_home && m_home->attendEnabled() && !m_controller->isLoading();
}

bool PanelAttendanceRank::attendGrey() const
{
    return m_home && m_home->isAttended();
}

// The background is grey once attended and the theme's primary colour before that.
void PanelAttendanceRank::refreshButton()
{
    m_attend->setVisible(attendShown());
    QColor background = QColor::fromRgb(RoziziTheme::grey);
    if (!attendGrey())
        background = m_context.get<RoziziTheme>().themeData().primaryColor;
    m_attend->setProperty("grey", attendGrey());
    // Half of the 50 pixel side, 25, as radius makes the button a circle.
    m_attend->setStyleSheet(u"QPushButton { border: none; border-radius: %1px; background: %2; }"_s.arg(kButtonSize / 2).arg(background.name()));
    placeButton();
}

// The home may be gone by the time of the press, in which case nothing happens.
void PanelAttendanceRank::onAttendPressed()
{
    if (!m_home)
        return;
    SignInService *signIn = &m_context.get<SignInService>();
    if (signIn->isSignin()) {
        toolkit::fireAndForget(m_home->onClickAttendBtn(this), QString::fromLatin1(kTag));
        return;
    }
    // Signed out: the login question; the attendance waits for the next press.
    toolkit::fireAndForget(LoginGate::orStop(this, signIn), QString::fromLatin1(kTag));
}

int PanelAttendanceRank::coveredBottom() const
{
    // The main screen's bottom bar, and the player bar above it while shown, lie over the
    // pages of its tabs.
    int reserved = MainScreenFrame::kBottomBarHeight;
    if (const auto *panel = m_context.find<FloatingBottomPanelController>(); panel && panel->panelShowing())
        reserved += int(std::lround(panel->floatingBottomPanelSize()));
    // Walks up to the enclosing main screen; outside one nothing is covered and the result is 0.
    for (QWidget *host = parentWidget(); host; host = host->parentWidget()) {
        if (dynamic_cast<const MainScreenFrame *>(host)) {
            const int bottom = mapTo(host, QPoint(0, height())).y();
            // With 120 reserved in a host 800 high, a panel ending at 750 has 750 - 680 = 70
            // covered. One ending at 600 gives -80, which becomes 0.
            return std::clamp(bottom - (host->height() - reserved), 0, height());
        }
    }
    return 0;
}

// Keeps the button 10 from the right edge and 10 above the covered part: in a panel of 400 by 600
// with 70 covered it goes to 340, 470. raise() keeps it over its siblings.
void PanelAttendanceRank::placeButton()
{
    m_attend->move(width() - kButtonSize - 10, height() - coveredBottom() - kButtonSize - 10);
    m_attend->raise();
}

void PanelAttendanceRank::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The covered height is added to the margin, so the last row can be scrolled out from under
    // the bars as well as the button.
    m_rowsLayout->setContentsMargins(10, 10, 10, 70 + coveredBottom());
    placeButton();
}
