#pragma once

#include "app/widgets/controls/control_slide_chat.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

// The drag handle on top of the slide chat: a white box 80 × 15 with a rule 4 thick.
class SlideChatHandle : public QWidget
{
    Q_OBJECT
public:
    explicit SlideChatHandle(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(80, 15); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
