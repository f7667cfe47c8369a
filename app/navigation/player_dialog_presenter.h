#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The dialogs the player asks for, shown on the root navigator by the application's dialog
// layer. Until that layer is installed the player uses LoggingPlayerDialogPresenter, which
// behaves as if the root navigator were not built yet.
class PlayerDialogPresenter
{
public:
    virtual ~PlayerDialogPresenter() = default;

    // The two-button dialog: answers the index of the pressed button (0 first, 1 second),
    // -1 when it was dismissed, and nothing when no root navigator exists to show it.
    virtual QCoro::Task<std::optional<int>> showTwobuttonDialog(QString message, QString firstButton, QString secondButton,
                                                                bool barrierDismissible) = 0;
    // The one-button dialog whose button only closes it; false when it cannot be shown.
    virtual bool showOnebuttonDialog(QString message) = 0;
    // Closes the one-button dialogs shown with this message that are still open; false when
    // there was none.
    virtual bool closeOnebuttonDialog(const QString &message) = 0;
};

// Logs each dialog instead of showing it.
class LoggingPlayerDialogPresenter final : public PlayerDialogPresenter
{
public:
    QCoro::Task<std::optional<int>> showTwobuttonDialog(QString message, QString firstButton, QString secondButton,
                                                        bool barrierDismissible) override;
    bool showOnebuttonDialog(QString message) override;
    bool closeOnebuttonDialog(const QString &) override { return false; }
};
