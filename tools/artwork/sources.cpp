#include "sources.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <algorithm>

namespace artwork {

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

QJsonObject readJsonObject(const QString &path)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(readText(path).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Failure(QStringLiteral("%1: not a JSON object (%2)").arg(path, error.errorString()));
    return doc.object();
}

QString at2x(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1)
        return path + QStringLiteral("@2x");
    // A nine-patch name keeps ".9" next to its extension: "a.9.png" -> "a@2x.9.png".
    if (path.mid(dot - 2, 2) == QLatin1String(".9") && dot - 2 > slash + 1)
        dot -= 2;
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

Channels Channels::read(const QString &themeSource, const QString &stationSource)
{
    Channels channels;

    // The theme's table: "kChannelColors[] = { 0xFF7B31EB, // violet ... };"
    const QString theme = readText(themeSource);
    const QRegularExpressionMatch table =
        QRegularExpression(QStringLiteral(R"re(kChannelColors\[\]\s*=\s*\{([^}]*)\})re")).match(theme);
    if (table.hasMatch()) {
        auto values = QRegularExpression(QStringLiteral(R"re(0x([0-9A-Fa-f]{8}))re")).globalMatch(table.captured(1));
        while (values.hasNext())
            channels.colors.append(QColor::fromRgba(values.next().captured(1).toUInt(nullptr, 16)));
    }
    if (channels.colors.size() != 4)
        throw Failure(QStringLiteral("%1: expected the four channel colours in kChannelColors").arg(themeSource));

    // The station table's channels: "channel("zeVU", channel0)".
    const QString stations = readText(stationSource);
    auto names = QRegularExpression(QStringLiteral(R"re(channel\("([^"]+)",\s*channel(\d)\))re")).globalMatch(stations);
    while (names.hasNext()) {
        const QRegularExpressionMatch m = names.next();
        if (m.captured(2).toInt() != channels.names.size())
            throw Failure(QStringLiteral("%1: channel names out of order").arg(stationSource));
        channels.names.append(m.captured(1));
    }
    if (channels.names.size() != 3)
        throw Failure(QStringLiteral("%1: expected the three channel names").arg(stationSource));
    return channels;
}

QColor Channels::color(const QString &ref) const
{
    if (ref.startsWith(QLatin1Char('#'))) {
        const QColor c = QColor::fromString(ref);
        if (!c.isValid())
            throw Failure(QStringLiteral("not a colour: %1").arg(ref));
        return c;
    }
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"re(^(\d)(?:([*+])(\d*\.?\d+))?$)re")).match(ref);
    if (!m.hasMatch() || m.captured(1).toInt() >= colors.size())
        throw Failure(QStringLiteral("not a colour: %1").arg(ref));
    QColor c = colors.at(m.captured(1).toInt());
    if (m.captured(2).isEmpty())
        return c;
    const float f = std::clamp(m.captured(3).toFloat(), 0.0f, 1.0f);
    if (m.captured(2) == QLatin1String("*"))
        return QColor::fromRgbF(c.redF() * f, c.greenF() * f, c.blueF() * f);
    return QColor::fromRgbF(c.redF() + (1 - c.redF()) * f, c.greenF() + (1 - c.greenF()) * f, c.blueF() + (1 - c.blueF()) * f);
}

} // namespace artwork
