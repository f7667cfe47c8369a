#pragma once

#include "app/widgets/tiles/tile_chat.h"

#include "app/managers/chat_info.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>

// The row of a line that is not a talk (the chat service makes none): its text alone.
class TileAlertChat : public QWidget
{
    Q_OBJECT
public:
    explicit TileAlertChat(ChatInfo chatInfo, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChatInfo m_chatInfo;
};
