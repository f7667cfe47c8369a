#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

// Puts text on the system clipboard and tells the listener so with the no-button dialog
// "클립보드에 복사되었습니다." over context; completes when the dialog has closed.
QCoro::Task<void> copyToClipboard(QPointer<QWidget> context, QString text);
