#pragma once

#include "app/controllers/sliding_up_panel_controller.h"
#include "toolkit/route_transition.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

// A panel fastened to a bottom edge that the listener drags between a minimum and a maximum
// height. While it moves it reports its position, 0 collapsed to 1 open; it reports reaching
// the open and the collapsed end. A release settles at the nearer end; open() and close()
// animate there on the animation ticker. Its top corners are rounded.
//
// The owner places it by its anchor: the rectangle whose bottom edge, left and width the
// panel takes (in the panel's parent's coordinates). Presses on the panel itself and on the
// widgets added as drag areas move it; the other children take their own input.
class ControlSlidingUpPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;
    // A press that moves less than this is a tap, not a drag.
    static constexpr int kDragThreshold = 4;

    struct Options
    {
        int minHeight = 0;
        int maxHeight = 0;
        double radius = 0;
        QColor color = Qt::white;
        std::function<void(double position)> onPanelSlide;
        std::function<void()> onPanelOpened;
        std::function<void()> onPanelClosed;
    };

    ControlSlidingUpPanel(Options options, SlidingUpPanelController *controller, QWidget *parent = nullptr);
    ~ControlSlidingUpPanel() override;

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    void addDragArea(QWidget *area);

    void setAnchor(const QRect &anchor);
    QRect anchor() const { return m_anchor; }
    void setMinHeight(int height);
    void setMaxHeight(int height);
    int minHeight() const { return m_options.minHeight; }
    int maxHeight() const { return m_options.maxHeight; }
    void setRadius(double radius);
    double radius() const { return m_options.radius; }
    // Not draggable, presses go to the areas under them as taps; open() and close() still
    // move it.
    void setDraggable(bool draggable);
    bool isDraggable() const { return m_draggable; }

    double position() const { return m_position.value(); }
    bool isAnimating() const { return m_position.isRunning(); }
    bool isDragging() const { return m_dragging; }
    // The height at a position (pure: the panel's geometry follows it).
    static int heightAt(double position, int minHeight, int maxHeight);
    // The position of a height between the two.
    static double positionAt(int height, int minHeight, int maxHeight);

    void open();
    void close();
    // Moves to position at once, reporting it as a drag would.
    void setPosition(double position);

    // Stacks layers (bottom first, all children of one host) directly above the part of the
    // host that holds slot, under every later part: what the host lays over that part (the
    // bottom bar, the intro, the guide, simple mode) stays over the layers, whichever of them
    // moves. Layers stacked so for another slot are no part to stack under.
    static void stackAboveSlot(const QList<QWidget *> &layers, const QWidget *slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool press(QPointF globalPos, QWidget *area);
    bool move(QPointF globalPos, Qt::MouseButtons buttons);
    bool release();
    void endDrag();
    void animateTo(double target);
    void apply(double position);
    void place();

    Options m_options;
    SlidingUpPanelController *m_controller;
    QWidget *m_content = nullptr;
    QRect m_anchor;
    toolkit::RouteTransition m_position;
    double m_reported = 0.0;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_draggable = true;
    double m_pressY = 0;
    double m_pressPosition = 0;
    QPointer<QWidget> m_trackedArea;
    bool m_trackedAreaHadTracking = false;
};
