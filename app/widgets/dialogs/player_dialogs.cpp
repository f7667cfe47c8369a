/*
 * Puts the player's questions and notices on the root navigator and lets the player take a notice
 * back by its text. Each one-button dialog is noted with its message once it is built, and closing
 * looks it up in that list. With the root widget gone, nothing is shown and the return value says
 * so.
 */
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
    // The leading :: is needed because the member of the same name hides the free function.
    auto shown = ::showTwobuttonDialog(m_root, firstButton, secondButton, message, options);
    const std::optional<int> pressed = co_await std::move(shown);
    // Shown, then closed without a button.
    co_return pressed.value_or(-1);
}

// Returns without waiting for the dialog to close; true means it was asked for, not that it was
// answered.
bool RootNavigatorPlayerDialogs::showOnebuttonDialog(QString message)
{
    if (!m_root)
        return false;
    OnebuttonDialogOptions options;
    options.onBuilt = [this, message](QWidget *dialog) { m_shown.append({dialog, message}); };
    auto shown = ::showOnebuttonDialog(m_root, message, options);
    toolkit::fireAndForget(std::move(shown), QStringLiteral("PlayerProvider"));
    return true;
}

bool RootNavigatorPlayerDialogs::closeOnebuttonDialog(const QString &message)
{
    bool closed = false;
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (!it->first) {
            it = m_shown.erase(it);
            continue;
        }
        if (it->second == message) {
            // closeDialog() stands first so that it still runs when an earlier match has set
            // closed; the other way round, a second dialog with the same message would stay open.
            closed = dialog_parts::closeDialog(it->first) || closed;
            it = m_shown.erase(it);
            continue;
        }
        ++it;
    }
    return closed;
}
