#pragma once

#include "app/models/write_outcome.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>

// Sends the form's one-to-one question as the signed-in member's, with the application's
// build, the device's name and the system's major version.
class RouteOneToOneAskController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit RouteOneToOneAskController(QObject *parent = nullptr);

    // done when the server took the question (also read back after a lost answer), which is
    // then announced through questionsWritten(); unknown when that cannot be known (the next
    // send of the same question then reads it back before it writes); refused otherwise.
    // Without a member nothing is sent and the answer is refused: a question needs someone to
    // be answered to.
    QCoro::Task<WriteOutcome> send(QString title, QString body);

    // Announced after each question the server took, for the lists that show them.
    static toolkit::ChangeNotifier &questionsWritten();
    // The major version of the system as a number: the part of osVer before its first ".".
    static int majorVersion(const QString &osVer);

private:
};
