#include "app/widgets/kit/plain_text_area.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

namespace {

// The formats asked for once: an owner that does not answer gives an empty list, and data
// deleted while its owner was asked is not touched again.
bool offersPlainText(const QPointer<const QMimeData> &data)
{
    if (!data)
        return false;
    const QStringList formats = data->formats();
    if (!data)
        return false;
    return std::any_of(formats.cbegin(), formats.cend(), [](const QString &format) {
        return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
    });
}

// The plain text that data holds; empty when it has none, its owner does not answer, or it
// is deleted while it is read.
QString plainTextOf(const QMimeData *data)
{
    const QPointer<const QMimeData> guard(data);
    if (!offersPlainText(guard))
        return {};
    return guard->text();
}

} // namespace

PlainTextArea::PlainTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

void PlainTextArea::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        // Qt's paste would hand the clipboard's data to the text control.
        insertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool PlainTextArea::canInsertFromMimeData(const QMimeData *source) const
{
    return !isReadOnly() && offersPlainText(QPointer<const QMimeData>(source));
}

// The context menu's paste, the selection's middle-click paste and a drop come here.
void PlainTextArea::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    const QString text = plainTextOf(source);
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
}
