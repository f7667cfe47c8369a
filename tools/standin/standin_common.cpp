/*
 * Reads JSON data files afresh on each call and looks up single fields in posted forms.
 */
#include "tools/standin/standin_common.h"

#include <QFile>
#include <QJsonDocument>

namespace standin {

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString formValue(const fakes::RecordedRequest &request, const QString &name)
{
    // When a form repeats a name, the first pair wins.
    for (const auto &[key, value] : fakes::parseQuery(request.body, true)) {
        if (key == name)
            return value;
    }
    return {};
}

} // namespace standin
