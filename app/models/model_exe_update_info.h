#pragma once

#include <QJsonObject>
#include <QString>

// The desktop installer version that the server offers. The text is only read here; the
// updater checks its form before it builds anything from it.
class ModelExeUpdateInfo
{
public:
    QString serverVer = QStringLiteral("0.0.0");

    static ModelExeUpdateInfo fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelExeUpdateInfo &other) const = default;
};
