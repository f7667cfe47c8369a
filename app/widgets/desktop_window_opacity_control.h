#pragma once

#include <QWidget>

class AppSettingManager;
class AssetIcon;
class DesktopWindowOpacityManager;
class QLabel;
class QToolButton;

// The title bar's opacity control: a down arrow, a brightness icon (not in simple mode), the
// level digit 0 to 5 and an up arrow, in white at 70 %. It makes its own opacity manager,
// loads the stored value after its first frame, and disposes the manager when it goes.
class DesktopWindowOpacityControl : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopWindowOpacityControl(AppSettingManager &settings, QWidget *parent = nullptr);
    ~DesktopWindowOpacityControl() override;

    DesktopWindowOpacityManager &manager() const { return *m_manager; }
    QToolButton *downButton() const { return m_down; }
    QToolButton *upButton() const { return m_up; }
    QLabel *levelLabel() const { return m_level; }
    AssetIcon *brightnessIcon() const { return m_brightness; }

    // Sizes in fractions of the window's width.
    void layoutForWindowWidth(int windowWidth);

private:
    void update();

    DesktopWindowOpacityManager *m_manager;
    QToolButton *m_down;
    AssetIcon *m_brightness;
    QLabel *m_level;
    QToolButton *m_up;
};
