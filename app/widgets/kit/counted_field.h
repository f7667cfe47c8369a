#pragma once

#include <QInputMethodEvent>
#include <QString>

#include <memory>

class QLabel;
class QWidget;

// What counted fields share: the room left for text, and an input-method event cut so that
// what it commits and what it composes (a Hangul syllable being typed) never pass the limit.
namespace counted_field {

QString counterText(int length, int maxLength);
// The grey counter label of field, named after it.
QLabel *makeCounter(QWidget *field, const QString &text);
// The event to hand on in place of event: null when event already fits in room.
std::unique_ptr<QInputMethodEvent> fitted(const QInputMethodEvent &event, int room);

} // namespace counted_field
