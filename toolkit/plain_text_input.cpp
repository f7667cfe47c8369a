#include "toolkit/plain_text_input.h"

#include <QMimeData>
#include <QPointer>

#include <algorithm>

namespace toolkit::plain_text_input {

bool offersPlainText(const QMimeData *data)
{
    const QPointer<const QMimeData> guard(data);
    if (!guard)
        return false;
    const QStringList formats = guard->formats();
    if (!guard)
        return false;
    return std::any_of(formats.cbegin(), formats.cend(), [](const QString &format) {
        return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
    });
}

QString plainTextOf(const QMimeData *data)
{
    const QPointer<const QMimeData> guard(data);
    if (!offersPlainText(guard))
        return {};
    return guard ? guard->text() : QString();
}

int roomLeft(int maxLength, int length, int selected)
{
    return std::max(0, maxLength - (length - selected));
}

QString fitted(const QString &text, int room)
{
    room = std::max(0, room);
    if (text.size() <= room)
        return text;
    if (room > 0 && text.at(room - 1).isHighSurrogate())
        --room;
    return text.left(room);
}

std::unique_ptr<QInputMethodEvent> fittedInputMethodEvent(const QInputMethodEvent &event, int room)
{
    room = std::max(0, room);
    const QString commit = event.commitString().left(room);
    const QString preedit = event.preeditString().left(room - int(commit.size()));
    if (commit == event.commitString() && preedit == event.preeditString())
        return nullptr;
    // A composition that was cut keeps none of its attributes (they point into the full one).
    QList<QInputMethodEvent::Attribute> attributes;
    if (preedit == event.preeditString())
        attributes = event.attributes();
    auto out = std::make_unique<QInputMethodEvent>(preedit, attributes);
    out->setCommitString(commit, event.replacementStart(), event.replacementLength());
    return out;
}

} // namespace toolkit::plain_text_input
