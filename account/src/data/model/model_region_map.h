#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vav_auth {

// Region name to region code, in the order in which the region menu lists them. "국외" is
// the code for members abroad.
const QList<std::pair<QString, int>> &regionMap();
std::optional<int> regionCode(const QString &name);

} // namespace vav_auth
