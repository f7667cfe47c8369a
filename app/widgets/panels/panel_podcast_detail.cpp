#include "app/widgets/panels/panel_podcast_detail.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PanelPodcastDetail::PanelPodcastDetail(const ModelPodcastProgram &program, const ModelPodcastEpisode &episode, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(episode.itemTitle))
    , m_description(new QLabel(episode.desc))
    , m_reply(new QPushButton(u"댓글 %1"_s.arg(episode.cntReply)))
{
    auto *programme = new QLabel(program.progName);
    programme->setStyleSheet(u"color: #757575; font-size: 14px;"_s);
    m_title->setObjectName(u"podcastDetailTitle"_s);
    m_title->setStyleSheet(u"color: #222222; font-size: 20px; font-weight: bold;"_s);
    m_description->setObjectName(u"podcastDetailDescription"_s);
    m_description->setStyleSheet(u"color: #424242; font-size: 15px;"_s);
    for (QLabel *label : {programme, m_title, m_description}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    m_reply->setObjectName(u"podcastDetailReply"_s);
    m_reply->setCursor(Qt::PointingHandCursor);
    m_reply->setStyleSheet(u"QPushButton { color: #222222; background: #F2F2F2; border: none; border-radius: 16px;"
                           " padding: 6px 16px; font-size: 14px; }"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 40, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(programme);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addWidget(m_reply, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(m_reply, &QPushButton::clicked, this, &PanelPodcastDetail::replyRequested);
}
