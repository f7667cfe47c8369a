#pragma once

#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

class ControllerControlSlidePlayer;
class ControlRadioPlayer;
class PanelPodcastDetail;
class PanelPodReplyList;
class QStackedLayout;

// The podcast content of the slide player: the episode's details, or its replies while the
// reply page is shown, over the player bar in its transport layout (150 high). It follows
// the slide player's controller: the episode it shows and the reply page.
class ControlPodcastPlayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarHeight = 150;

    ControlPodcastPlayer(const toolkit::AppContext &context, ControllerControlSlidePlayer &controller, QWidget *parent = nullptr);

    // nullptr while no episode is shown, or while the other page is.
    PanelPodcastDetail *detail() const;
    PanelPodReplyList *replies() const;
    ControlRadioPlayer *playerBar() const { return m_bar; }

private:
    // Builds the page the controller asks for, when it changed.
    void sync();

    ControllerControlSlidePlayer &m_controller;
    QWidget *m_pageArea;
    QPointer<PanelPodcastDetail> m_detail;
    QPointer<PanelPodReplyList> m_replies;
    ControlRadioPlayer *m_bar;
    toolkit::AppContext m_context; // the reply list's services
    qint64 m_shownItemID = -1;
    bool m_shownReplies = false;
};
