#pragma once

#include "app/utils/rozizi_theme.h"
#include "platform/scheduler.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;

namespace toolkit {
class ChangeNotifier;
}

// The five bottom tabs of the main screen in a convex bar: 56 high on white, the middle
// (on-air) tab a circle raised 15 above the bar whose colour runs through four accents
// every 4 s behind the white logo. The selected tab is drawn in black, the others in black
// at 38 %. A tap asks the main screen to switch (it may refuse, for example for a login);
// the bar shows whatever tab the main screen then reports.
class ControlBottomNavigationBar : public QWidget
{
    Q_OBJECT
public:
    // What the bar needs of the main screen's controller.
    struct Binding
    {
        // The selected tab, read at start and whenever notifier changes.
        std::function<int()> currentIndex;
        // Asked on a tap; context is the bar.
        std::function<void(QWidget *context, int index)> switchRoute;
        // Optional: the object whose changed() means the selected tab may have changed
        // (without one, call refresh()).
        toolkit::ChangeNotifier *notifier = nullptr;
    };

    static constexpr int kTabCount = 5;
    static constexpr int kOnAirTab = 2;
    static constexpr int kBarHeight = 56;
    static constexpr int kRaise = 15;
    static constexpr int kBumpRadius = 30;
    static constexpr int kCircleDiameter = 52;
    static constexpr int kIconWidth = 25;
    static constexpr int kLabelSize = RoziziTheme::textStyle(ThemeText::caption).pixelSize;
    static constexpr int kCycleMs = 4000;
    // The colour cycle is slow (a second from one colour to the next): ten steps a second are
    // plenty.
    static constexpr int kCycleFrameMs = 100;
    static constexpr int kCycleSteps = kCycleMs / kCycleFrameMs;
    static const std::array<QColor, 4> kCycleColors; // blue, green, pink and orange accents

    explicit ControlBottomNavigationBar(Binding binding, QWidget *parent = nullptr);

    // The tab shown as selected.
    int currentIndex() const { return m_index; }
    // Reads the selected tab again.
    void refresh();
    QAbstractButton *tab(int index) const;
    bool isCycling() const { return m_frames.isActive(); }
    // The on-air circle's colour now: the colour at the start of the cycle's step.
    QColor onAirColor() const;
    // The step of the colour cycle now (0 to kCycleSteps - 1): the circle shows the colour at its
    // start.
    int onAirStep() const;

    // The colour cycle elapsedMs after it started.
    static QColor onAirColorAt(qint64 elapsedMs);
    // The on-air circle and the white bump around it, in a bar this wide.
    static QRectF circleRect(int width);
    static QRectF bumpRect(int width);
    // The tab cell (the on-air cell reaches up over the bump).
    static QRect tabRect(QSize size, int index);
    // The tab under point, if any: the cells below the bar's top edge, the bump above it.
    static std::optional<int> tabAt(QSize size, QPointF point);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeTabs();
    void onFrame();

    Binding m_binding;
    int m_index = kOnAirTab;
    QList<QAbstractButton *> m_tabs;
    QWidget *m_disc = nullptr;          // the on-air circle, over its tab
    std::optional<qint64> m_cycleStart; // set at the first show, on the monotonic clock
    platform::ScheduledTimer m_frames;
};
