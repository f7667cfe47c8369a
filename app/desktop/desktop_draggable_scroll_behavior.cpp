/*
 * Adds the mouse to whatever devices the base behaviour lets drag.
 */
#include "app/desktop/desktop_draggable_scroll_behavior.h"

bool DesktopDraggableScrollBehavior::dragsWith(QInputDevice::DeviceType device) const
{
    return device == QInputDevice::DeviceType::Mouse || DesktopScrollBehavior::dragsWith(device);
}
