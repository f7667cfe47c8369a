#pragma once

#include "app/models/model_reply.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// What differs between the screens that show reply rows (the reply lists, the event page, the
// my-text dialog).
struct ReplyRowOptions
{
    // The row's date and time; by default the board date of "modDate".
    std::function<QString(const ModelReply &)> dateText;
    // Whether the row is hidden (server or local block); by default: nothing is.
    std::function<bool(const ModelReply &)> isBlocked;
    QString deleteText = QStringLiteral("삭제");
    QString blockedText = QStringLiteral("차단된 사용자의 댓글입니다.");
};

// One reply: author, date and time, "삭제" on the listener's own reply, and the content (or the
// blocked text). A press on the row is tapped(); on "삭제" deleteTapped().
class ReplyRow : public QWidget
{
    Q_OBJECT
public:
    ReplyRow(const ModelReply &reply, bool own, const ReplyRowOptions &options, QWidget *parent = nullptr);
    const ModelReply &reply() const { return m_reply; }
    bool isShownBlocked() const { return m_blocked; }
    QLabel *contentLabel() const { return m_content; }
    QPushButton *deleteButton() const { return m_delete; }

Q_SIGNALS:
    void tapped();
    void deleteTapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ModelReply m_reply;
    bool m_blocked;
    QLabel *m_content;
    QPushButton *m_delete = nullptr;
};
