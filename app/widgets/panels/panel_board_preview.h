#pragma once

#include "app/managers/chat_info.h"
#include "toolkit/app_context.h"

#include <QList>
#include <QWidget>

#include <functional>

class ChatInfoManager;
class MyDataManager;
class QLabel;
class RoziziTheme;
class TileChat;

// The card of the collapsed slide chat: the two newest lines that everybody may read (no
// emoji-only, secret or hidden author's lines) under the invitation to join, or the
// invitation alone. Drawing it shows the held-back lines.
class PanelBoardPreview : public QWidget
{
    Q_OBJECT
public:
    static const QString kInvitation;
    static constexpr int kShownLines = 2;

    explicit PanelBoardPreview(const toolkit::AppContext &context, QWidget *parent = nullptr);

    // The lines the preview shows, of boardList, hidden authors told by isHidden.
    static QList<ChatInfo> previewLines(const QList<ChatInfo> &boardList, const std::function<bool(int userNo)> &isHidden);
    const QList<ChatInfo> &shownLines() const { return m_lines; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();

    ChatInfoManager *m_chat;
    MyDataManager *m_myData;
    RoziziTheme *m_theme;
    QList<ChatInfo> m_lines;
    QLabel *m_invitation;
    QList<TileChat *> m_rows;
};
