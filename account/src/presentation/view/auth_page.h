#pragma once

#include "platform/scheduler.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vav_auth {

class BusyLayer;
class StatePage;

// What every page of the account package shares: the app bar with its title and back
// arrow, a scrolling body holding a column kept at the top centre (200 to 500 wide), and the
// busy layer over the body. A tap on the page outside a field takes the keyboard focus
// away; the keyboard starts on the first field. The back arrow, and a back action of the navigator, run the presenter's onWillPop.
class AuthPage : public QWidget
{
    Q_OBJECT
public:
    explicit AuthPage(const QString &title, QWidget *parent = nullptr);

    QAbstractButton *backButton() const { return m_back; }
    BusyLayer *busyLayer() const { return m_busy; }
    // The area below the app bar.
    QWidget *body() const;
    // Runs the back action of the presenter.
    void back();

protected:
    // Starts listening to the presenter: every notification redraws the page.
    void setPresenter(StatePage *presenter);
    QVBoxLayout *column() const { return m_column; }
    void setTitle(const QString &title);
    // Redraws what the presenter's state changes (besides the busy layer).
    virtual void refresh() {}
    // Calls done with the body's size once the body is shown and laid out, looking every
    // periodMs.
    void whenBodyLaidOut(qint64 periodMs, std::function<void(const QSize &)> done);

    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeBusyLayer();

    QPointer<StatePage> m_presenter;
    QAbstractButton *m_back;
    QLabel *m_title;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column;
    BusyLayer *m_busy;
    bool m_routeHooked = false;
    bool m_focusPlaced = false; // the keyboard was put on the first field
    platform::ScheduledTimer m_layoutCheck;
};

} // namespace vav_auth
