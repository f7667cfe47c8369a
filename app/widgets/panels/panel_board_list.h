#pragma once

#include "app/managers/chat_info.h"
#include "app/widgets/panels/chat_line_model.h"
#include "app/widgets/tiles/tile_chat.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class ChatLineList;
class TileChatDelegate;

// The list of the chat board: one model and one delegate for every line, whatever their
// number. The animated emoji of the rows on screen play; an animation whose rows have all
// left the screen (or the list itself hidden) stops.
class ChatLineList : public QListView
{
    Q_OBJECT
public:
    static constexpr int kSideInset = 8;

    explicit ChatLineList(std::function<bool(const ChatInfo &)> isMine, QWidget *parent = nullptr);
    ~ChatLineList() override;

    ChatLineModel &lineModel() { return m_model; }
    TileChatDelegate &delegate() { return *m_delegate; }
    // One fifth of the window's width: the height of an emoji picture.
    int emojiHeight() const;

    // The current frame of a picture for the row at rect: a still from the resources, or
    // the animation's frame (which then plays while such a row is on screen).
    QPixmap pictureFor(const QString &path, const QRect &rect);
    // Whether the animation of path is playing (tests).
    bool isPlaying(const QString &path) const;
    // Where the rows in view paint text (each row's TileChatLayout::textRects), in the
    // viewport's coordinates and cut to it.
    QList<QRect> shownTextRects() const;
    // Room kept free along the rows' right edge (what floats over the list there, such as the
    // live icons): the rows wrap their text before it.
    void setRightRoom(int room);
    int rightRoom() const { return m_rightRoom; }
    // The width a row lays its text out in: the viewport less the sides and the room.
    int rowTextWidth() const;

Q_SIGNALS:
    void lineClicked(const ChatInfo &line);
    void emptyAreaClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Animation;
    void settleAnimations();

    ChatLineModel m_model;
    TileChatDelegate *m_delegate;
    QHash<QString, std::shared_ptr<Animation>> m_animations;
    int m_lastWidth = -1;
    int m_rightRoom = 0;
};
