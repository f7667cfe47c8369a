#pragma once

#include "app/models/model_to_dj_write.h"

#include <QCoroTask>
#include <QPointer>

class DialogPresenter;
class QWidget;

// Sends the text to the "to DJ" board (untrimmed; "textID" only when editing). On "SUC" tells
// doneText and, once it has closed by itself, gives true; otherwise tells failText with the
// reason (empty when the call failed) and gives false. False at once when page went while the
// text was under way. dialogs outlives the send.
QCoro::Task<bool> sendToDj(DialogPresenter *dialogs, QPointer<QWidget> page, ToDjWriteTarget target, ToDjSend send);
