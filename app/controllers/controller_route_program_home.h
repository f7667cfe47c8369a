#pragma once

#include "app/controllers/async_toggle.h"
#include "app/models/model_program.h"
#include "toolkit/change_notifier.h"
#include "toolkit/route_transition.h"

#include <QCoroTask>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>

class DialogPresenter;
class FloatingBottomPanelController;
class MyBlockedInfoProvider;
class MyDataManager;
class OnairProgramProvider;
class SignInService;
class QWidget;

// Which controls the programme home's header shows for the open detail page.
enum class TextDetailControlType {
    normal,
    my,
    notice
};

// The programme home's logic: its tabs, the header's collapsing and expanding, the three
// header buttons (information, subscribe, attendance) and the detail controls a board's
// detail page puts into the header. Views connect to changed() and to tabChanged.
class RouteProgramHomeController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kEntryMs = 300;
    static constexpr int kHeaderMs = 200;
    static constexpr int kHeroFallbackMs = 500;
    static constexpr double kCollapsedHeight = 101;
    static constexpr double kToolbarHeight = 56;
    static constexpr double kTabStripHeight = 45;

    struct Services
    {
        SignInService *signIn = nullptr;
        MyDataManager *myData = nullptr;
        OnairProgramProvider *onair = nullptr;
        FloatingBottomPanelController *panel = nullptr;
        // Required: what the home tells and asks the listener with.
        DialogPresenter *dialogs = nullptr;
        // The member's blocked authors, shared with the screens around the home.
        MyBlockedInfoProvider *blocked = nullptr;
    };

    RouteProgramHomeController(ModelProgram program, Services services, QObject *parent = nullptr);
    ~RouteProgramHomeController() override;

    const ModelProgram &program() const { return m_program; }

    // Tabs: "From DJ", "게시판", "선곡표" when "Music" is exactly 1, "팟캐스트" when
    // "ReplayID" is not 0, "출석랭킹".
    static QStringList tabTitlesFor(const ModelProgram &program);
    const QStringList &tabTitles() const { return m_tabTitles; }
    bool showFromDJ() const { return m_tabTitles.contains(fromDJTitle()); }
    bool showToDJ() const { return m_tabTitles.contains(toDJTitle()); }
    bool showMusicSchedule() const { return m_tabTitles.contains(musicTitle()); }
    bool showReplay() const { return m_tabTitles.contains(replayTitle()); }
    bool showAttend() const { return m_tabTitles.contains(attendTitle()); }
    int fromDJIndex() const { return int(m_tabTitles.indexOf(fromDJTitle())); }
    int toDJIndex() const { return int(m_tabTitles.indexOf(toDJTitle())); }
    int attendIndex() const { return int(m_tabTitles.indexOf(attendTitle())); }
    static QString fromDJTitle() { return QStringLiteral("From DJ"); }
    static QString toDJTitle() { return QStringLiteral("게시판"); }
    static QString musicTitle() { return QStringLiteral("선곡표"); }
    static QString replayTitle() { return QStringLiteral("팟캐스트"); }
    static QString attendTitle() { return QStringLiteral("출석랭킹"); }

    // The tab controller: the selected tab. A change collapses the header and is told by
    // tabChanged (once per change).
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);

    // Header sizes from the window's height H.
    struct HeaderSizes
    {
        double homeWidgetSize;       // H × 0.7
        double appBarExpandedHeight; // H × 0.7 ÷ 1.5
        double collapseTarget;       // expanded − 101
        double lookSwitch;           // homeWidgetSize × 0.35: taller shows the expanded look
    };
    static HeaderSizes headerSizes(double height);
    // The body's top margin: none while the entry runs or while the outer scroll's remaining
    // extent is greater than A (101 + the window's top inset); otherwise A − remaining.
    static double bodyTopMargin(bool entryRunning, double remaining, double topInset);

    void setScreenSize(QSize size);
    QSize screenSize() const { return m_screenSize; }
    HeaderSizes sizes() const { return headerSizes(m_screenSize.height()); }
    // The outer scroll's offset: how far the header is collapsed (0 … collapse target).
    double offset() const { return m_offset; }
    double headerHeight() const { return sizes().appBarExpandedHeight - m_offset; }
    bool expandedLook() const { return headerHeight() > sizes().lookSwitch; }
    double bodyTopMargin(double topInset = 0) const;
    bool isHeaderAnimating() const { return m_scroll.isRunning(); }
    bool isEntryRunning() const { return m_entry.isRunning(); }
    double entryValue() const { return m_entry.value(); }

    // Starts the entry animation, docks the floating panels; onHeroEnd follows after the
    // route's transition (transitionMs; the fallback without a route).
    void initState(int transitionMs = kHeroFallbackMs);
    void onHeroEnd();
    bool heroEnded() const { return m_heroEnded; }
    void collapseAppBar();
    void expandAppBar();
    void onPopInvoked();

    // The subscription, changed only through the server and only on "SUC".
    bool isSubscribed() const { return m_subscribe.value(); }
    bool isSubscribing() const { return m_subscribe.isBusy(); }
    bool isAttended() const { return m_isAttended; }
    int attendKey() const { return m_attendKey; }
    // The programme is on air on one of the current station's channels.
    bool attendEnabled() const;

    QCoro::Task<void> onClickProgramInfoBtn(QPointer<QWidget> context);
    QCoro::Task<void> onClickSubscribeBtn(QPointer<QWidget> context);
    QCoro::Task<void> onClickAttendBtn(QPointer<QWidget> context);
    // Whether the listener is blocked on this programme's boards, read again from the server;
    // nothing without the blocked authors.
    QCoro::Task<void> updateBlocked() const;

    bool controlsVisible() const { return m_controlsVisible; }
    TextDetailControlType controlType() const { return m_controlType; }
    using EditCallback = std::function<void(QWidget *context)>;
    using Callback = std::function<void()>;
    void showContols(TextDetailControlType type, Callback deleteCallback, EditCallback editCallback, Callback reportCallback);
    void hideContols();
    void runEdit(QWidget *context) const;
    void runDelete() const;
    void runReport() const;

Q_SIGNALS:
    void tabChanged(int index);
    // Every frame of the header's and the entry's animations.
    void frameChanged();
    // "출석랭킹 보기" asks the tab strip to show the attendance tab.
    void showAttendTabRequested(int index);

private:
    void animateOffsetTo(double target);
    AsyncToggle::Action subscribeAction();

    ModelProgram m_program;
    Services m_services;
    QPointer<MyBlockedInfoProvider> m_blocked;
    QStringList m_tabTitles;
    int m_tabIndex = 0;
    QSize m_screenSize;
    double m_offset = 0;
    double m_offsetFrom = 0;
    double m_offsetTo = 0;
    toolkit::RouteTransition m_scroll;
    toolkit::RouteTransition m_entry;
    bool m_heroEnded = false;
    QPointer<QWidget> m_actionContext;
    AsyncToggle m_subscribe;
    bool m_isAttended = false;
    bool m_attending = false;
    int m_attendKey = 0;
    bool m_controlsVisible = false;
    TextDetailControlType m_controlType = TextDetailControlType::normal;
    EditCallback m_editCallback;
    Callback m_deleteCallback;
    Callback m_reportCallback;
};
