#pragma once

#include <QString>

class QLabel;
class QWidget;

// What counted fields share: the counter.
namespace counted_field {

QString counterText(int length, int maxLength);
// The grey counter label of field, named after it.
QLabel *makeCounter(QWidget *field, const QString &text);

} // namespace counted_field
