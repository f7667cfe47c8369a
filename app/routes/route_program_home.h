#pragma once

#include "app/controllers/controller_program_home_opener.h"
#include "app/models/model_program.h"
#include "app/routes/route_async_state_base.h"
#include "toolkit/app_context.h"
#include "toolkit/completer.h"

#include <QPointer>
#include <QWindow>

#include <functional>
#include <optional>

class PanelProgramHomeHeader;
class ProgramHomeBoard;
class QStackedLayout;
class RouteProgramHomeController;
class TabStrip;

// The page of one programme: the main screen's nested route "/home", opened with the
// programme already fetched (the openers) or with a link naming it ("programID"), which it
// then fetches. A folding header (pictures, information, subscribe, attendance) over the
// tabs "From DJ", "게시판", "선곡표", "팟캐스트", "출석랭킹" (the middle two when the
// programme has them). While it is open the floating bottom panel is docked; when it is
// popped with a channel of the on-air tab in front and the radio playing, the panel floats
// again.
//
// A programme that cannot be fetched shows the common error with its retry under a back
// button; an unknown programme (PID 0) shows that it has no home, with the back button.
class RouteProgramHome : public RouteAsyncStateBase
{
    Q_OBJECT
public:
    using Fetch = ProgramHomeOpenerController::Fetch;
    enum class Shown {
        nothing,
        home,
        fetchFailed,
        unknown
    };

    static const QString kNoProgramHomeMessage; // "프로그램 홈이\n존재하지 않습니다."

    explicit RouteProgramHome(toolkit::AppContext context, std::optional<ModelProgram> program = std::nullopt,
                              QWidget *parent = nullptr);
    ~RouteProgramHome() override;

    // The fetch of a programme named by a link (by default the app-data server's); set it
    // before the page starts.
    void setFetch(Fetch fetch) { m_opener = ProgramHomeOpenerController(std::move(fetch)); }
    // Whether the floating panel floats again after the pop (by default the on-air screen's
    // rule: the radio plays, a channel page and the on-air tab are in front).
    void setFloatsHere(std::function<bool()> floatsHere) { m_floatsHere = std::move(floatsHere); }

    int programID() const { return m_programID; }
    // The programme the page was created with.
    const std::optional<ModelProgram> &program() const { return m_program; }
    // The programme shown: the one it was created with (PID not 0), else the one fetched, else
    // an empty programme.
    ModelProgram modelProgram() const;

    QCoro::Task<void> onReceiveRouteMessage(RouteMessage message) override;
    ScreenCode screenCode() const override;
    void didPop() override;

    Shown shown() const { return m_shown; }
    RouteProgramHomeController *controller() const;
    PanelProgramHomeHeader *header() const;
    TabStrip *tabs() const;
    QWidget *body() const { return m_body.data(); }
    void selectTab(int index);
    // The board of the "From DJ" (0) or "게시판" (1) tab, once shown.
    ProgramHomeBoard *board(int index) const;

protected:
    QWidget *asyncBuild() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> runFetch();
    void retryFetch();
    void showOutcome();
    QWidget *buildHome();
    QWidget *buildMessagePage(bool withRetry);
    void layoutHome();
    void keepClearOfLiveIcons();
    void onClickTap(bool changed);

    toolkit::AppContext m_context;
    std::optional<ModelProgram> m_program;
    std::optional<ModelProgram> m_fetchedProgram;
    // Finds the programme a link names.
    ProgramHomeOpenerController m_opener;
    std::function<bool()> m_floatsHere;
    int m_programID = 0;
    bool m_fetchStarted = false;
    toolkit::Completer<void> m_fetched;
    Shown m_shown = Shown::nothing;
    QPointer<QWidget> m_host;
    QStackedLayout *m_hostLayout = nullptr;
    QPointer<QWidget> m_page;
    QPointer<RouteProgramHomeController> m_controller;
    QPointer<PanelProgramHomeHeader> m_header;
    QPointer<TabStrip> m_tabs;
    QPointer<QWidget> m_body;
    bool m_followsLiveIcons = false;
    // The window whose pointer events the home watches, and whether the pointer moved there
    // since the last press or release.
    QPointer<QWindow> m_watchedWindow;
    bool m_pointerMoving = true;
};
