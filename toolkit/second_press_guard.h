#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace toolkit {

// A double click is one click. The second press of a double click (within the window
// system's double-click time and distance of the first, told by the events' own times)
// reaches no control, nor does its release: an opener opens one page, a toggle turns once,
// a send goes once, and a control that appeared or moved under the pointer in between never
// takes it. Only a widget for which a double click means something of its own takes it,
// when the first press went to it too: a text field (it selects a word) and a widget let
// through by takesDoubleClick() (the title bar's maximise, and every stepper, for which each
// press is one more step). Installed once for the application, by the application's set-up
// and by the first navigator.
class SecondPressGuard : public QObject
{
    Q_OBJECT
public:
    static void install();
    // Lets the second press of a double click on widget (and its children) through.
    static void takesDoubleClick(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SecondPressGuard(QObject *parent);

    QPointer<QWidget> m_firstTarget;
    QPoint m_firstPosition;
    ulong m_firstTimestamp = 0;
    Qt::MouseButton m_firstButton = Qt::NoButton;
    bool m_haveFirst = false;
    // The button whose press was taken away: its double click and release go too.
    Qt::MouseButton m_swallowing = Qt::NoButton;
};

} // namespace toolkit
