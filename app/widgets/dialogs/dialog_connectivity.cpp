/*
 * Shows a network message that can be left only through an optional retry button. The widget lays
 * out the texts and, if asked, the button; showConnectivityDialog pushes it on a route that cannot
 * be dismissed, closes it with true on a retry and turns the route's result into the returned
 * bool. If there is no root navigator it logs an error and returns false at once.
 */
#include "app/widgets/dialogs/dialog_connectivity.h"

#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "toolkit/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString ConnectivityDialog::kTitle = QStringLiteral("dod");
const QString ConnectivityDialog::kMessage = QStringLiteral("네트워크가 연결되지 않았습니다. 다시 시도해 주세요.");
const QString ConnectivityDialog::kRetryText = QStringLiteral("다시 시도");

ConnectivityDialog::ConnectivityDialog(bool hasRetryButton, QWidget *parent)
    : QWidget(parent)
{
    const auto layouts = dialog_parts::fillWithCard(this, QMargins(20, 24, 20, 20), 12);
    auto *title = new QLabel(kTitle);
    title->setObjectName(QStringLiteral("connectivityTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @headingBold; }"));
    layouts.body->addWidget(title);
    auto *message = new QLabel(kMessage);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @body; }"));
    layouts.body->addWidget(message);
    if (hasRetryButton) {
        // At the card's right, its text clear of the card's edge and rounded corner.
        m_retry = dialog_parts::textButton(kRetryText);
        // Appended to the present sheet because setStyleSheet replaces the whole text, and the
        // look set by textButton would be lost.
        m_retry->setStyleSheet(m_retry->styleSheet() + QStringLiteral("QPushButton { padding: 0px 16px; }"));
        auto *actions = new QHBoxLayout;
        actions->setContentsMargins(0, 0, 8, 4);
        actions->addStretch(1);
        actions->addWidget(m_retry);
        // Placed in the card's layout, so the body's margins do not apply. The row's right margin
        // of 8 and the button's padding of 16 leave the text 24 from the card's edge.
        layouts.card->addLayout(actions);
        connect(m_retry, &QPushButton::clicked, this, &ConnectivityDialog::retryTapped);
    }
}

QCoro::Task<bool> showConnectivityDialog(QPointer<QWidget> context, bool hasRetryButton)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error("ConnectivityDialog", QStringLiteral("no navigator to show the dialog on"));
        co_return false;
    }
    auto shown = navigator->push(dialog_parts::dialogRoute(
        [hasRetryButton]() -> QWidget * {
            auto *dialog = new ConnectivityDialog(hasRetryButton);
            QObject::connect(dialog, &ConnectivityDialog::retryTapped, dialog, [dialog] { dialog_parts::closeDialog(dialog, true); });
            return dialog;
        },
        false));
    const QVariant result = co_await std::move(shown);
    // A route that ends without a result yields an invalid QVariant, which toBool reads as false.
    co_return result.toBool();
}
