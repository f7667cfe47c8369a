#pragma once

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_switches.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

struct MultiStateSwitchStyle
{
    int height = 36;
    int innerHorizontal = 4;
    int innerVertical = 4;
    int labelSize = RoziziTheme::textStyle(ThemeText::small).pixelSize;
    QColor backgroundColor = RoziziTheme::color(ThemeColor::surfaceMuted);
    QColor selectedColor = RoziziTheme::color(ThemeColor::accent);
};

// A segmented choice among a few labels: a grey pill with a blue pill behind the selected
// label. A tap on a label selects it and reports its index.
class MultiStateSwitch : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<QCoro::Task<void>(int)>;

    using Style = MultiStateSwitchStyle;

    static constexpr int kMoveMs = 100;
    static constexpr int kControlHeight = 56;

    MultiStateSwitch(QStringList labels, OnChanged onChanged, int selectedIndex, QWidget *parent = nullptr,
                     Style style = {});

    int selectedIndex() const { return m_selected; }
    // Shows index selected (a parent that rebuilds with another index); no callback.
    void setSelectedIndex(int index);
    const QStringList &labels() const { return m_labels; }
    int totalWidth() const { return m_totalWidth; }

    // The sum over the labels of (its length in characters × 15 + 8).
    static int totalWidthOf(const QStringList &labels);
    // Where a label, a pill or a box sits across width free space: -1 the left end, +1 the
    // right end (the middle when there are fewer than two labels).
    static double alignmentOf(int index, int count);
    // The selected pill for a (possibly moving, fractional) selected position.
    static QRectF thumbRect(const Style &style, int totalWidth, int count, double position);
    // The tap box of each label, from the widths of their texts.
    static QList<QRectF> labelBoxes(int totalWidth, const QList<double> &textWidths);
    // The label under point, if any.
    static std::optional<int> labelAt(const QList<QRectF> &boxes, QPointF point);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont labelFont() const;
    QList<QRectF> boxes() const;
    QCoro::Task<void> select(int index);

    QStringList m_labels;
    OnChanged m_onChanged;
    int m_selected;
    Style m_style;
    int m_totalWidth;
    DeceleratingMotion m_thumb; // the selected position as shown
};
