#pragma once

#include "app/managers/chat_info.h"
#include "app/widgets/tiles/tile_chat.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class QMovie;

// The chat board's lines as a list model, newest first. set() turns a change of the list
// into the smallest model change: lines put in front, lines re-marked, or else a reset.
class ChatLineModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { ChatInfoRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void set(const QList<ChatInfo> &lines);
    const QList<ChatInfo> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ChatInfo> m_lines;
};

class ChatLineList;

// Paints one line through the chat row's layout, 20 apart. isMine tells the listener's own
// lines; painted counts every row painted (a list repaints only the rows it shows).
class TileChatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kGap = 20;

    TileChatDelegate(ChatLineList *list, std::function<bool(const ChatInfo &)> isMine);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    TileChatOptions optionsFor(const ChatInfo &line) const;
    int painted() const { return m_painted; }
    void clearSizes() { m_heights.clear(); }
    // How many lines' sizes are kept (tests).
    qsizetype keptSizes() const { return m_heights.size(); }

private:
    ChatLineList *m_list;
    std::function<bool(const ChatInfo &)> m_isMine;
    mutable QHash<qint64, QPair<int, int>> m_heights; // talkID → (width, height)
    mutable int m_painted = 0;
};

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

    QModelIndex indexOfLine(qint64 talkID) const;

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
};
