#pragma once

#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AppSettingManager;
class PanelSimpleController;
class RadioPlayerController;
class ControlPager;
class PagerController;
class QLabel;
class QPushButton;
class QToolButton;

namespace platform {
class IWindowManager;
}

// Simple mode: the window shrunk to a tiny live-radio player over the main screen. The
// current channel's picture fills it (a swipe on the on-air screen's pager or a tab changes
// the channel), with
// the channel tabs on top, the title picture of the programme on air, a progress bar that
// only shows the position, play/pause, the volume slider, and "간편모드 종료" at the bottom,
// which leaves simple mode and gives the window its normal size back. Escape asks whether to
// quit the application. Starting it reports screen 19 and switches a podcast back to live.
class PanelSimpleMode : public QWidget
{
    Q_OBJECT
public:
    static const QString kExitText;       // "간편모드 종료"
    static const QStringList &pictures(); // the channel pictures, channel order

    explicit PanelSimpleMode(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~PanelSimpleMode() override;

    PanelSimpleController &controller() const { return *m_controller; }
    PagerController &tabs() const { return *m_tabs; }
    ControlPager *pager() const { return m_pager; }
    RadioPlayerController &radioPlayerController() const { return *m_radio; }
    QList<QPushButton *> tabButtons() const { return m_tabButtons; }
    QToolButton *playButton() const { return m_play; }
    QPushButton *exitButton() const { return m_exit; }
    QWidget *progressBar() const { return m_progress; }
    // Whether a channel's picture has come from its decode (it is dark until then).
    bool showsPicture(int channel) const;

    // Simple mode on (stored) and the small window size; off and the normal size.
    static QCoro::Task<void> enter(AppSettingManager &settings, platform::IWindowManager &windowManager);
    static QCoro::Task<void> leave(AppSettingManager &settings, platform::IWindowManager &windowManager);

    // The back action: the quit question instead of leaving the page.
    void onBackAction();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeChildren();
    void updateTitlePicture();
    void updateTabs();
    void updatePlayButton();

    toolkit::AppContext m_context;
    PagerController *m_tabs;
    PanelSimpleController *m_controller;
    RadioPlayerController *m_radio;
    ControlPager *m_pager;
    QWidget *m_shade;
    QWidget *m_titlePicture = nullptr;
    QString m_titlePath;
    // The programme's name in the title picture's place until the picture is drawn.
    QLabel *m_titleName = nullptr;
    QWidget *m_progress;
    QToolButton *m_play;
    QWidget *m_volume;
    QWidget *m_appbar;
    QList<QPushButton *> m_tabButtons;
    QPushButton *m_exit;
    bool m_quitAsked = false;
};
