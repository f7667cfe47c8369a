#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

// A record's JSON keys and values in the record's own key order. Records list their fields
// once and take their object and text forms from here.
using ModelFields = QList<std::pair<QString, QJsonValue>>;

namespace modelfields {

QJsonObject toObject(const ModelFields &fields);
// Compact JSON text with the keys in order.
QString toOrderedJson(const ModelFields &fields);
// One line for storing and logging: {"key": value, "key": value}, every value real JSON.
QString toOneLineText(const ModelFields &fields);

} // namespace modelfields
