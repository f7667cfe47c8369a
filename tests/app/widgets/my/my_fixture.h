#pragma once

#include "app/widgets/my/my_text_reply_dialog.h"

#include <QWidget>

namespace my_testing {

inline const QString kSongs = QStringLiteral("/50/02/GetInfo_MySong_List.asp");
inline const QString kModifyLike = QStringLiteral("/50/02/ModifyInfo_Song_Like.asp");
inline const QString kDelText = QStringLiteral("/50/07/Del_ToDJ_Item.asp");
inline const QString kWriteText = QStringLiteral("/50/07/Write_ToDJ_Item.asp");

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
