#pragma once

#include <QString>
#include <QStringList>

namespace gallery {

// The page a reviewer opens: every picture (file names in outDir, in the order given) with
// its name, grouped by screen (the part of the name before the first '-'), screens in the
// order their first picture came. Plain HTML with the pictures by relative path.
QString indexPage(const QStringList &pictures);

// Writes indexPage(pictures) as <outDir>/index.html; false when it could not be written.
bool writeIndex(const QString &outDir, const QStringList &pictures);

} // namespace gallery
