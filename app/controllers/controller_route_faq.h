#pragma once

#include "app/models/model_cs_question.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

// The help desk's frequently asked questions, as the server last sent them.
class RouteFaqController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    explicit RouteFaqController(QObject *parent = nullptr);

    const QList<ModelCSQuestion> &entries() const { return m_entries; }

    // Asks for the entries; false when the call failed (logged; the entries already there stay).
    QCoro::Task<bool> load();

private:
    QList<ModelCSQuestion> m_entries;
};
