#pragma once

#include <QPushButton>
#include <QString>

// A flat button that is one picture ("assets/images/…" at width) with inset around it.
QPushButton *pictureButton(const QString &path, int width, int inset, QWidget *parent = nullptr);
