/*
 * Shows the given message in the one-button dialog and waits until it has closed, provided the
 * root navigator still exists.
 */
#include "app/widgets/dialogs/dialog_sleep_stop.h"

#include "app/widgets/dialogs/dialog_onebutton.h"

QCoro::Task<bool> showSleepStopDialog(QPointer<QWidget> rootNavigator, QString message)
{
    if (!rootNavigator)
        co_return false;
    OnebuttonDialogOptions options;
    options.icon = DialogIcon::exclamation;
    auto shown = showOnebuttonDialog(rootNavigator, message, options);
    co_await std::move(shown);
    // True regardless of how the dialog was closed.
    co_return true;
}
