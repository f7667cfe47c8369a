#include "app/widgets/dialogs/dialog_nobutton.h"

#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QVBoxLayout>

NobuttonDialog::NobuttonDialog(DialogIcon icon, const QString &message, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *card = dialog_parts::card();
    outer->addWidget(card);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 24, 20, 24);
    body->setSpacing(0);
    dialog_parts::addIcon(body, icon, 25);
    body->addWidget(dialog_parts::messageLabel(message));
    static_cast<QVBoxLayout *>(card->layout())->addLayout(body);

    // Closes its own route only: a dialog opened above it meanwhile stays. Nothing happens
    // when it was closed already.
    m_closeTimer = platform::scheduler().singleShot(kAutoCloseMs, [this] { dialog_parts::closeDialog(this); }, this);
}

QCoro::Task<void> showNobuttonDialog(QWidget *context, QString message, DialogIcon icon)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error("NobuttonDialog", QStringLiteral("no navigator to show the dialog on"));
        co_return;
    }
    auto shown = navigator->push(dialog_parts::dialogRoute([icon, message]() -> QWidget * { return new NobuttonDialog(icon, message); }, true));
    co_await shown;
}
