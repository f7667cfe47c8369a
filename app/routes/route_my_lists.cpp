/*
 * Builds the rows of two list screens on a shared frame, which asks each screen for its rows
 * through fetchRows. The attendance screen loads its record from the member's data on each
 * request, and a tap on a row opens that programme's home. The subscription screen makes its rows
 * from the list it was given when created, without loading anything.
 */
#include "app/routes/route_my_lists.h"

#include "app/managers/manager_my_data.h"
#include "app/models/model_utils.h"
#include "app/routes/program_home_opener.h"
#include "app/routes/route_my_lists_p.h"
#include "app/routes/route_my_sub_program.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/tiles/tile_program.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

// The count label reads m_attend, not the parameter that has just been moved from, so m_attend
// must stay declared before m_count. The opener is held by reference and has to outlive any use
// the row makes of it.
TileMyAttend::TileMyAttend(const toolkit::AppContext &context, const ProgramHomeOpenerController &opener, ModelMyAttend attend,
                           QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_opener(opener)
    , m_attend(std::move(attend))
    , m_count(new QLabel(u"%1회"_s.arg(m_attend.attendCnt)))
{
    setObjectName(u"TileMyAttend"_s);
    setCursor(Qt::PointingHandCursor);
    RoziziImageView::Options picture;
    picture.path = ModelUtils::roziziImageProgramUrlParser(m_attend.thumb);
    picture.fit = BoxFit::fitWidth;
    picture.width = 60;
    // Square while the picture loads, so the row does not grow under the pointer when it comes.
    picture.placeholder = QSize(60, 60);
    auto *thumb = new RoziziImageView(picture);
    thumb->setFixedWidth(60);
    auto *name = new toolkit::BoundedLabel(m_attend.progName, 1);
    name->setObjectName(u"attendName"_s);
    m_count->setObjectName(u"attendCount"_s);
    for (QLabel *label : std::initializer_list<QLabel *>{name, m_count}) {
        // Keeps a name that contains something like "<b>" from being read as markup by the label.
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @title; }"));
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(thumb);
    row->addWidget(name, 1);
    row->addWidget(m_count);
}

QCoro::Task<void> TileMyAttend::open()
{
    bool decimal = false;
    // "12" gives 12, while "12a", or a number too large for an int, clears the flag and nothing is
    // opened.
    const int pid = m_attend.pid.toInt(&decimal);
    if (!decimal)
        co_return;
    auto opening = ProgramHomeOpener::open(this, m_context, m_opener, pid);
    co_await std::move(opening);
}

void TileMyAttend::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only inside the row, so pressing and then dragging off it cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toolkit::fireAndForget(open(), u"TileMyAttend"_s);
    QWidget::mouseReleaseEvent(event);
}

RouteMyAttend::RouteMyAttend(const toolkit::AppContext &context, QWidget *parent)
    : RouteListFrame(context, new CommonAppBar(true, u"나의 출석기록"_s), 0, parent)
    , m_myData(context.get<MyDataManager>())
{
    setObjectName(u"RouteMyAttend"_s);
    setDividers(true);
}

RouteMyAttend::~RouteMyAttend() = default;

QCoro::Task<std::optional<QList<QWidget *>>> RouteMyAttend::fetchRows()
{
    // The screen can be closed while the record is on its way.
    auto alive = lifeGuard();
    auto fetching = m_myData.attendance().load();
    const std::optional<QList<ModelMyAttend>> loaded = co_await std::move(fetching);
    // The guard is tested first, before this screen is used again. A failed load returns no value,
    // whereas a record without entries goes on and returns an empty list.
    if (!alive || !loaded)
        co_return std::nullopt;
    QList<QWidget *> rows;
    const QList<ModelMyAttend> record = m_myData.attendance().items();
    // Rows are made without a parent and handed over to the frame that asked for them.
    for (const ModelMyAttend &attend : record)
        rows.append(new TileMyAttend(m_context, m_programHomes, attend));
    co_return rows;
}

RouteMySubProgram::RouteMySubProgram(const toolkit::AppContext &context, QList<ModelSubscribeProg> subscribed, QWidget *parent)
    : RouteListFrame(context, new CommonAppBar(true, u"구독한 프로그램"_s), 0, parent)
    , m_subscribed(std::move(subscribed))
{
    setObjectName(u"RouteMySubProgram"_s);
}

// There is nothing to wait for, so this has no failure case, and asking again gives fresh rows for
// the same subscriptions.
QCoro::Task<std::optional<QList<QWidget *>>> RouteMySubProgram::fetchRows()
{
    QList<QWidget *> rows;
    for (const ModelSubscribeProg &subscription : m_subscribed)
        rows.append(tileMySubscribedProgram(m_context, subscription));
    co_return rows;
}
