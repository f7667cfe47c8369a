/*
 * Exercises the pins as real child widgets of a plain map widget, backed by a real StationManager
 * and a preferences file in a temporary directory. Each test gets a fresh fixture, reads labels or
 * clicks a pin, then checks the manager's indices, its changed signal and what was stored.
 */
#include "app/managers/manager_station.h"
#include "app/widgets/controls/control_region_pin.h"
#include "platform/platform_services.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/app_context.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The region map's pins for Seoul (0), Busan (2) and Daejeon (7), Seoul current.
class RegionPins : public ::testing::Test
{
protected:
    RegionPins()
    {
        // Preferences are installed before the stations initialise, and the manager is in the
        // context before a pin is built from it.
        platform::installPreferences(&prefs);
        testing_support::runTask(stations.initialize());
        context.provide<StationManager>(&stations);
        for (int index : {0, 2, 7})
            new ControlRegionPin(context, index, &map);
        map.show();
    }
    // Runs before the members are destroyed, so the global pointer is cleared while prefs still
    // exists.
    ~RegionPins() override { platform::installPreferences(nullptr); }

    ControlRegionPin *pin(int stationIndex) const
    {
        // Finds the pin by its object name, so an index other than 0, 2 or 7 gives null.
        return map.findChild<ControlRegionPin *>(QStringLiteral("regionPin%1").arg(stationIndex));
    }

    testing_support::ScopedConfig config;
    QTemporaryDir dir;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    StationManager stations;
    toolkit::AppContext context;
    // Declared last and so destroyed first, taking its child pins with it while context and
    // stations are still alive.
    QWidget map;
};

TEST_F(RegionPins, ShowTheFirstWordOfTheRegionsName)
{
    EXPECT_EQ(pin(0)->text(), QStringLiteral("서울"));
    EXPECT_EQ(pin(2)->text(), QStringLiteral("부산"));
    EXPECT_EQ(pin(7)->text(), QStringLiteral("대전"));
    EXPECT_EQ(ControlRegionPin::shortName(QStringLiteral("도음산 송신소 VAV")), QStringLiteral("도음산"));
    EXPECT_EQ(ControlRegionPin::shortName(QStringLiteral("서울")), QStringLiteral("서울"));
}

TEST_F(RegionPins, ATapOnTheCurrentRegionDoesNothing)
{
    int notified = 0;
    QObject::connect(&stations, &StationManager::changed, [&] { ++notified; });
    QTest::mouseClick(pin(0), Qt::LeftButton);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(stations.currentStationIndex(), 0);
    // No value at all, rather than 0, shows that the tap wrote nothing.
    EXPECT_FALSE(prefs.getInt(QStringLiteral("userStationIndex")).has_value());
}

TEST_F(RegionPins, ATapOnAnotherRegionMakesItCurrentThenKeepsItForTheNextStart)
{
    QList<std::pair<int, int>> seen; // (current, kept) at each notification
    QObject::connect(&stations, &StationManager::changed,
                     [&] { seen.append({stations.currentStationIndex(), stations.userStationIndex()}); });
    QTest::mouseClick(pin(7), Qt::LeftButton);
    // One notification only, sent when 7 is already current but the kept index is still 0; the
    // kept index follows afterwards.
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{7, 0}}));
    EXPECT_EQ(stations.userStationIndex(), 7);
    EXPECT_TRUE(pin(7)->isCurrent());
    EXPECT_FALSE(pin(0)->isCurrent());
}

} // namespace
