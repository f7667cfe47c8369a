#pragma once

#include "app/models/model_cs_question.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

// The help desk's usage tips, as the server last sent them.
class RouteTipsListController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit RouteTipsListController(QObject *parent = nullptr);

    const QList<ModelCSQuestion> &tips() const { return m_tips; }

    // Asks for the tips; false when the call failed (logged; the tips already there stay).
    QCoro::Task<bool> load();

private:
    QList<ModelCSQuestion> m_tips;
};
