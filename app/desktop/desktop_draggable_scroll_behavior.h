#pragma once

#include "app/desktop/desktop_scroll_behavior.h"

// The scroll behaviour of the lists that the mouse drags too (the horizontal lists of the
// podcast tab and the from-DJ board, the wheels of the stop-time dialog).
class DesktopDraggableScrollBehavior : public DesktopScrollBehavior
{
    Q_OBJECT
public:
    using DesktopScrollBehavior::DesktopScrollBehavior;

    bool dragsWith(QInputDevice::DeviceType device) const override;
};
