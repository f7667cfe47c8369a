#pragma once

#include "app/navigation/dialog_presenter.h"

// The controllers' dialogs as the application draws them: the generic no-, one- and
// two-button dialogs on the root navigator.
class ScreenDialogs final : public DialogPresenter
{
public:
    QCoro::Task<void> tell(QPointer<QWidget> from, QString message, DialogIcon icon) override;
    QCoro::Task<void> inform(QPointer<QWidget> from, QString message, Look look) override;
    QCoro::Task<std::optional<int>> ask(QPointer<QWidget> from, QString firstButton, QString secondButton, QString question,
                                        Look look) override;
    QCoro::Task<bool> confirm(QPointer<QWidget> from, QString question) override;
};
