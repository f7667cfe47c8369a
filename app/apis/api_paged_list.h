#pragma once

#include "app/apis/api_base.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <stdexcept>

// Thrown by a page fetch whose call failed.
class PageFailed : public std::runtime_error
{
public:
    explicit PageFailed(APIErrorType type);
    APIErrorType errorType() const { return m_type; }

private:
    APIErrorType m_type;
};

// The list of a page's reply: a failed call throws PageFailed; a readable reply without a
// list under key (or with something else there) is an empty page.
QJsonArray pagedList(const APIResponse<QJsonObject> &response, const QString &key);
QJsonArray pagedList(const APIResponse<QJsonArray> &response);
