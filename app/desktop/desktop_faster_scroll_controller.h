#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QScrollBar;

// Mouse-wheel scrolling that moves further than the platform's default: each wheel step
// the user makes on the list moves it by the platform's amount plus the extra step, in the
// same direction, clamped to the list's range. Scrolling by code gets no extra step. Lives
// with the list (its parent).
class DesktopFasterScrollController : public QObject
{
    Q_OBJECT
public:
    DesktopFasterScrollController(int extraStep, QAbstractScrollArea *list, Qt::Orientation orientation = Qt::Vertical);

    int extraStep() const { return m_extraStep; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_extraStep;
    QPointer<QScrollBar> m_bar;
    bool m_inWheel = false;
};

// The same acceleration, with the fixed step of the auto-scrolling lists (80).
DesktopFasterScrollController *accelerateAutoScrollController(QAbstractScrollArea *list);
