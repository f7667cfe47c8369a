#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace testing_support {

// The PNG bytes of a picture of one colour.
QByteArray pngBytes(QColor color, QSize size = QSize(4, 4));

} // namespace testing_support
