/*
 * Decides whether a text is a complete http or https address; the overload for parsed addresses
 * turns them back into text, so both go through the same checks.
 */
#include "platform/web_address.h"

#include <QStringView>

namespace platform {

bool isWebAddress(const QString &text)
{
    const qsizetype separator = text.indexOf(QLatin1String("://"));
    if (separator < 0)
        return false;
    const QStringView scheme = QStringView(text).left(separator);
    if (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
        && scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    // Checked on the raw text, before QUrl parses it, so the verdict does not depend on how the
    // parser treats such characters.
    for (QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QLatin1Char('\\'))
            return false;
    }
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && isWebAddress(url.toString(QUrl::FullyEncoded));
}

} // namespace platform
