#pragma once

#include "app/models/model_to_dj_write.h"

#include <QCoroTask>
#include <QPointer>

class DialogPresenter;
class QWidget;

// Sends the text to the "to DJ" board (untrimmed; "textID" only when editing). When it was
// made ("SUC", or no answer came but the member's texts read back hold it) tells doneText and,
// once it has closed by itself, gives true; otherwise tells failText with the server's reason
// (none when no answer told one) and gives false. False at once when page went while the text
// was under way. dialogs outlives the send.
QCoro::Task<bool> sendToDj(DialogPresenter *dialogs, QPointer<QWidget> page, ToDjWriteTarget target, ToDjSend send);
