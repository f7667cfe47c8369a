#pragma once

#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"

#include <QList>
#include <QWidget>

class MyTabBar;
class SignInService;
class TabStrip;
class QVBoxLayout;

namespace toolkit {
class AppContext;
}

// Everything the listener wrote, in three tabs: chat lines, "to DJ" texts (opening their
// dialog) and replies (deletable). It shows the lists it is given and loads nothing; a text
// deleted in its dialog and a reply deleted leave their tab, and a saved edit shows.
class RouteMyHistory : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;

    RouteMyHistory(const toolkit::AppContext &context, QList<ModelMyChat> chats, QList<ModelMyReply> replies,
                   QList<ModelMyText> texts, QWidget *parent = nullptr);

    const QList<ModelMyChat> &chats() const { return m_chats; }
    const QList<ModelMyText> &texts() const { return m_texts; }
    const QList<ModelMyReply> &replies() const { return m_replies; }
    TabStrip *tabs() const;
    MyTabBar *bar() const { return m_bar; }

    // Drops the deleted reply (its kind, parent and number) from the list.
    void onMyReplyCallBack(const ModelMyReply &deleted);
    void onMyTextCallBack(qint64 textID);

private:
    QWidget *chatPage();
    QWidget *textPage();
    QWidget *replyPage();
    void refresh(int tab);

    SignInService *m_signIn;
    QList<ModelMyChat> m_chats;
    QList<ModelMyText> m_texts;
    QList<ModelMyReply> m_replies;
    MyTabBar *m_bar;
    int m_generation = 0;
};
