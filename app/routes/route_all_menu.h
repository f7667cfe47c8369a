#pragma once

#include "app/routes/route_placeholder.h"

class QPushButton;

// Stands in for the all-menu tab (tab 4 of the main screen) until it is built, with the
// entries that are already needed: "간편모드" switches the main screen to the on-air tab on
// the current channel and turns simple mode on with its small window.
class RouteAllMenu : public RoutePlaceholder
{
    Q_OBJECT
public:
    explicit RouteAllMenu(QWidget *parent = nullptr);

    QPushButton *simpleModeButton() const { return m_simpleMode; }

    void onSimpleMode();

private:
    QPushButton *m_simpleMode;
};
