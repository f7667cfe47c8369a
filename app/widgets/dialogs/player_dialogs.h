#pragma once

#include "app/navigation/player_dialog_presenter.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// The player's dialogs drawn on the application's root navigator.
class RootNavigatorPlayerDialogs final : public PlayerDialogPresenter
{
public:
    explicit RootNavigatorPlayerDialogs(QWidget *rootNavigator);

    QCoro::Task<std::optional<int>> showTwobuttonDialog(QString message, QString firstButton, QString secondButton,
                                                        bool barrierDismissible) override;
    bool showOnebuttonDialog(QString message) override;
    bool closeOnebuttonDialog(const QString &message) override;

private:
    QPointer<QWidget> m_root;
    // The one-button dialogs shown, with their messages; gone ones drop out.
    QList<std::pair<QPointer<QWidget>, QString>> m_shown;
};
