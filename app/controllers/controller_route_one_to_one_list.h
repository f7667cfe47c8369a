#pragma once

#include "app/models/kept_list.h"
#include "app/models/model_cs_question.h"
#include "app/models/write_result.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

// The signed-in member's one-to-one questions as the server last sent them, and the
// deletion of one of them.
class RouteOneToOneListController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit RouteOneToOneListController(QObject *parent = nullptr);

    const QList<ModelCSQuestion> &questions() const { return m_questions.items(); }

    // Asks for the member's questions; false without a member (there is no list of one's
    // own to ask for) and when the call failed (logged). The questions already there stay.
    QCoro::Task<bool> load();
    // What became of the question's deletion: done also when its answer was lost but the
    // member's questions no longer hold it; unknown when neither could be read (the next
    // delete of it reads back first).
    QCoro::Task<WriteResult> remove(qint64 itemID);

Q_SIGNALS:
    // A question was sent from a form (any form of this run).
    void questionWritten();

private:
    KeptList<ModelCSQuestion> m_questions;
};
