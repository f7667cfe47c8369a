#include "app/widgets/panels/panel_pod_reply_list.h"

#include "app/managers/manager_my_data.h"
#include "app/widgets/replies/reply_views.h"
#include "toolkit/app_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PanelPodReplyList::PanelPodReplyList(int progID, int itemID, QString thumb, const QString &title, const QString &programName,
                                     const toolkit::AppContext *context, QWidget *parent)
    : QWidget(parent)
    , m_progID(progID)
    , m_itemID(itemID)
    , m_thumb(std::move(thumb))
    , m_title(new QLabel(title))
    , m_close(new QPushButton(u"닫기"_s))
{
    auto *programme = new QLabel(programName);
    programme->setStyleSheet(u"color: #757575; font-size: 14px;"_s);
    m_title->setObjectName(u"podReplyTitle"_s);
    m_title->setStyleSheet(u"color: #222222; font-size: 18px; font-weight: bold;"_s);
    auto *empty = new QLabel(u"댓글"_s);
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(u"color: #9E9E9E; font-size: 15px;"_s);
    for (QLabel *label : {programme, m_title, empty}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    m_close->setObjectName(u"podReplyClose"_s);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFlat(true);
    m_close->setStyleSheet(u"QPushButton { color: #222222; border: none; background: transparent; font-size: 15px; }"_s);

    auto *header = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(programme);
    texts->addWidget(m_title);
    header->addLayout(texts, 1);
    header->addWidget(m_close, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 40, 24, 16);
    layout->addLayout(header);
    if (context && context->find<MyDataManager>()) {
        ReplyTarget target;
        target.podcastId = progID;
        target.parentId = itemID;
        target.parentName = programName;
        target.parentTitle = title;
        m_replyList = new TilePodcastReply(*context, ReplyBackend::Kind::podcastItem, target);
        delete empty;
        layout->addWidget(m_replyList, 1);
    } else {
        layout->addWidget(empty, 1);
    }
    connect(m_close, &QPushButton::clicked, this, &PanelPodReplyList::closeRequested);
}
