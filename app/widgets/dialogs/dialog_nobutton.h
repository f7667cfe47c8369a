#pragma once

#include "app/widgets/dialogs/dialog_parts.h"
#include "platform/scheduler.h"

#include <QCoroTask>
#include <QWidget>

// A message without a button that closes itself 2 seconds after it is shown, unless it was
// closed before (a tap on its barrier or the back action).
class NobuttonDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAutoCloseMs = 2000;

    NobuttonDialog(DialogIcon icon, const QString &message, QWidget *parent = nullptr);

private:
    platform::ScheduledTimer m_closeTimer;
};

// Shows the dialog on the root navigator; completes when it has closed.
QCoro::Task<void> showNobuttonDialog(QPointer<QWidget> context, QString message, DialogIcon icon = DialogIcon::none);
