#pragma once

#include <QStringList>

class QWidget;

namespace gallery {

// Icons of window drawn at another size than their slot, or scaled up from their files, one
// line each (empty when none). An icon is drawn at its designed size at ratio 1 and 2 alike,
// from files at least as large as it is drawn: a button's icon (and a player icon button's)
// fills its icon size at both ratios, which fails where its file is smaller than the slot (a
// 16 px file in a 25 px slot is drawn at 16 at ratio 1 and scaled up at 2) and where no file
// holds twice the slot (drawn at another size, or soft, at ratio 2); a bundled picture is
// drawn (in an asset icon's box, a live icon's width, a picture view's drawn rectangle) no
// larger than its file, whose @2x file it is drawn from at ratio 2.
QStringList iconFaults(QWidget *window);

} // namespace gallery
