#pragma once

#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class StationManager;

namespace toolkit {
class Route;
}

// The whole application while the server cannot serve it: the three channels as pages
// (a swipe or a tab switches the channel, and with it the stream being played), the notice
// that the server cannot be reached and a panel that restarts the application. It shows the
// page and marks the tab of the channel that plays; the radio plays from its first frame.
// It cannot be closed; the back action (also the Escape key) asks whether to quit.
class RouteSafeModeMainPage : public QWidget
{
    Q_OBJECT
public:
    static const QString kNotice;       // "dod 서버와 연결할 수 없습니다.\n잠시 후 다시 시도해주세요."
    static const QString kRestartText;  // "dod 재시작"
    static const QString kQuitQuestion; // "dod 앱을 종료하시겠습니까?"
    static const QString kQuitText;     // "앱 종료"
    static const QString kCancelText;   // "취소"
    static constexpr int kChannelCount = 3;
    static constexpr int kAppBarHeight = 56;
    static constexpr int kRestartPanelHeight = 100;

    // The picture of a channel's page.
    static QString pagePicture(int index);

    explicit RouteSafeModeMainPage(const toolkit::AppContext &context, QWidget *parent = nullptr);

    // A page route holding the screen; the back action asks whether to quit instead.
    static toolkit::Route *route(const toolkit::AppContext &context);

    // The tab and page shown (the channel's index). Changing it changes the current channel.
    int tabIndex() const { return m_index; }
    void setTabIndex(int index);
    // The page shown (a picture view).
    QWidget *currentPage() const;
    QPushButton *tab(int index) const { return m_tabs.value(index); }
    QPushButton *restartPanel() const { return m_restart; }
    QLabel *notice() const { return m_notice; }

    // The back action: asks whether to quit; quitting pauses the player first. One question
    // at a time.
    QCoro::Task<void> requestQuit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void afterFirstFrame();
    // Shows the channel's page and marks its tab, without changing the channel.
    void showTab(int index);
    void updateTabs();
    void placeChildren();

    toolkit::AppContext m_context;
    StationManager &m_stations;
    int m_index = 0;
    bool m_isAskingQuit = false;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_topShade = nullptr;
    QWidget *m_bottomShade = nullptr;
    QLabel *m_notice = nullptr;
    QWidget *m_appBar = nullptr;
    QList<QPushButton *> m_tabs;
    QPushButton *m_restart = nullptr;
    std::optional<QPoint> m_pressAt;
};
