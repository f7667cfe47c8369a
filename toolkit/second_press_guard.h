#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace toolkit {

// The second press of a double click acts only on what took the first press. A control
// that appeared or moved under the pointer in between (the dialog a tap opened, the button
// a card grew, the barrier of a sheet) never takes that press, nor its release. Installed
// once for the application by the first navigator.
class SecondPressGuard : public QObject
{
    Q_OBJECT
public:
    static void install();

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
