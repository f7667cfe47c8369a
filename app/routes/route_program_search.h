#pragma once

#include "app/controllers/controller_route_program_search.h"
#include "app/managers/program_time_info.h"
#include "app/models/model_subscribe_prog.h"
#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QLineEdit;
class QVBoxLayout;
class FastScrollArea;
class SlicedRows;
class TileProgram;

// Finds programmes by name in the day the schedule loaded: every slot of channels 0, 1 and 2 at
// first, then those whose name holds the typed text (upper and lower case differ). Each change
// of the text replaces the result at once and rebuilds the rows 500 ms later; no rebuild is
// cancelled, so the rows follow the text half a second behind. The rows use today for their
// songs and on-air marks.
class RouteProgramSearch : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr qint64 kRebuildDelayMs = 500;
    // Longer than any programme's name.
    static constexpr int kSearchMaxLength = 50;

    RouteProgramSearch(toolkit::AppContext context, QList<ProgramTimeInfoRef> channel0, QList<ProgramTimeInfoRef> channel1,
                       QList<ProgramTimeInfoRef> channel2, QWidget *parent = nullptr);

    const QList<ProgramTimeInfoRef> &allList() const { return m_controller->allList(); }
    const QList<ProgramTimeInfoRef> &resultList() const { return m_controller->resultList(); }
    QLineEdit *field() const { return m_field; }
    // The rows shown now.
    QList<TileProgram *> rows() const;
    // The channel a slot's row subscribes on: the first list holding its programme.
    int channelOf(const ProgramTimeInfoRef &slot) const { return m_controller->channelOf(slot); }

    void filterSearchResults(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void rebuildRows();

    toolkit::AppContext m_context;
    std::unique_ptr<RouteProgramSearchController> m_controller;
    QString m_lastQuery;
    QLineEdit *m_field;
    FastScrollArea *m_area;
    QPointer<QWidget> m_rows;
    SlicedRows *m_slices;
};
