#pragma once

#include "testkit/fake_http_server.h"

#include <QJsonObject>
#include <QString>

// What several of the stand-in's servers share: the write answers, the app-data server's
// name, and reading a data file or a posted form.
namespace standin {

inline const QString kSuc = QStringLiteral("SUC");
inline const QString kDup = QStringLiteral("DUP");
inline const QString kErr = QStringLiteral("ERR");
inline const QString kAppData = QStringLiteral("appData");

// The JSON object in a data file; empty when the file is missing or holds no object.
QJsonObject readObject(const QString &path);

// A value of a posted form ("a=1&b=2"), empty when the form lacks it.
QString formValue(const fakes::RecordedRequest &request, const QString &name);

} // namespace standin
