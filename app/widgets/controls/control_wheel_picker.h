#pragma once

#include <QStringList>
#include <QTime>
#include <QWidget>

// One wheel of values that turns around (after the last value comes the first again), the
// chosen one in the middle between two thin lines and the neighbours fading above and below.
// The mouse drags it (it snaps to the nearest value on release), the mouse wheel turns it
// one value per notch, and the arrow keys step it. Each value passed while it turns is
// reported at once (valueChanged).
class ControlWheelPicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kItemHeight = 34;

    explicit ControlWheelPicker(QStringList values, QWidget *parent = nullptr);

    const QStringList &values() const { return m_values; }
    int currentIndex() const { return m_index; }
    // Turns to the index (taken around the wheel) without animation; reported when it moves.
    void setCurrentIndex(int index);
    // Turns by steps values (negative: backwards), as one notch of the mouse wheel does.
    void step(int steps);

    // The value an offset of the wheel (in pixels from value 0, growing downwards through the
    // values) stands on: the nearest one, taken around the wheel.
    static int indexAt(double offset, int itemHeight, int count);

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setOffset(double offset);
    void endDrag();

    QStringList m_values;
    int m_index = 0;
    double m_offset = 0; // pixels; a whole number of rows at rest (not taken around the wheel)
    bool m_dragging = false;
    double m_pressY = 0;
    double m_pressOffset = 0;
    int m_wheelAccumulated = 0;
};
