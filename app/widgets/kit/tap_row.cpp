/*
 * Turns a left press and a left release inside the row into one tapped signal, with m_pressed
 * carrying the press over to the release.
 */
#include "app/widgets/kit/tap_row.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

TapRow::TapRow(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TapRow::passTapsThroughTexts()
{
    for (QLabel *label : findChildren<QLabel *>()) {
        // A label that is a part of a button (its caption) stays with the button.
        if (!qobject_cast<QAbstractButton *>(label->parentWidget()))
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void TapRow::mousePressEvent(QMouseEvent *event)
{
    // Another button pressed before the left one is let go sets this to false, which calls the tap
    // off.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TapRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        Q_EMIT tapped();
}
