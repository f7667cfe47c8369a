#pragma once

#include "app/models/kept_list.h"
#include "app/models/model_cs_question.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>

// One of the help desk's read-only lists (the frequently asked questions or the usage tips),
// as the server last sent it. The FAQ page and the tips page each hold one.
class CsListController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    enum class List {
        faq,
        tips
    };

    explicit CsListController(List list, QObject *parent = nullptr);

    const QList<ModelCSQuestion> &entries() const { return m_entries.items(); }

    // Asks for the list; false when the call failed (logged under its page's tag; the entries
    // already there stay).
    QCoro::Task<bool> load();

private:
    KeptList<ModelCSQuestion> m_entries;
};
