#pragma once

#include <QPointer>
#include <QWidget>

class FloatingBottomPanelController;

// Room for the floating bottom panel: wraps the main screen's nested navigator, which it
// fills, and tells the pages how much of the screen's bottom the panel takes, so that they
// stay clear of it. The figures follow every notification of the panel's controller.
class ControlFloatingBottomPanelPadding : public QWidget
{
    Q_OBJECT
public:
    // The screen's bottom metrics as the pages see them.
    struct Metrics
    {
        double bottomPadding = 0;      // the system's padding plus the panel, less the keyboard
        double bottomInset = 0;        // the keyboard
        double bottomGestureInset = 0; // the system's padding less 56

        bool operator==(const Metrics &) const = default;
    };

    // P the system's bottom padding, V the keyboard's inset, F the panel's size (0 while it
    // is slid away).
    static Metrics compute(double systemBottomPadding, double keyboardInset, double panelSize);

    // Takes the child over.
    ControlFloatingBottomPanelPadding(FloatingBottomPanelController &controller, QWidget *child, QWidget *parent = nullptr);

    Metrics metrics() const { return m_metrics; }
    QWidget *child() const { return m_child; }

Q_SIGNALS:
    void metricsChanged(const ControlFloatingBottomPanelPadding::Metrics &metrics);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void recompute();

    FloatingBottomPanelController &m_controller;
    QPointer<QWidget> m_child;
    Metrics m_metrics;
};
