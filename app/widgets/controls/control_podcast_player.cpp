/*
 * Shows an episode's details or its replies above a player bar of fixed height. Each change notice
 * from the controller runs sync, which compares the episode's ID and the reply flag with those
 * last shown and swaps the page when either differs. The page's own request goes back to the
 * controller, so the switch is decided there and returns through sync.
 */
#include "app/widgets/controls/control_podcast_player.h"

#include "app/controllers/controller_control_slide_player.h"
#include "app/widgets/controls/control_radio_player.h"
#include "app/widgets/panels/panel_pod_reply_list.h"
#include "app/widgets/panels/panel_podcast_detail.h"

#include <QVBoxLayout>

ControlPodcastPlayer::ControlPodcastPlayer(const toolkit::AppContext &context, ControllerControlSlidePlayer &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_pageArea(new QWidget)
    , m_bar(new ControlRadioPlayer(context, false))
    , m_context(context)
{
    setObjectName(QStringLiteral("ControlPodcastPlayer"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto *pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_bar->setFixedHeight(kBarHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pageArea, 1);
    layout->addWidget(m_bar);
    connect(&m_controller, &toolkit::ChangeNotifier::changed, this, &ControlPodcastPlayer::sync);
    sync();
}

PanelPodcastDetail *ControlPodcastPlayer::detail() const
{
    return m_detail.data();
}

PanelPodReplyList *ControlPodcastPlayer::replies() const
{
    return m_replies.data();
}

void ControlPodcastPlayer::sync()
{
    const std::optional<PodcastPanelData> &panel = m_controller.podcastPanelData();
    // -1 means no episode and is also the initial m_shownItemID, so a first sync without a panel
    // builds nothing.
    const qint64 itemID = panel ? panel->episode.itemID : -1;
    const bool replies = panel && m_controller.isShowReplyPage();
    // The other changes the controller reports must leave the page alone, or it would be rebuilt
    // and lose its state.
    if (itemID == m_shownItemID && replies == m_shownReplies)
        return;
    m_shownItemID = itemID;
    m_shownReplies = replies;
    // The page may be the one whose button asked for the change: it goes after the event.
    for (QWidget *page : {static_cast<QWidget *>(m_detail.data()), static_cast<QWidget *>(m_replies.data())}) {
        if (page) {
            page->hide();
            // Leaves the layout at once, although the deletion waits for the event loop, so the
            // new page does not share the area with the old one.
            page->setParent(nullptr);
            page->deleteLater();
        }
    }
    // The pointers would stay set until the deferred deletion; clearing them makes detail() and
    // replies() right immediately.
    m_detail.clear();
    m_replies.clear();
    if (!panel)
        return;
    if (replies) {
        m_replies = new PanelPodReplyList(panel->program.progID, panel->episode.itemID, panel->program.thumb, panel->episode.itemTitle,
                                          panel->program.progName, m_context, true);
        connect(m_replies, &PanelPodReplyList::closeRequested, &m_controller, &ControllerControlSlidePlayer::closeReplyPage);
        m_pageArea->layout()->addWidget(m_replies);
    } else {
        m_detail = new PanelPodcastDetail(panel->program, panel->episode, m_context);
        connect(m_detail, &PanelPodcastDetail::replyRequested, &m_controller, &ControllerControlSlidePlayer::showReplyPage);
        m_pageArea->layout()->addWidget(m_detail);
    }
}
