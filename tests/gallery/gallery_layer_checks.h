#pragma once

#include <QStringList>

class QWidget;

namespace gallery {

// Faults of a layer laid over the whole window that paints its own ground and holds controls
// of its own (the first-use guide), one line each: a control of it that does not lie wholly on the
// layer's own opaque ground, but where the layer lets the page show through its shade (the
// bars, the tabs, the text the listener still sees), so that it is drawn over them.
QStringList coveringLayerFaults(QWidget *window);

} // namespace gallery
