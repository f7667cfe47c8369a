#include "tests/gallery/gallery_layer_checks.h"

#include "tests/support/reachability.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace gallery {

namespace {

// The layers that cover the window, paint their own ground and hold controls of their own.
// (Simple mode covers it with the pictures it holds, not with a ground it paints.)
const QLatin1String kCoveringLayers[] = {
    QLatin1String("mainGuide"),
};

// What the layer paints itself, without what it holds, on a transparent ground.
QImage ownGround(QWidget *layer)
{
    QImage ground(layer->size(), QImage::Format_ARGB32_Premultiplied);
    ground.fill(Qt::transparent);
    layer->render(&ground, QPoint(), QRegion(), QWidget::RenderFlags());
    return ground;
}

// The points of rect (in the ground's coordinates) where the ground lets what lies under it
// show through.
int seeThroughPoints(const QImage &ground, const QRect &rect)
{
    const QRect inside = rect & ground.rect();
    int count = rect.width() * rect.height() - inside.width() * inside.height();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qAlpha(ground.pixel(x, y)) < 255 ? 1 : 0;
    }
    return count;
}

} // namespace

QStringList coveringLayerFaults(QWidget *window)
{
    QStringList faults;
    for (QWidget *layer : window->findChildren<QWidget *>()) {
        const QString name = layer->objectName();
        const bool covering = std::any_of(std::begin(kCoveringLayers), std::end(kCoveringLayers), [&name](QLatin1String layerName) { return name == layerName; });
        if (!covering || !layer->isVisible())
            continue;
        const QImage ground = ownGround(layer);
        for (QWidget *control : layer->findChildren<QWidget *>()) {
            if (!control->isVisible() || !reachability::isControl(control))
                continue;
            const QRect rect(control->mapTo(layer, QPoint(0, 0)), control->size());
            if (const int through = seeThroughPoints(ground, rect); through > 0)
                faults.append(reachability::describe(control) + QStringLiteral(": lies where ") + name
                              + QStringLiteral(" lets the page show through (") + QString::number(through) + QStringLiteral(" points), not on its own ground"));
        }
    }
    return faults;
}

} // namespace gallery
