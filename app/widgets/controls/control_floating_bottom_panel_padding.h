#pragma once

#include <QPointer>
#include <QRect>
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
        QRect liveIcons;               // the floating live panel's icons over the pages, if any

        bool operator==(const Metrics &) const = default;
    };

    // P the system's bottom padding, V the keyboard's inset, F the panel's size (0 while it
    // is slid away).
    static Metrics compute(double systemBottomPadding, double keyboardInset, double panelSize);

    // Takes the child over. systemBottomPadding is what else covers the child's bottom for
    // good (the main screen's bottom bar, which lies over its pages here).
    ControlFloatingBottomPanelPadding(FloatingBottomPanelController &controller, QWidget *child, double systemBottomPadding = 0,
                                      QWidget *parent = nullptr);

    // The nearest one holding widget, or null.
    static ControlFloatingBottomPanelPadding *of(const QWidget *widget);
    // How much of widget's bottom the floating panel (and what else covers the screen's
    // bottom) lies over: 0 outside a padding.
    static int coveredBottom(const QWidget *widget);

    Metrics metrics() const { return m_metrics; }
    // Where the floating live panel's icons lie over the pages (this widget's coordinates);
    // empty while none shows.
    void setLiveIcons(const QRect &area);
    // How much of a page's right-hand side the live icons take (with a gap before them), for
    // pages with controls of their own along the right edge; 0 while none shows.
    int liveIconsRoom() const;
    QWidget *child() const { return m_child; }

Q_SIGNALS:
    void metricsChanged(const ControlFloatingBottomPanelPadding::Metrics &metrics);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void recompute();

    FloatingBottomPanelController &m_controller;
    QPointer<QWidget> m_child;
    double m_systemBottomPadding;
    Metrics m_metrics;
};
