#pragma once

#include "app/utils/rozizi_theme.h"

#include <QAbstractButton>
#include <QImage>

class StationManager;

namespace toolkit {
class AppContext;
}

// A region's label on the region-choice map: the first word of the region's name on the
// current channel. The current region shows as a blue chip with the pin under it and takes
// no tap; another region shows as a white chip, and a tap on it makes it the current region
// and the one kept for the next start.
class ControlRegionPin : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 34;
    static constexpr int kChipHeight = 24;
    static constexpr int kChipRadius = 6;
    static constexpr int kTextSize = RoziziTheme::textStyle(ThemeText::caption).pixelSize;
    static constexpr int kPinWidth = 20;
    static constexpr auto kPinAsset = "assets/images/ic_setting/pin.png";

    ControlRegionPin(const toolkit::AppContext &context, int stationIndex, QWidget *parent = nullptr);

    int stationIndex() const { return m_stationIndex; }
    bool isCurrent() const;
    // "서울" of "서울 VAV".
    static QString shortName(const QString &regionName);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onTap();
    QFont textFont() const;

    StationManager &m_stations;
    int m_stationIndex;
    QImage m_pin; // loaded at the first paint, again when the pixel ratio changes
    qreal m_pinRatio = 0.0;
};
