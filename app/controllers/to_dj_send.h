#pragma once

#include "app/models/model_to_dj_write.h"
#include "app/models/post_outcome.h"

#include <QCoroTask>
#include <QPointer>

class DialogPresenter;
class QWidget;

// Sends the text to the "to DJ" board (untrimmed; "textID" only when editing). When it was
// made ("SUC", or no answer came but the member's texts read back hold it) tells doneText and,
// once it has closed by itself, gives the outcome; when that cannot be known tells
// kUnsurePostText; otherwise tells failText with the server's reason (none when no answer told
// one). A text whose outcome stayed in doubt is read back before it is sent again, from whatever
// sheet (the member's doubts, PostReadBack). Gives the outcome at once, told nothing, when page
// went while the text was under way. dialogs outlives the send.
QCoro::Task<PostOutcome> sendToDj(DialogPresenter *dialogs, QPointer<QWidget> page, ToDjWriteTarget target, ToDjSend send);
