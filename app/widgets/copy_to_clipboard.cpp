/*
 * Sets the clipboard first and then awaits the notice, so the text can be pasted while the dialog
 * is still open.
 */
#include "app/widgets/copy_to_clipboard.h"

#include "app/widgets/dialogs/dialog_nobutton.h"

#include <QClipboard>
#include <QGuiApplication>

QCoro::Task<void> copyToClipboard(QPointer<QWidget> context, QString text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    auto telling = showNobuttonDialog(context, QStringLiteral("클립보드에 복사되었습니다."));
    co_await std::move(telling);
}
