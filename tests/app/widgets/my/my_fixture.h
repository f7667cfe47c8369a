#pragma once

#include "app/widgets/my/my_text_reply_dialog.h"

#include <QWidget>

namespace my_testing {

// The text dialog shown under root, if one is (one closing may still be there, hidden).
inline MyTextReplyDialog *shownTextDialog(const QWidget *root)
{
    for (MyTextReplyDialog *dialog : root ? root->findChildren<MyTextReplyDialog *>() : QList<MyTextReplyDialog *>{}) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace my_testing
