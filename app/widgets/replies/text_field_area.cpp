/*
 * Lays out the input row and turns what happens in it into signals, leaving each decision to the
 * owner. The button gives sendRequested, while an event filter on the field and on the layer gives
 * focusGained and inertTapped. The owner answers through setInputAllowed, which switches field,
 * button and layer together, and through takeSent once a reply is made.
 */
#include "app/widgets/replies/text_field_area.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/plain_text_area.h"
#include "toolkit/sent_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QColor kReplySendBlue = RoziziTheme::color(ThemeColor::accentLight); // blue 400

} // namespace

TextFieldArea::TextFieldArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("textFieldArea"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(RoziziTheme::sheet(u"#textFieldArea { background: white; border-top: 1px solid @line; "
                                     "border-bottom: 1px solid @line; }"));
    // Equal limits fix the height at 45; less the 1 pixel margins above and below, 43 remain, just
    // the height of the send button.
    setMaximumHeight(45);
    setMinimumHeight(45);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 1, 0, 1);
    row->setSpacing(4);
    m_field = new PlainTextArea(kMaxLength, this);
    m_field->setObjectName(QStringLiteral("textFieldAreaInput"));
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_field->setStyleSheet(RoziziTheme::sheet(u"QPlainTextEdit { background: white; @body; }"));
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    m_send = new QPushButton(this);
    m_send->setObjectName(QStringLiteral("textFieldAreaSend"));
    m_send->setFixedSize(43, 43);
    m_send->setIconSize(QSize(25, 25));
    m_send->setIcon(assetIcon(QStringLiteral("assets/images/icon_chat_send.png")));
    m_send->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; }").arg(kReplySendBlue.name()));
    row->addWidget(m_send);
    // The text is handed out but not cleared here: it stays in the field until takeSent(), so a
    // reply that was not made can be sent again.
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (m_allowed)
            Q_EMIT sendRequested(m_field->toPlainText());
    });
    // Over the row while input is not allowed: a disabled field gets no clicks, this does.
    m_layer = new QWidget(this);
    m_layer->setObjectName(QStringLiteral("inertLayer"));
    m_layer->installEventFilter(this);
    m_layer->hide();
    // Until the owner reports otherwise, the placeholder is the one for an empty list.
    setEmptyList(true);
}

void TextFieldArea::setEmptyList(bool empty)
{
    m_field->setPlaceholderText(empty ? QStringLiteral("첫 댓글을 남겨보세요.") : QStringLiteral("댓글을 입력하세요"));
}

void TextFieldArea::setInputAllowed(bool allowed)
{
    m_allowed = allowed;
    m_field->setEnabled(allowed);
    m_send->setEnabled(allowed);
    m_layer->setVisible(!allowed);
    if (!allowed)
        m_layer->raise();
}

void TextFieldArea::takeSent(const QString &sent)
{
    if (toolkit::sent_text::take(m_field, sent))
        m_field->clearFocus();
}

// The layer is in no layout, so its size has to follow the row here; otherwise it would cover only
// part of the row and miss taps.
void TextFieldArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer->setGeometry(rect());
}

// The filter only watches: both cases run on to the base call, so the field still gets its focus
// event and the layer its release. The signals go out before the watched widget handles the event.
bool TextFieldArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn)
        Q_EMIT focusGained();
    if (watched == m_layer && event->type() == QEvent::MouseButtonRelease)
        Q_EMIT inertTapped();
    return QWidget::eventFilter(watched, event);
}
