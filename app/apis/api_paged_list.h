#pragma once

#include "app/apis/api_base.h"
#include "app/models/page_failed.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The list of a page's reply: a failed call throws PageFailed; a readable reply without a
// list under key (or with something else there) is an empty page.
QJsonArray pagedList(const APIResponse<QJsonObject> &response, const QString &key);
QJsonArray pagedList(const APIResponse<QJsonArray> &response);
