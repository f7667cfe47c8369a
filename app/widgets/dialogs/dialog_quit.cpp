/*
 * Asks whether to quit through the two-button dialog and reduces its answer to a bool.
 */
#include "app/widgets/dialogs/dialog_quit.h"

#include "app/widgets/dialogs/dialog_twobutton.h"

QCoro::Task<bool> askToQuitApp(QPointer<QWidget> context, bool barrierDismissible)
{
    TwobuttonDialogOptions options;
    options.barrierDismissible = barrierDismissible;
    options.icon = DialogIcon::question;
    const std::optional<int> answer = co_await showTwobuttonDialog(context, QStringLiteral("앱 종료"), QStringLiteral("취소"),
                                                                   QStringLiteral("dod 앱을 종료하시겠습니까?"), options);
    // An empty optional is unequal to 0, so a dismissal counts as staying.
    co_return answer == 0;
}
