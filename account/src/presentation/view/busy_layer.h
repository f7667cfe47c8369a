#pragma once

#include "toolkit/animation_ticker.h"
#include "toolkit/route_transition.h"

#include <QPointer>
#include <QWidget>

namespace vav_auth {

// The layer that covers a page while one of its requests runs: black at 50 % with a
// spinning progress ring in its centre, fading in and out over 100 ms on the toolkit's
// animation ticker. While busy it takes every tap and key meant for what lies under it.
class BusyLayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFadeMs = 100;

    explicit BusyLayer(QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The field that gets the keyboard when the wait ends (by default the one the layer took
    // it from).
    void returnFocusTo(QWidget *field) { m_focusBefore = field; }
    // How far the layer has faded in: 0 away, 1 fully shown.
    double shown() const { return m_fade.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool m_busy = false;
    // The field the layer took the keyboard from, which gets it back when the wait ends.
    QPointer<QWidget> m_focusBefore;
    toolkit::RouteTransition m_fade;
    toolkit::AnimationTicker::Handle m_spin;
};

} // namespace vav_auth
