#pragma once

#include <QPointer>
#include <QWidget>

namespace toolkit {

class Route;

// The widget a route places in its navigator. Everything the route shows lives inside it,
// so a widget finds its route by walking up to its host.
class RouteHost : public QWidget
{
    Q_OBJECT
public:
    RouteHost(Route *route, QWidget *parent);
    Route *route() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<Route> m_route;
};

} // namespace toolkit
