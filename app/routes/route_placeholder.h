#pragma once

#include "app/routes/route_state_base.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>

class GotoManager;
class QLabel;

// A named page standing in for a screen that is not built yet: its title, centred. The
// stand-ins of the screens that in-app links lead to also do their part with the pending
// link target (see each one).
class RoutePlaceholder : public RouteStateBase
{
    Q_OBJECT
public:
    explicit RoutePlaceholder(QString title, QWidget *parent = nullptr);

    QString title() const;
    void setDetail(const QString &detail);
    QString detail() const;

protected:
    // Runs once, after the page's first frame.
    virtual void afterFirstFrame() {}
    // Pushes a page titled title on the navigator that holds this page; completes when it
    // is closed.
    QCoro::Task<QVariant> openPlaceholder(QString title);
    // Runs follow now, and again each time a link to screen is followed while this page
    // lives (a tab page already shown). Another link's target belongs to the screen that
    // link opens and is left alone.
    void followLinksTo(GotoManager &gotoManager, const QString &screen, std::function<void()> follow);

private:
    QLabel *m_title;
    QLabel *m_detail;
};
