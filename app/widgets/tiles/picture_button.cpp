/*
 * Builds a square button whose picture is a child image view in a layout, with the click handled
 * by the button underneath it.
 */
#include "app/widgets/tiles/picture_button.h"

#include "app/widgets/controls/rozizi_image_view.h"

#include <QHBoxLayout>

QPushButton *pictureButton(const QString &path, int width, int inset, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(inset, inset, inset, inset);
    auto *picture = new RoziziImageView(RoziziImageView::Options{.path = path, .width = width});
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(picture);
    // The inset counts on both sides: width 24 with inset 8 gives a 40 by 40 button.
    button->setFixedSize(width + 2 * inset, width + 2 * inset);
    return button;
}
