#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

// The main port's dialog after the sleep timer has stopped playback: the one-button dialog
// with the exclamation icon on the root navigator. Completes when it has closed; answers
// false, showing nothing, when the root navigator is gone.
QCoro::Task<bool> showSleepStopDialog(QPointer<QWidget> rootNavigator, QString message);
