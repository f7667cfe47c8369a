#pragma once

#include <QPointer>

class ControlSlidingUpPanel;

// The handle on one sliding-up panel that its owner keeps before the panel exists: attached
// once the panel is built, detached when it goes. Its calls are defined beside the panel they
// drive, so that an owner's logic holds the handle without the panel's widget code.
class SlidingUpPanelController
{
public:
    bool isAttached() const { return !m_panel.isNull(); }
    ControlSlidingUpPanel *panel() const;

    // All of these do nothing while no panel is attached.
    void open();
    void close();
    // 0 collapsed to 1 open; 0 while detached.
    double panelPosition() const;
    bool isPanelOpen() const;
    bool isPanelClosed() const;

private:
    friend class ControlSlidingUpPanel;
    QPointer<ControlSlidingUpPanel> m_panel;
};
