/*
 * Masks each log line and passes it to an installed sink or, without one, to the toolkit's log.
 * The sink and the secrets are shared by the whole process, so a secret is hidden only in lines
 * written after it was registered.
 */
#include "account/src/core/dev_log.h"

#include "toolkit/log_sink.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace vav_auth {

namespace {

DevLog::Sink &sinkSlot()
{
    static DevLog::Sink sink;
    return sink;
}

QStringList &secrets()
{
    static QStringList list;
    return list;
}

} // namespace

void DevLog::log(QAnyStringView name, const QString &message)
{
    const QString title = name.toString();
    const QString text = masked(message);
    if (const Sink &sink = sinkSlot()) {
        sink(title, text);
        return;
    }
    toolkit::log(toolkit::LogLevel::Debug, title, text);
}

void DevLog::setSink(Sink sink)
{
    sinkSlot() = std::move(sink);
}

void DevLog::resetSink()
{
    // An empty sink tests false in log(), which sends lines to the toolkit again.
    sinkSlot() = nullptr;
}

void DevLog::addSecret(const QString &secret)
{
    // Replacing an empty text would put asterisks between all characters of every line.
    if (secret.isEmpty())
        return;
    QStringList &list = secrets();
    const QByteArray encoded = QUrl::toPercentEncoding(secret);
    // The secret "a+b/c" is listed as "a+b/c", "a%2Bb%2Fc" and "a%2Bb/c", as a query may leave the
    // slash unescaped.
    const QString forms[] = {
        secret,
        QString::fromLatin1(encoded),
        QString::fromLatin1(QUrl::toPercentEncoding(secret, "/")),
    };
    for (const QString &form : forms) {
        if (!list.contains(form))
            list.append(form);
    }
    // Longest first, so a form that contains another is replaced whole.
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

void DevLog::clearSecrets()
{
    secrets().clear();
}

QString DevLog::masked(QString text)
{
    for (const QString &secret : secrets())
        text.replace(secret, QStringLiteral("****"));
    return text;
}

} // namespace vav_auth
