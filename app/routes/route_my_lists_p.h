#pragma once

#include "app/controllers/controller_program_home_opener.h"
#include "app/models/model_my_attend.h"
#include "app/routes/route_my_lists.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;

// One programme of the attendance record: its picture, its name and how often the listener
// attended ("12회"); a tap opens the programme's home through its screen's opener.
class TileMyAttend : public QWidget
{
    Q_OBJECT
public:
    TileMyAttend(const toolkit::AppContext &context, const ProgramHomeOpenerController &opener, ModelMyAttend attend,
                 QWidget *parent = nullptr);

    const ModelMyAttend &attend() const { return m_attend; }
    QLabel *countLabel() const { return m_count; }

    // Opens the home of the row's programme; nothing when its "pid" is not a decimal number.
    QCoro::Task<void> open();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    toolkit::AppContext m_context;
    const ProgramHomeOpenerController &m_opener;
    ModelMyAttend m_attend;
    QLabel *m_count;
};
