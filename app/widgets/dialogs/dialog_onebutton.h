#pragma once

#include "app/widgets/dialogs/dialog_parts.h"

#include <QCoroTask>
#include <QWidget>

class QPushButton;

// A message with one full-width button "확인".
class OnebuttonDialog : public QWidget
{
    Q_OBJECT
public:
    OnebuttonDialog(DialogIcon icon, const QString &message, QWidget *parent = nullptr);
    QPushButton *button() const { return m_button; }

Q_SIGNALS:
    void tapped();

private:
    QPushButton *m_button;
};

struct OnebuttonDialogOptions
{
    bool barrierDismissible = false;
    DialogIcon icon = DialogIcon::none;
    // Runs after the dialog has closed.
    DialogTapAction onTapAction = {};
    // Given the dialog as soon as it is made, so its caller can close it.
    std::function<void(QWidget *dialog)> onBuilt = {};
};

// Shows the dialog on the root navigator; completes when it has closed.
QCoro::Task<void> showOnebuttonDialog(QPointer<QWidget> context, QString message, OnebuttonDialogOptions options = {});
