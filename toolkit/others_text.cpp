/*
 * Cleans text and wraps each non-empty line in its own isolate pair; elided() and the label
 * helpers all go through isolated().
 */
#include "toolkit/others_text.h"

#include "toolkit/bounded_label.h"
#include "toolkit/plain_text_input.h"

#include <QFontMetrics>
#include <QLabel>

namespace toolkit::others_text {

QString isolated(const QString &text)
{
    const QStringList lines = plain_text_input::cleaned(text, plain_text_input::Lines::many).split(QLatin1Char('\n'));
    QString shown;
    shown.reserve(text.size() + 2 * lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            shown.append(QLatin1Char('\n'));
        if (lines.at(i).isEmpty())
            continue;
        shown.append(QChar(kIsolateStart));
        shown.append(lines.at(i));
        shown.append(QChar(kIsolateEnd));
    }
    return shown;
}

QString elided(const QString &text, const QFontMetrics &metrics, Qt::TextElideMode mode, int width)
{
    // Cut before isolating, so the cut cannot take a closing mark; isolated() cleans again,
    // dropping an opener whose partner was cut off.
    return isolated(metrics.elidedText(plain_text_input::cleaned(text, plain_text_input::Lines::many), mode, width));
}

void show(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(isolated(text));
}

BoundedLabel *label(const QString &text, int maxLines, QWidget *parent)
{
    // Starts empty so that the text arrives through show(), after the plain-text format is set.
    auto *made = new BoundedLabel(QString(), maxLines, parent);
    show(made, text);
    return made;
}

} // namespace toolkit::others_text
