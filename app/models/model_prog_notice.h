#pragma once

#include <QJsonObject>
#include <QString>

// One notice of a programme's "from DJ" board.
class ModelProgNotice
{
public:
    qint64 noticeID = 0;
    QString regDate; // as the server writes it
    QString title;
    QString content;
    QString writer;

    static ModelProgNotice fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const ModelProgNotice &other) const = default;
};
