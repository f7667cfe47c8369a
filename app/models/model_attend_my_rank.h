#pragma once

#include "app/models/model_fields.h"

#include <QJsonObject>
#include <QString>

// The listener's own standing in one programme's attendance ranking.
class ModelAttendMyRank
{
public:
    QString result;      // not interpreted
    int myInfoExist = 0; // not interpreted
    int myAboveCnt = 0;
    int myAttendCnt = 0;
    QString myDispName;
    QString myUserID;
    QString myGender;
    QString myArea;

    static ModelAttendMyRank fromJson(const QJsonObject &json);
    ModelFields fields() const;
    QJsonObject toJson() const { return modelfields::toObject(fields()); }

    bool operator==(const ModelAttendMyRank &) const = default;
};
