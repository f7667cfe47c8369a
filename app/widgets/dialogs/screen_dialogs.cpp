#include "app/widgets/dialogs/screen_dialogs.h"

#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"

QCoro::Task<void> ScreenDialogs::tell(QPointer<QWidget> from, QString message, DialogIcon icon)
{
    return showNobuttonDialog(std::move(from), std::move(message), icon);
}

QCoro::Task<void> ScreenDialogs::inform(QPointer<QWidget> from, QString message, Look look)
{
    OnebuttonDialogOptions options;
    options.barrierDismissible = look.barrierDismissible;
    options.icon = look.icon;
    return showOnebuttonDialog(std::move(from), std::move(message), std::move(options));
}

QCoro::Task<std::optional<int>> ScreenDialogs::ask(QPointer<QWidget> from, QString firstButton, QString secondButton, QString question,
                                                   Look look)
{
    TwobuttonDialogOptions options;
    options.barrierDismissible = look.barrierDismissible;
    options.icon = look.icon;
    return showTwobuttonDialog(std::move(from), std::move(firstButton), std::move(secondButton), std::move(question),
                               std::move(options));
}

QCoro::Task<bool> ScreenDialogs::confirm(QPointer<QWidget> from, QString question)
{
    return askToConfirm(std::move(from), std::move(question));
}
