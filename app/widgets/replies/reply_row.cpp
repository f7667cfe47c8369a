/*
 * Builds the widget of a single reply: a top line with the author, the date and, on an own reply,
 * a delete button, over the content. Whether the reply is blocked is asked once, at construction,
 * and settles both the text and its colour, so a later change of the blocked list needs a new row.
 * Clicks leave as signals; the row itself changes no reply.
 */
#include "app/widgets/replies/reply_row.h"

#include "app/controllers/board_date.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/replies/reply_row_p.h"
#include "toolkit/bounded_label.h"
#include "toolkit/others_text.h"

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
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    return label;
}

// The isBlocked callback is optional, and calling an empty std::function throws, so it is tested
// before the call; without one the row counts as not blocked.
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
    QLabel *author = toolkit::others_text::label(reply.dispName, 1, this);
    author->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    top->addWidget(author);
    auto *divider = new QWidget(this);
    divider->setFixedSize(1, 10);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @lineStrong; }"));
    top->addWidget(divider);
    top->addWidget(replyGreyLabel(options.dateText ? options.dateText(reply) : defaultDateText(reply), this));
    top->addStretch(1);
    if (own) {
        // Made for an own reply only: on other rows m_delete stays null, and users of
        // deleteButton() must allow for that.
        m_delete = new QPushButton(options.deleteText, this);
        m_delete->setFlat(true);
        m_delete->setCursor(Qt::PointingHandCursor);
        m_delete->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; color: @textHint; @caption; }"));
        connect(m_delete, &QPushButton::clicked, this, &ReplyRow::deleteTapped);
        top->addWidget(m_delete);
    }
    layout->addLayout(top);
    // Content is shown as written, never as markup.
    m_content = new toolkit::BoundedLabel(this);
    // On a blocked row the content never reaches the label, so it cannot be read from there
    // either.
    if (m_blocked)
        m_content->setText(options.blockedText);
    else
        toolkit::others_text::show(m_content, reply.content);
    m_content->setStyleSheet(RoziziTheme::sheet(u"QLabel { @body; color: %1; }").arg(m_blocked ? RoziziTheme::css(ThemeColor::textHint) : RoziziTheme::css(ThemeColor::textStrong)));
    layout->addWidget(m_content);
}

void ReplyRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the row and let go outside is no tap. The base call comes after the
    // signal, so a slot of tapped() must not delete the row directly; deleteLater() is fine.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}
