/*
 * Holds one ranking row as plain values; fields() is the single source for toJson(), and equality
 * compares every member, so a new member joins the comparison by itself.
 */
#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// One row of a programme's attendance top 100.
class ModelAttendUserRank
{
public:
    int rankNo = 0;
    int userNo = 0;
    int protoVer = 0;
    QString dispName;
    QString userID;
    QString gender;
    QString area;
    int attendCnt = 0;

    static ModelAttendUserRank fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }

    bool operator==(const ModelAttendUserRank &) const = default;
};
