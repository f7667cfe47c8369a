#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

class QStyle;
class QWidget;

// How the keyboard's focus shows, the same on every stop that takes it (buttons, rows, tiles,
// tabs, fields): a ring in the theme's focus colour, 2 px wide and 2 px outside the widget's
// edge, round where the widget's corners are. It is drawn on the window's top, never cut by
// what holds the widget: around the part of the widget in view (a stop in a scrolling list is
// first scrolled into view), and drawn inside the window's edge where the widget reaches it.
// It shows only while the focus came by the keyboard (Tab, Shift+Tab or a shortcut); a widget
// that took the focus from a click, or because a page opened or closed, shows none, and a
// press of the mouse anywhere puts the ring away. Qt's own marks of keyboard focus (the
// style's dark box with a blue edge around a button's label, the blue outlines of Fusion) are
// never drawn: the application's style is wrapped in one that draws none
// (withoutFocusMarks), and install() keeps the windows from asking for them.
class FocusRing : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWidth = 2;
    static constexpr int kGap = 2;

    // The ring's stroke for a button at button (in any coordinates) whose corners are
    // cornerRadius round: the rectangle its centre line runs along and that line's corner
    // radius.
    struct Shape
    {
        QRectF rect;
        qreal radius = 0;
    };
    static Shape shapeFor(const QRectF &button, qreal cornerRadius);
    // The corner radius that the button's own style sheet gives it ("border-radius: 20px"),
    // at most half its width and height; 0 when it gives none.
    static qreal cornerRadiusOf(const QWidget *button);

    // base (which it takes) without Qt's marks of the focus, for the application's style.
    static QStyle *withoutFocusMarks(QStyle *base);
    // Shows the ring on the application's stops from now on; a second call changes nothing.
    static void install();
    // The widget the ring is drawn around now; nullptr when none.
    static QWidget *ringed();
    // The ring drawn now (a child of the ringed widget's window); nullptr when none.
    static QWidget *ringView();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QObject *parent);
    void afterTab();
    void ring(QWidget *widget);
    void place();
    void putAway();
    void dropRing();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_ring;
};
