#pragma once

#include <QWidget>

// What a link to an unknown page shows.
class RouteWrongPage : public QWidget
{
    Q_OBJECT
public:
    explicit RouteWrongPage(QWidget *parent = nullptr);
};
