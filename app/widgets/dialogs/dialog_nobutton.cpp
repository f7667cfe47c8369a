/*
 * Shows a message that goes away by itself. The constructor fills the card and starts the closing
 * timer, so the time counts from when the widget is built; showNobuttonDialog pushes it on the
 * root navigator and waits for its route to end.
 */
#include "app/widgets/dialogs/dialog_nobutton.h"

#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/navigator.h"

#include <QVBoxLayout>

NobuttonDialog::NobuttonDialog(DialogIcon icon, const QString &message, QWidget *parent)
    : QWidget(parent)
{
    const auto layouts = dialog_parts::fillWithCard(this, QMargins(20, 24, 20, 24));
    dialog_parts::addMessage(layouts.body, icon, 25, message);

    // Closes its own route only: a dialog opened above it meanwhile stays. Nothing happens
    // when it was closed already.
    m_closeTimer = platform::scheduler().singleShot(
        kAutoCloseMs, [this] { dialog_parts::closeDialog(this); }, this);
}

QCoro::Task<void> showNobuttonDialog(QPointer<QWidget> context, QString message, DialogIcon icon)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error("NobuttonDialog", QStringLiteral("no navigator to show the dialog on"));
        co_return;
    }
    // The true lets both the barrier and the back action close the dialog before the timer does.
    auto shown = navigator->push(dialog_parts::dialogRoute([icon, message]() -> QWidget * { return new NobuttonDialog(icon, message); }, true));
    co_await shown;
}
