/*
 * Shows a message with a single button and can run an action after it. The widget turns the click
 * into tapped, and showOnebuttonDialog connects that to closeThenRun. The returned task waits for
 * the route only, so the action may still be running when it completes.
 */
#include "app/widgets/dialogs/dialog_onebutton.h"

#include "app/utils/logger.h"
#include "toolkit/navigator.h"

#include <QPushButton>
#include <QVBoxLayout>

OnebuttonDialog::OnebuttonDialog(DialogIcon icon, const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_button(dialog_parts::textButton(QStringLiteral("확인")))
{
    const auto layouts = dialog_parts::fillWithCard(this, QMargins(20, 24, 20, 20));
    dialog_parts::addMessage(layouts.body, icon, 25, message);
    // Divider and button go into the card's layout, which has no margins, and so reach its full
    // width.
    layouts.card->addWidget(dialog_parts::divider());
    layouts.card->addWidget(m_button);
    m_button->setObjectName(QStringLiteral("dialogButton"));
    connect(m_button, &QPushButton::clicked, this, &OnebuttonDialog::tapped);
}

QCoro::Task<void> showOnebuttonDialog(QPointer<QWidget> context, QString message, OnebuttonDialogOptions options)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error("OnebuttonDialog", QStringLiteral("no navigator to show the dialog on"));
        co_return;
    }
    const DialogTapAction action = options.onTapAction;
    auto shown = navigator->push(dialog_parts::dialogRoute(
        [icon = options.icon, message, action, onBuilt = options.onBuilt]() -> QWidget * {
            auto *dialog = new OnebuttonDialog(icon, message);
            QObject::connect(dialog, &OnebuttonDialog::tapped, dialog, [dialog, action] { dialog_parts::closeThenRun(dialog, {}, action); });
            // Called before the widget is handed to its route, so the receiver should keep the
            // pointer for closing it later.
            if (onBuilt)
                onBuilt(dialog);
            return dialog;
        },
        options.barrierDismissible));
    co_await shown;
}
