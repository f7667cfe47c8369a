#pragma once

#include "app/managers/chat_info.h"
#include "app/widgets/panels/panel_board_list.h"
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
