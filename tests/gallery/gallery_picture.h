#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace gallery {

// Saves what shown draws as the picture at path, then checks that a listener can reach
// every control it shows; a finding is kept (with the picture's name) for the run's verdict.
void savePicture(QWidget *shown, const QString &path);

// The findings of every picture saved so far, one line each.
QStringList unreachableFindings();

} // namespace gallery
