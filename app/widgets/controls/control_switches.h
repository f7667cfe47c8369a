#pragma once

#include "app/utils/rozizi_theme.h"
#include "toolkit/route_transition.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// A value that moves to a target in a given time on a decelerating curve, on the animation
// ticker, repainting its owner at each frame. A new move starts from where the value stands;
// while the owner is hidden the value jumps.
class DeceleratingMotion
{
public:
    explicit DeceleratingMotion(double value = 0.0)
        : m_from(value)
        , m_to(value)
    {
    }

    double value() const;
    double target() const { return m_to; }
    void jump(double value);
    void moveTo(double target, int durationMs, QWidget *owner);

private:
    double m_from;
    double m_to;
    toolkit::RouteTransition m_progress; // 0 at m_from, 1 at m_to
};

// The sizes and colours of the switches below (every use passes these).
struct TwoStateSwitchStyle
{
    int width = 55;
    int height = 30;
    int knobSize = 20;
    QColor offColor = RoziziTheme::color(ThemeColor::surfaceMuted);
    QColor onColor = RoziziTheme::color(ThemeColor::accent);
    QColor knobColor{Qt::white};
};

// An on/off switch: a pill with a round knob, at the right and in the on colour when on.
// A tap shows the other value at once, then asks the callback, which may refuse or correct
// the change by answering the value to show.
class TwoStateSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    // Takes the new value; answers the value to show, or nothing to keep it.
    using OnChanged = std::function<QCoro::Task<std::optional<bool>>(bool)>;

    using Style = TwoStateSwitchStyle;

    static constexpr int kMoveMs = 100;

    TwoStateSwitch(bool value, OnChanged onChanged, QWidget *parent = nullptr, Style style = {});

    bool value() const { return isChecked(); }
    // Shows value (a parent that rebuilds with another value); no callback.
    void setValue(bool value);

    // The knob's box for a position between 0 (off) and 1 (on).
    static QRectF knobRect(const Style &style, double position);

    QSize sizeHint() const override;

protected:
    void nextCheckState() override;
    void checkStateSet() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> askCallback(bool value);
    // Moves the knob to the checked state, unless it is on its way there.
    void moveKnob();

    Style m_style;
    OnChanged m_onChanged;
    DeceleratingMotion m_knob; // 0 off, 1 on
};
