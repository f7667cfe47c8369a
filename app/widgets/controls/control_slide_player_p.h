#pragma once

#include "app/widgets/controls/control_slide_player.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

// The shadow around the slide player's panel: a soft band outside the panel's rectangle,
// laid on the same host just under the panel.
class SlidePlayerShadow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBlur = 8;
    static constexpr int kSpread = 3;
    // How far the shadow reaches beyond the panel's edges.
    static constexpr int kReach = kBlur + kSpread;

    explicit SlidePlayerShadow(QWidget *parent = nullptr);

    // Lies around panel, which has top corners of radius.
    void follow(const QRect &panel, double radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius = 0;
};
