#pragma once

#include "app/models/kept_list.h"
#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"

#include <QList>
#include <QWidget>

class MyDataManager;
class MyTabBar;
class SignInService;
class TabStrip;
class QVBoxLayout;

namespace toolkit {
class AppContext;
}

// Everything the listener wrote, in three tabs: chat lines, "to DJ" texts (opening their
// dialog) and replies (deletable). It shows the member's data as it holds it and loads
// nothing: the texts and replies are its models, followed while shown, and the chats those
// this machine keeps. A text deleted in its dialog and a reply deleted leave their model (and
// so their tab); a saved edit goes into the model and shows on its row.
class RouteMyHistory : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;

    // Reads the personal data and the sign-in service from context (both required).
    explicit RouteMyHistory(const toolkit::AppContext &context, QWidget *parent = nullptr);

    const QList<ModelMyChat> &chats() const;
    const QList<ModelMyText> &texts() const { return m_texts.items(); }
    const QList<ModelMyReply> &replies() const { return m_replies.items(); }
    TabStrip *tabs() const;
    MyTabBar *bar() const { return m_bar; }

    // Drops the deleted reply (its kind, parent and number) from the member's replies.
    void onMyReplyCallBack(const ModelMyReply &deleted);
    void onMyTextCallBack(qint64 textID);

private:
    QWidget *chatPage();
    QWidget *textPage();
    QWidget *replyPage();
    // Makes the tab's page again once the rows it shows are no longer the model's.
    void followTexts();
    void followReplies();
    void refresh(int tab);

    const MyDataManager &m_myData;
    SignInService *m_signIn;
    KeptList<ModelMyText> &m_texts;
    KeptList<ModelMyReply> &m_replies;
    // What the texts' and the replies' pages were made of: an edit that keeps the entries
    // shows on its row and leaves the page (and where it is scrolled to) as it is.
    QList<qint64> m_textsShown;
    QList<ModelMyReply> m_repliesShown;
    MyTabBar *m_bar;
    int m_generation = 0;
};
