#pragma once

#include <QPoint>
#include <QPointer>
#include <QScrollArea>

// A horizontal row of tiles that the mouse drags sideways (and the wheel scrolls). A press
// on a tile that turns into a drag is no tap: its release is not delivered.
class HorizontalStrip : public QScrollArea
{
    Q_OBJECT
public:
    explicit HorizontalStrip(QWidget *parent = nullptr);

    void setStripWidget(QWidget *content);
    bool isDragging() const { return m_dragging; }

    // The scroll value while dragging: the pointer moved from pressX to x, clamped to the range.
    static int dragValue(int pressValue, int pressX, int x, int maximum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    bool m_pressed = false;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_pressValue = 0;
};
