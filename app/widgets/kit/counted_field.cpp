#include "app/widgets/kit/counted_field.h"

#include "app/utils/rozizi_theme.h"

#include <QLabel>

#include <algorithm>

namespace counted_field {

QString counterText(int length, int maxLength)
{
    return QStringLiteral("%1/%2").arg(length).arg(maxLength);
}

QLabel *makeCounter(QWidget *field, const QString &text)
{
    auto *counter = new QLabel(text, field);
    counter->setObjectName(field->objectName() + QStringLiteral("Counter"));
    counter->setStyleSheet(RoziziTheme::sheet(u"color: @textHint; @caption;"));
    return counter;
}

std::unique_ptr<QInputMethodEvent> fitted(const QInputMethodEvent &event, int room)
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

} // namespace counted_field
