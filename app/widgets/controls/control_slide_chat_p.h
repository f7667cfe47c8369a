#pragma once

#include "app/widgets/controls/control_slide_chat.h"
#include "app/widgets/kit/tap_row.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

// The drag handle on top of the slide chat: a white box 80 × 15 with a rule 4 thick. A drag
// on it moves the panel (the panel watches it); a press released on it without a drag is a tap.
class SlideChatHandle : public TapRow
{
    Q_OBJECT
public:
    explicit SlideChatHandle(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(80, 15); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The second press of a double click is no second tap.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
