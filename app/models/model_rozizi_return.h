#pragma once

#include <QJsonObject>
#include <QString>

// The result of the servers' write, delete, report and check operations. "SUC" means the
// operation was carried out; anything else is shown to the listener as the reason.
class ModelRoziziReturn
{
public:
    QString result;
    QString fetchDate;
    int pid = 0;

    static ModelRoziziReturn fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The record used when a call failed: everything empty.
    static ModelRoziziReturn empty() { return {}; }
    // The record of a failed customer-service question.
    static ModelRoziziReturn fail() { return {QStringLiteral("FAIL"), {}, 0}; }

    bool isSuccess() const { return result == QLatin1String("SUC"); }

    bool operator==(const ModelRoziziReturn &other) const = default;
};
