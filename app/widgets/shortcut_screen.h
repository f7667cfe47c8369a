#pragma once

#include "toolkit/animation_ticker.h"

#include <QPointer>
#include <QWidget>

class DesktopAccessibilityShortcutScreenController;

// The keyboard menu's view over the main screen: a black layer at 80 % with the shown item
// in a large yellow box and the keys' help below, all sized by the screen height. It lets
// every pointer event through and fades in and out over 200 ms as the menu shows and hides.
class ShortcutScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFadeMs = 200;
    static const QString kHelpText;
    static const QString kSettingText;

    explicit ShortcutScreen(DesktopAccessibilityShortcutScreenController &controller, QWidget *parent = nullptr);

    double shownOpacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();

    QPointer<DesktopAccessibilityShortcutScreenController> m_controller;
    double m_opacity = 0.0;
    toolkit::AnimationTicker::Handle m_frames;
};
