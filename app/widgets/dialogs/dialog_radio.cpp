/*
 * Lets the user pick one reason for a report and hands its number back to the awaiting caller. The
 * rows do not change themselves: a tap calls select, which stores the number and passes it to the
 * rows. Sending or closing emits a signal, the handlers in showRadioDialog close the route with an
 * int, and that int becomes the answer.
 */
#include "app/widgets/dialogs/dialog_radio.h"

#include "app/managers/sign_in_service.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "app/widgets/dialogs/labeled_radio.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The position gives the number sent: the first reason is 1, the third 3. Reordering the list
// changes what a number means to callers.
const QStringList RadioDialog::kReasons{QStringLiteral("비방 욕설"), QStringLiteral("유해 컨텐츠"), QStringLiteral("광고 스팸")};

RadioDialog::RadioDialog(QWidget *parent)
    : QWidget(parent)
    , m_send(dialog_parts::textButton(QStringLiteral("보내기")))
    , m_close(new QPushButton)
{
    const auto layouts = dialog_parts::fillWithCard(this, QMargins(20, 20, 20, 14), 4);
    QVBoxLayout *body = layouts.body;
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("신고 사유를 선택해주세요"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @subtitleBold; }"));
    titleRow->addWidget(title, 1);
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *closeLayout = new QHBoxLayout(m_close);
    closeLayout->setContentsMargins(4, 4, 4, 4);
    auto *closePicture = new RoziziImageView(RoziziImageView::Options{.path = QStringLiteral("assets/images/ic_dialog/ic_close.png"), .width = 15});
    // Lets the click through to the button beneath the picture.
    closePicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeLayout->addWidget(closePicture);
    // The picture's 15 plus the margin of 4 on either side.
    m_close->setFixedSize(23, 23);
    titleRow->addWidget(m_close, 0, Qt::AlignVCenter);
    body->addLayout(titleRow);
    body->addSpacing(8);
    for (int i = 0; i < kReasons.size(); ++i) {
        // Rows count from 1 to match m_selected, whose starting value of 1 makes the first row the
        // selected one.
        auto *row = new LabeledRadio(kReasons.at(i), 10, m_selected, i + 1, [this](int reason) { select(reason); });
        m_rows.append(row);
        body->addWidget(row);
    }
    layouts.card->addWidget(dialog_parts::divider());
    layouts.card->addWidget(m_send);
    // m_selected is read at the click, so the latest choice is sent.
    connect(m_send, &QPushButton::clicked, this, [this] { Q_EMIT sent(m_selected); });
    connect(m_close, &QPushButton::clicked, this, &RadioDialog::closed);
}

// Passing the same number to each row keeps one selected: going from 1 to 3 turns the first row
// off and the third on, while the second stays off.
void RadioDialog::select(int reason)
{
    if (reason == m_selected)
        return;
    m_selected = reason;
    for (LabeledRadio *row : std::as_const(m_rows))
        row->setGroupValue(reason);
}

QCoro::Task<int> showRadioDialog(QPointer<QWidget> context, SignInService *signIn)
{
    if (signIn->isSignOut()) {
        // The message is not waited for, so the caller has its -1 while the message is still up.
        toolkit::fireAndForget(showOnebuttonDialog(context, QStringLiteral("로그인이 필요한 기능입니다.")), QStringLiteral("RadioDialog"));
        co_return -1;
    }
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error("RadioDialog", QStringLiteral("no navigator to show the dialog on"));
        co_return -1;
    }
    auto shown = navigator->push(dialog_parts::dialogRoute(
        []() -> QWidget * {
            auto *dialog = new RadioDialog;
            QObject::connect(dialog, &RadioDialog::sent, dialog, [dialog](int reason) { dialog_parts::closeDialog(dialog, reason); });
            QObject::connect(dialog, &RadioDialog::closed, dialog, [dialog] { dialog_parts::closeDialog(dialog, -1); });
            return dialog;
        },
        true));
    const QVariant result = co_await shown;
    // The type is tested because an invalid QVariant converts to 0, which is neither a reason nor
    // -1. The -1 of the close picture is an int and passes through unchanged.
    co_return result.metaType() == QMetaType::fromType<int>() ? result.toInt() : -1;
}
