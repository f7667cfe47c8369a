#pragma once

#include "app/navigation/route_main_controller_interface.h"
#include "app/navigation/route_onair_controller_interface.h"

#include <QList>
#include <QObject>

namespace testing_support {

// The main screen's controller as the links and the all-menu see it: it records the tabs
// it is switched to.
class FakeMainController : public QObject, public IRouteMainController
{
public:
    int selected = 2;
    QList<int> switches;

    int selectedPage() const override { return selected; }
    void switchRoute(QWidget *, int index) override
    {
        switches.append(index);
        selected = index;
    }
};

// The on-air screen's controller: it records the pages its tabs are moved to.
class FakeOnairController : public IRouteOnairController
{
public:
    QList<int> moves;
    void moveTabController(int index) override { moves.append(index); }
};

} // namespace testing_support
