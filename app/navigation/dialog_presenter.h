#pragma once

#include "app/navigation/dialog_icon.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

// What a controller tells the listener or asks them, shown by the screen layer as the
// application's generic dialogs on the root navigator. A controller takes the presenter from
// its context and names only the message, the buttons and the look; it never builds a
// dialog. from: the page the dialog is asked from; nothing is shown once it is gone or no
// longer in a navigator.
class DialogPresenter
{
public:
    struct Look
    {
        bool barrierDismissible = false;
        DialogIcon icon = DialogIcon::none;
    };

    virtual ~DialogPresenter() = default;

    // A message without a button that closes itself; completes when it has closed.
    virtual QCoro::Task<void> tell(QPointer<QWidget> from, QString message, DialogIcon icon) = 0;
    // A message with the one button "확인"; completes when it has closed.
    virtual QCoro::Task<void> inform(QPointer<QWidget> from, QString message, Look look) = 0;
    // A question with two buttons: 0 for the first, 1 for the second, nothing when it was
    // dismissed without a button or not shown. Callers take only 0 as consent.
    virtual QCoro::Task<std::optional<int>> ask(QPointer<QWidget> from, QString firstButton, QString secondButton, QString question,
                                                Look look) = 0;
    // The question with "확인" and "취소", closed also by a tap beside it: true only for "확인".
    virtual QCoro::Task<bool> confirm(QPointer<QWidget> from, QString question) = 0;
};
