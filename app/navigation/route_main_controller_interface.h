#pragma once

class QWidget;

// What the in-app links need of the main screen's controller: the selected bottom tab and
// the tab switch (with its login rule and panel handling). The main screen's controller
// implements it and hands itself to GotoManager each time the main screen builds; tests
// give a fake.
class IRouteMainController
{
public:
    virtual ~IRouteMainController() = default;

    // The bottom tab shown: 0 events, 1 programme list, 2 on air, 3 my page, 4 all menu.
    virtual int selectedPage() const = 0;
    virtual void switchRoute(QWidget *context, int index) = 0;
};
