#include "tests/gallery/gallery_icon_checks.h"

#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/live_panel.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "tests/support/reachability.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace gallery {

namespace {

QString sizeText(QSizeF size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

// How an icon is drawn at a ratio: its size, or that it is scaled up.
QString drawnText(QSizeF drawn)
{
    return drawn.isEmpty() ? QStringLiteral("scaled up from a smaller file") : QStringLiteral("at ") + sizeText(drawn);
}

// The logical size QIcon draws icon at in a slot at a ratio; empty when it is drawn from
// fewer pixels than that (QIcon then lowers the pixmap's ratio: scaled up, soft).
QSizeF drawnAt(const QIcon &icon, QSize slot, qreal ratio)
{
    const QPixmap pixmap = icon.pixmap(slot, ratio);
    return pixmap.isNull() || pixmap.devicePixelRatio() != ratio ? QSizeF() : pixmap.deviceIndependentSize();
}

// Fills the slot in one direction and stays within it in the other (its aspect kept).
bool fills(QSizeF drawn, QSize slot)
{
    const bool width = qAbs(drawn.width() - slot.width()) < 0.01 && drawn.height() <= slot.height() + 0.01;
    const bool height = qAbs(drawn.height() - slot.height()) < 0.01 && drawn.width() <= slot.width() + 0.01;
    return width || height;
}

void checkIcon(const QString &name, const QIcon &icon, QSize slot, QStringList &faults)
{
    if (icon.isNull() || slot.isEmpty())
        return;
    const QSizeF once = drawnAt(icon, slot, 1.0);
    const QSizeF twice = drawnAt(icon, slot, 2.0);
    if (fills(once, slot) && once == twice)
        return;
    QStringList files;
    for (const QSize &file : icon.availableSizes())
        files.append(sizeText(file));
    faults.append(name
                  + QStringLiteral(": its icon is drawn %1 at ratio 1 and %2 at ratio 2 in a slot of %3 (files of %4)")
                        .arg(drawnText(once), drawnText(twice), sizeText(slot), files.join(QStringLiteral(", "))));
}

} // namespace

QStringList iconFaults(QWidget *window)
{
    QStringList faults;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window))
            continue;
        if (auto *player = qobject_cast<PlayerIconButton *>(button))
            checkIcon(reachability::describe(button), assetIcon(player->iconPath()), QSize(player->iconSizePx(), player->iconSizePx()), faults);
        else
            checkIcon(reachability::describe(button), button->icon(), button->iconSize(), faults);
    }
    // Drawn fitted into their boxes (a live icon to its width) from the file of the window's
    // ratio: a box larger than the file is drawn scaled up.
    const auto checkFitted = [&](QWidget *icon, const QString &path, QSizeF drawnIn) {
        const QSize file = assetSize(path);
        if (!icon->isVisibleTo(window) || file.isEmpty())
            return;
        const QSizeF drawn = QSizeF(file).scaled(drawnIn, Qt::KeepAspectRatio);
        if (drawn.width() > file.width() + 0.01 || drawn.height() > file.height() + 0.01)
            faults.append(reachability::describe(icon)
                          + QStringLiteral(": its icon is drawn at %1 from a file of %2").arg(sizeText(drawn), sizeText(file)));
    };
    for (AssetIcon *icon : window->findChildren<AssetIcon *>())
        checkFitted(icon, icon->path(), QSizeF(icon->size()));
    for (LivePanel *icon : window->findChildren<LivePanel *>())
        checkFitted(icon, icon->assetPath(), QSizeF(icon->width(), QWIDGETSIZE_MAX));
    for (RoziziImageView *view : window->findChildren<RoziziImageView *>()) {
        if (!RoziziImageView::isNetworkPath(view->options().path) && view->state() == RoziziImageView::State::picture)
            checkFitted(view, view->options().path, view->drawnRect().size());
    }
    return faults;
}

} // namespace gallery
