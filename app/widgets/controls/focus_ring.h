#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

class QAbstractButton;
class QStyle;
class QWidget;

// How the keyboard's focus shows on the buttons, the same on every one: a ring in the
// theme's focus colour, 2 px wide and 2 px outside the button's edge, round where the
// button's corners are. It shows only while the focus came by the keyboard (Tab, Shift+Tab
// or a shortcut); a button that took the focus from a click, or because a page opened or
// closed, shows none, and a press of the mouse anywhere puts the ring away. Qt's own marks of
// keyboard focus (the style's dark box with a blue edge around a button's label, the blue
// outlines of Fusion) are never drawn: the application's style is wrapped in one that draws
// none (withoutFocusMarks), and install() keeps the windows from asking for them.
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
    // Shows the ring on the application's buttons from now on; a second call changes nothing.
    static void install();
    // The button the ring is drawn around now; nullptr when none.
    static QAbstractButton *ringedButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QObject *parent);
    void afterTab();
    void ring(QAbstractButton *button);
    void place();
    void putAway();
    void dropRing();

    QPointer<QAbstractButton> m_button;
    QPointer<QWidget> m_ring;
};
