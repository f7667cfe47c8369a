#include "toolkit/wheel_guard.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace toolkit {

namespace {

class WheelGuard final : public QObject
{
public:
    explicit WheelGuard(QWidget *control)
        : QObject(control)
        , m_control(control)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control && event->type() == QEvent::Wheel && !m_control->hasFocus()) {
            // Ignored and kept from the control, the wheel goes on to what holds it.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_control;
};

} // namespace

void takeWheelOnlyWithFocus(QWidget *control)
{
    if (control->focusPolicy() == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

} // namespace toolkit
