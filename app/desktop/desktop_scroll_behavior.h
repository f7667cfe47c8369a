#pragma once

#include <QInputDevice>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;

// Which pointer devices drag a list: touch screens, styluses (the eraser end included),
// touch pads and devices of unknown kind; not the mouse, whose wheel scrolls instead. A
// drag moves the list with the pointer, without inertia. Lives with the list (its parent).
class DesktopScrollBehavior : public QObject
{
    Q_OBJECT
public:
    explicit DesktopScrollBehavior(QAbstractScrollArea *list);

    virtual bool dragsWith(QInputDevice::DeviceType device) const;
    // The devices of the application's scroll behaviour, for controls that drag by themselves.
    static bool isDragDevice(QInputDevice::DeviceType device);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractScrollArea> m_list;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPosition;
    QPoint m_pressValues;
};
