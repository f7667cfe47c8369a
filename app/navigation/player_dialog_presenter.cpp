/*
 * Stands in for the player's dialogs by writing their text to the debug log and answering at once
 * that nothing was shown.
 */
#include "app/navigation/player_dialog_presenter.h"

#include "app/utils/logger.h"

namespace {

constexpr auto kTag = "PlayerDialogPresenter";

} // namespace

QCoro::Task<std::optional<int>> LoggingPlayerDialogPresenter::showTwobuttonDialog(QString message, QString firstButton,
                                                                                  QString secondButton, bool)
{
    Logger::debug(kTag, QStringLiteral("two-button dialog (no dialog layer installed): ") + message + QStringLiteral(" [")
                            + firstButton + QStringLiteral(" / ") + secondButton + QLatin1Char(']'));
    // Empty, not -1: -1 would tell the player that a dialog was shown and dismissed.
    co_return std::nullopt;
}

bool LoggingPlayerDialogPresenter::showOnebuttonDialog(QString message)
{
    Logger::debug(kTag, QStringLiteral("one-button dialog (no dialog layer installed): ") + message);
    return false;
}
