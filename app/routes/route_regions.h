#pragma once

#include "app/navigation/route_state_base.h"

#include <QPointF>
#include <QRect>

#include <array>

class ControlRegionPin;
class QLabel;

namespace toolkit {
class AppContext;
}

// The region map: a pin per station of the station table on the country's map. A tap on
// another region's pin changes the station at once; the page stays and its pins show the
// new current region.
class RouteRegions : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr auto kMapAsset = "assets/images/ic_setting/map.png";
    static constexpr int kGuideTop = 16;
    static constexpr int kRegionCount = 14;

    // Where each station's pin stands in the map's box: x from -1 (left) to 1 (right), y
    // from -1 (top) to 1 (bottom), by station index.
    static const std::array<QPointF, kRegionCount> &alignments();
    // The box of a child of size child aligned at alignment inside box: the child's own
    // point at that alignment lies on the same point of the box.
    static QRect aligned(const QRect &box, const QSize &child, const QPointF &alignment);
    // The map's size in a body of room: its own, or smaller with its shape kept where the
    // room is smaller (the smaller window); never larger.
    static QSize fittedMapSize(QSize map, QSize room);

    explicit RouteRegions(const toolkit::AppContext &context, QWidget *parent = nullptr);

    QWidget *map() const { return m_map; }
    QLabel *guide() const { return m_guide; }
    ControlRegionPin *pin(int stationIndex) const { return m_pins.at(stationIndex); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeMap();
    void placePins();

    QWidget *m_body = nullptr;
    QWidget *m_map;
    QSize m_mapSize;
    QLabel *m_guide;
    std::array<ControlRegionPin *, kRegionCount> m_pins{};
};
