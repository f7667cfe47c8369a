/*
 * Builds the "length/limit" text and the small label that shows it, for one-line and multi-line
 * fields alike; keeping the label current is left to the field.
 */
#include "app/widgets/kit/counted_field.h"

#include "app/utils/rozizi_theme.h"

#include <QLabel>

namespace counted_field {

QString counterText(int length, int maxLength)
{
    return QStringLiteral("%1/%2").arg(length).arg(maxLength);
}

QLabel *makeCounter(QWidget *field, const QString &text)
{
    auto *counter = new QLabel(text, field);
    counter->setObjectName(field->objectName() + QStringLiteral("Counter"));
    counter->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    return counter;
}

} // namespace counted_field
