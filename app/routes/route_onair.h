#pragma once

#include "app/controllers/controller_program_home_opener.h"
#include "toolkit/app_context.h"
#include "toolkit/route_transition.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ControlOnairAppbar;
class ControlPager;
class PanelOnairChannel;
class RouteOnairController;

// The page of the main screen's on-air tab: one page per channel with the programme on
// air, then the podcast page, side by side under the channel tabs; over the channel pages
// the programme's title (its picture or its name) and, for a programme with a home, the
// home mark. Its controller is the main screen's RouteOnairController (from the context).
//
// After it is built and after every change it shows, it looks a second later for an in-app
// link that waits to be followed (one parsed before the main screen existed) and follows it.
class RouteOnair : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 kPendingLinkDelayMs = 1000;
    static constexpr int kTitleFadeMs = 300;
    static constexpr int kTitleGap = 15;
    static constexpr int kHomeMarkSize = 25;
    static const QString kNoProgramHomeMessage; // "프로그램 홈이\n존재하지 않습니다."
    static constexpr auto kHomeMarkAsset = "assets/images/ic_onair/ic_onair_home.png";

    explicit RouteOnair(const toolkit::AppContext &context, QWidget *parent = nullptr);

    RouteOnairController &controller() const { return m_controller; }
    ControlPager *pager() const { return m_pager; }
    ControlOnairAppbar *appBar() const { return m_appBar; }
    PanelOnairChannel *channelPage(int channel) const;
    QWidget *titleOverlay() const;

    // The shared-element tag of the programme title: "oiht", the channel and "BgMainObj".
    static QString titleTag(int channel, int bgMainObj);

    // Fetches the programme and opens its home, or says that it has none.
    QCoro::Task<void> openProgramHome(int pid);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Title;

    void built();
    void followPendingLink();
    void onPageChanged();

    toolkit::AppContext m_context;
    RouteOnairController &m_controller;
    ProgramHomeOpenerController m_programHomes;
    ControlPager *m_pager = nullptr;
    ControlOnairAppbar *m_appBar = nullptr;
    Title *m_title = nullptr;
};
