#pragma once

#include "app/models/model_cs_question.h"
#include "app/models/post_outcome.h"
#include "app/models/write_result.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

// The customer-service centre's requests: the usage tips, the frequently asked questions
// and the listener's own one-to-one questions (static), writing and deleting a question
// (per instance: the question form and the list of one's own questions each hold one for
// their lifetime). It keeps no state and never notifies.
//
// A list whose request fails fails with APIRequestFailed, so that its screen can tell a
// failure from an empty list. Deleting settles what became of it (WriteReadBack): without a
// readable answer the member's questions are read back, and the question is deleted when
// they no longer hold it. Writing reads the member's questions first and settles what became
// of the question (PostReadBack): without a readable answer they are read back, and the
// question was made when one newer than those has its title and text. A question left in doubt
// is read back before it is sent again, from whatever form (the member's doubts).
class CsManager : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit CsManager(QObject *parent = nullptr);

    static QCoro::Task<QList<ModelCSQuestion>> getTipList();
    static QCoro::Task<QList<ModelCSQuestion>> getFaqList();
    static QCoro::Task<QList<ModelCSQuestion>> getOneToOneList(int userNo);

    // appVer is the build number, osVer the major version of the system.
    QCoro::Task<PostOutcome> writeOneToOneQuestion(int appVer, QString devName, int osVer, QString question, QString title,
                                                   int userNo);
    QCoro::Task<WriteResult> delOneToOneQuestion(qint64 itemID, int userNo);
};
