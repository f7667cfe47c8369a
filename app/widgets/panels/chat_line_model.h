#pragma once

#include "app/managers/chat_info.h"

#include <QAbstractListModel>
#include <QList>

// The chat board's lines as a list model, newest first. set() turns a change of the list
// into the smallest model change: lines put in front, lines re-marked, or else a reset.
class ChatLineModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        ChatInfoRole = Qt::UserRole + 1
    };

    using QAbstractListModel::QAbstractListModel;

    void set(const QList<ChatInfo> &lines);
    const QList<ChatInfo> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ChatInfo> m_lines;
};
