#pragma once

#include <QPointer>
#include <QWidget>

class AppSettingManager;
class DesktopUpdateOverlay;
class DesktopUpdater;
class DesktopWindowOpacityControl;
class QLabel;
class QMenu;
class QToolButton;

namespace platform {
class IWindowManager;
}

// The application's own title bar over every page (the window has no system one): the
// application icon (its window menu), the title with the drag area (a double click maximises
// or restores), the opacity control (not in the smallest simple-mode window, 200 x 300), the
// minimise button and the close button, which asks before it closes the window. Below it the
// page area with the self-updater's overlay above the page; the update check starts when
// the bar is first built with a known application version.
class DeskTopWindowTitleBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarHeight = 30;

    struct Services
    {
        platform::IWindowManager *windowManager = nullptr;
        DesktopUpdater *updater = nullptr;
        AppSettingManager *settings = nullptr;
        // Where the exit question is shown (the root navigator).
        QPointer<QWidget> dialogContext;
        // The running version; empty while it is not known.
        QString runningVersion;
    };

    DeskTopWindowTitleBar(QWidget *page, Services services, QWidget *parent = nullptr);

    QWidget *page() const { return m_page; }
    QWidget *bar() const { return m_bar; }
    QToolButton *iconButton() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *dragArea() const { return m_drag; }
    DesktopWindowOpacityControl *opacityControl() const { return m_opacity; }
    QToolButton *minimizeButton() const { return m_minimize; }
    QToolButton *closeButton() const { return m_close; }
    DesktopUpdateOverlay *updateOverlay() const { return m_overlay; }
    QMenu *windowMenu() const { return m_menu; }
    bool dialogOpen() const { return m_dialogOpen; }

    // The close button's question; "앱 종료" closes the window.
    void onClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncWindowState();
    void syncOpacityControl();
    void showWindowMenu();
    void placeDragArea();

    Services m_services;
    QWidget *m_page;
    QWidget *m_bar;
    QToolButton *m_icon;
    QLabel *m_title;
    QWidget *m_drag;
    QWidget *m_titleArea;
    DesktopWindowOpacityControl *m_opacity = nullptr;
    QToolButton *m_minimize;
    QToolButton *m_close;
    QWidget *m_pageArea;
    DesktopUpdateOverlay *m_overlay = nullptr;
    QMenu *m_menu;
    bool m_dialogOpen = false;
};
