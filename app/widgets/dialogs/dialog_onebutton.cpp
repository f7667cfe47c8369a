#include "app/widgets/dialogs/dialog_onebutton.h"

#include "app/utils/logger.h"
#include "toolkit/navigator.h"

#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

OnebuttonDialog::OnebuttonDialog(DialogIcon icon, const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_button(dialog_parts::textButton(QStringLiteral("확인")))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *card = dialog_parts::card();
    outer->addWidget(card);
    auto *layout = static_cast<QVBoxLayout *>(card->layout());
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 24, 20, 20);
    body->setSpacing(0);
    dialog_parts::addIcon(body, icon, 25);
    body->addWidget(dialog_parts::messageLabel(message));
    layout->addLayout(body);
    layout->addWidget(dialog_parts::divider());
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &OnebuttonDialog::tapped);
}

QCoro::Task<void> showOnebuttonDialog(QWidget *context, QString message, OnebuttonDialogOptions options)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error("OnebuttonDialog", QStringLiteral("no navigator to show the dialog on"));
        co_return;
    }
    const DialogTapAction action = options.onTapAction;
    auto shown = navigator->push(dialog_parts::dialogRoute(
        [icon = options.icon, message, action]() -> QWidget * {
            auto *dialog = new OnebuttonDialog(icon, message);
            QObject::connect(dialog, &OnebuttonDialog::tapped, dialog, [dialog, action] { dialog_parts::closeThenRun(dialog, {}, action); });
            return dialog;
        },
        options.barrierDismissible));
    co_await shown;
}
