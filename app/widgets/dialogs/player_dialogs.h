#pragma once

#include "app/managers/player_dialog_presenter.h"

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

private:
    QPointer<QWidget> m_root;
};
