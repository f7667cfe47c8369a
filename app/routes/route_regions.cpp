#include "app/routes/route_regions.h"

#include "app/managers/manager_station.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_region_pin.h"
#include "app/widgets/controls/widget_utils.h"
#include "toolkit/app_context.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include <cmath>

const std::array<QPointF, RouteRegions::kRegionCount> &RouteRegions::alignments()
{
    static const std::array<QPointF, kRegionCount> table = {{
        {-0.3, -0.49},  // 서울
        {0.23, -0.08},  // 대구
        {0.56, 0.07},   // 부산
        {-0.33, 0.12},  // 광주
        {-0.2, 0.0},    // 전북
        {-0.04, -0.33}, // 충북
        {0.2, -0.47},   // 강원
        {-0.16, -0.2},  // 대전
        {0.6, -0.17},   // 포항
        {0.16, 0.1},    // 경남
        {-0.57, 0.58},  // 제주
        {0.38, -0.6},   // 강원영동
        {-0.42, 0.25},  // 전남
        {0.58, -0.05},  // 울산
    }};
    return table;
}

QRect RouteRegions::aligned(const QRect &box, const QSize &child, const QPointF &alignment)
{
    const double freeX = box.width() - child.width();
    const double freeY = box.height() - child.height();
    const int x = box.x() + static_cast<int>(std::lround(freeX * (alignment.x() + 1.0) / 2.0));
    const int y = box.y() + static_cast<int>(std::lround(freeY * (alignment.y() + 1.0) / 2.0));
    return QRect(QPoint(x, y), child);
}

RouteRegions::RouteRegions(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_map(new QLabel)
    , m_guide(new QLabel(QStringLiteral("청취하고자 하는 지역 방송국을 선택하세요"), m_map))
{
    auto *map = static_cast<QLabel *>(m_map);
    map->setObjectName(QStringLiteral("regionMap"));
    // At the screen's ratio: its @2x file on a HiDPI screen; drawn smaller, never larger,
    // where the page leaves it less room (placeMap).
    const QPixmap picture = QPixmap::fromImage(assetImage(QLatin1String(kMapAsset), map->devicePixelRatioF()));
    map->setPixmap(picture);
    map->setScaledContents(true);
    m_mapSize = picture.isNull() ? QSize(360, 460) : picture.deviceIndependentSize().toSize();
    map->resize(m_mapSize);
    m_guide->setObjectName(QStringLiteral("regionGuide"));
    m_guide->setTextFormat(Qt::PlainText);
    m_guide->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @titleSemibold; }"));
    m_guide->adjustSize();
    for (int index = 0; index < kRegionCount; ++index)
        m_pins[index] = new ControlRegionPin(context, index, m_map);
    // A pin's chip changes width when it becomes current or not.
    connect(&context.get<StationManager>(), &StationManager::changed, this, &RouteRegions::placePins);
    m_map->installEventFilter(this);

    // The map at the top of the page's body, centred; the body has no layout so that the
    // room the page gives it, not the map, sets its height.
    m_body = new QWidget;
    m_map->setParent(m_body);
    m_body->installEventFilter(this);
    settingspage::build(this, QStringLiteral("방송국 선택"), m_body);
    placeMap();
    placePins();
}

bool RouteRegions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_map && event->type() == QEvent::Resize)
        placePins();
    if (watched == m_body && event->type() == QEvent::Resize)
        placeMap();
    return RouteStateBase::eventFilter(watched, event);
}

QSize RouteRegions::fittedMapSize(QSize map, QSize room)
{
    if (room.isEmpty() || (map.width() <= room.width() && map.height() <= room.height()))
        return map;
    return map.scaled(room, Qt::KeepAspectRatio);
}

void RouteRegions::placeMap()
{
    const QSize size = fittedMapSize(m_mapSize, m_body->size());
    m_map->setGeometry((m_body->width() - size.width()) / 2, 0, size.width(), size.height());
}

void RouteRegions::placePins()
{
    m_guide->move((m_map->width() - m_guide->width()) / 2, kGuideTop);
    const QRect box = m_map->rect();
    for (int index = 0; index < kRegionCount; ++index) {
        ControlRegionPin *pin = m_pins.at(index);
        pin->setGeometry(aligned(box, pin->sizeHint(), alignments().at(index)));
        pin->raise();
    }
}
