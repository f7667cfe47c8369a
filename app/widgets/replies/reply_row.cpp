#include "app/widgets/replies/reply_row.h"

#include "app/controllers/board_date.h"
#include "app/widgets/replies/reply_row_p.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString defaultDateText(const ModelReply &reply)
{
    return BoardDate::dateAndTime(reply.modDate);
}

} // namespace

QLabel *replyGreyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 12px;"));
    return label;
}

ReplyRow::ReplyRow(const ModelReply &reply, bool own, const ReplyRowOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_reply(reply)
    , m_blocked(options.isBlocked && options.isBlocked(reply))
{
    setObjectName(QStringLiteral("replyRow"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(replyGreyLabel(reply.dispName, this));
    auto *divider = new QWidget(this);
    divider->setFixedSize(1, 10);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: #BDBDBD;"));
    top->addWidget(divider);
    top->addWidget(replyGreyLabel(options.dateText ? options.dateText(reply) : defaultDateText(reply), this));
    top->addStretch(1);
    if (own) {
        m_delete = new QPushButton(options.deleteText, this);
        m_delete->setFlat(true);
        m_delete->setCursor(Qt::PointingHandCursor);
        m_delete->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #9E9E9E; font-size: 12px; }"));
        connect(m_delete, &QPushButton::clicked, this, &ReplyRow::deleteTapped);
        top->addWidget(m_delete);
    }
    layout->addLayout(top);
    m_content = new QLabel(m_blocked ? options.blockedText : reply.content, this);
    // Content is shown as written, never as markup.
    m_content->setTextFormat(Qt::PlainText);
    m_content->setWordWrap(true);
    m_content->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(m_blocked ? QStringLiteral("#9E9E9E") : QStringLiteral("#212121")));
    layout->addWidget(m_content);
}

void ReplyRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}
