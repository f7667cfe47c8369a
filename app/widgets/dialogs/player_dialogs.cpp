#include "app/widgets/dialogs/player_dialogs.h"

#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "toolkit/fire_and_forget.h"

RootNavigatorPlayerDialogs::RootNavigatorPlayerDialogs(QWidget *rootNavigator)
    : m_root(rootNavigator)
{
}

QCoro::Task<std::optional<int>> RootNavigatorPlayerDialogs::showTwobuttonDialog(QString message, QString firstButton,
                                                                                 QString secondButton, bool barrierDismissible)
{
    if (!m_root)
        co_return std::nullopt;
    TwobuttonDialogOptions options;
    options.barrierDismissible = barrierDismissible;
    auto shown = ::showTwobuttonDialog(m_root, firstButton, secondButton, message, options);
    const std::optional<int> pressed = co_await std::move(shown);
    // Shown, then closed without a button.
    co_return pressed.value_or(-1);
}

bool RootNavigatorPlayerDialogs::showOnebuttonDialog(QString message)
{
    if (!m_root)
        return false;
    auto shown = ::showOnebuttonDialog(m_root, message);
    toolkit::fireAndForget(std::move(shown), QStringLiteral("PlayerProvider"));
    return true;
}
