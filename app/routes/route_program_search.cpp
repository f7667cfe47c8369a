/*
 * Shows a text field above a scrolling list of programme tiles, working only on the three slot
 * lists handed to the constructor. Typed text goes to the controller, which narrows its result
 * list; a delayed rebuild then reads that result and replaces the whole row widget. Tiles are
 * added in slices through one slicer shared by all rebuilds, so a list may still be partly filled
 * when it is first seen. Songs are fetched through the controller by programme id when a row asks
 * for them.
 */
#include "app/routes/route_program_search.h"

#include "app/managers/manager_app.h"
#include "app/routes/route_program_list.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/sliced_rows.h"
#include "app/widgets/tiles/tile_program.h"
#include "platform/platform_services.h"
#include "toolkit/bounded_line_edit.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "RouteProgramSearch";

} // namespace

RouteProgramSearch::RouteProgramSearch(toolkit::AppContext context, QList<ProgramTimeInfoRef> channel0,
                                       QList<ProgramTimeInfoRef> channel1, QList<ProgramTimeInfoRef> channel2,
                                       QWidget *parent)
    : RouteStateBase(parent)
    , m_context(std::move(context))
    , m_controller(std::make_unique<RouteProgramSearchController>(std::move(channel0), std::move(channel1), std::move(channel2)))
    , m_field(new BoundedLineEdit(kSearchMaxLength))
    , m_area(new FastScrollArea(RouteProgramList::kScrollStep))
    , m_slices(new SlicedRows(this))
{
    setObjectName(QStringLiteral("RouteProgramSearch"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *appBar = new CommonAppBar(true, QStringLiteral("프로그램 검색"), {}, false, this);
    m_field->setObjectName(QStringLiteral("programSearchField"));
    m_field->setPlaceholderText(QStringLiteral("검색어를 입력해주세요"));
    m_field->addAction(assetIcon(QStringLiteral("assets/images/ic_schedule/ic_search.png")), QLineEdit::TrailingPosition);
    m_field->setStyleSheet(RoziziTheme::sheet(u"QLineEdit { background: @surfaceMuted; border: none; border-radius: 15px; padding: 10px 14px;"
                                              " @body; }"));
    m_area->setObjectName(QStringLiteral("programSearchList"));
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);

    // The field and the scroll area are created without a parent; adding them to this layout makes
    // them children of the screen, which then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(appBar);
    auto *fieldRow = new QVBoxLayout;
    fieldRow->setContentsMargins(15, 0, 15, 0);
    fieldRow->addWidget(m_field);
    layout->addLayout(fieldRow);
    layout->addWidget(m_area, 1);

    // Fills the list once before any typing, since textChanged does not fire for the initial empty
    // field.
    rebuildRows();

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The last query starts as a null string, which Qt compares equal to an empty one, so only
        // a real difference starts a search.
        if (text == m_lastQuery)
            return;
        m_lastQuery = text;
        filterSearchResults(text);
    });
}

QList<TileProgram *> RouteProgramSearch::rows() const
{
    // Gives only the tiles added so far while slices are still coming, and an empty list once the
    // row widget is gone.
    return m_rows ? m_rows->findChildren<TileProgram *>(QString(), Qt::FindDirectChildrenOnly) : QList<TileProgram *>();
}

// Typing "a" and then "ab" 200 ms later rebuilds at 500 ms and 700 ms; both read the controller's
// result at that moment, so both show the rows for "ab".
void RouteProgramSearch::filterSearchResults(const QString &text)
{
    m_controller->filter(text);
    // Every change rebuilds on its own, half a second later.
    platform::scheduler().singleShot(
                             kRebuildDelayMs, [this] { rebuildRows(); }, this)
        .detach();
}

void RouteProgramSearch::rebuildRows()
{
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("programSearchRows"));
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, RouteProgramList::kBottomMargin);
    layout->setSpacing(0);
    // The programmes' day is Korea's, whatever the machine's zone.
    const QDateTime today = AppManager::currentDate();
    // Read once per rebuild, so tiles from late slices are marked against the same moment as the
    // first ones.
    const auto now = std::chrono::duration_cast<ProgramTimeInfo::Duration>(AppManager::currentTime());
    QPointer<QLineEdit> field(m_field);
    // The stretch stays last and keeps a short result at the top. Rows go in at count() - 1: index
    // 0 for the first, 1 for the second, so they keep the result's order.
    layout->addStretch(1);
    m_area->setWidget(rows); // deletes the old rows
    m_rows = rows;
    // Every programme of the three channels: their rows come a slice at a time.
    // The result as it is now: a new search changes it before it rebuilds.
    // The rows are the screen's children: none asks for its songs once the controller has gone.
    const RouteProgramSearchController *controller = m_controller.get();
    // The callback holds plain pointers to the row widget and its layout, so it must not run after
    // a later rebuild has deleted them.
    m_slices->start(int(resultList().size()), [this, results = resultList(), rows, layout, today, now, field, controller](int i) {
        const ProgramTimeInfoRef &slot = results.at(i);
        const ModelProgram &program = slot->program;
        Logger::debug(kTag, QStringLiteral("data 확인 : ") + program.pName);
        // Copied out because the songs callback outlives this call, while the program reference is
        // only good during it.
        const int pid = program.pid;
        // Today's songs, asked when the row expands.
        auto songs = [field, controller, pid]() {
            if (field)
                field->clearFocus();
            return controller->songs(pid);
        };
        // A login made from a row reloads nothing here. Made in its list, not moved in.
        layout->insertWidget(layout->count() - 1, tileProgramProfile(channelOf(slot), m_context, songs, today, slot->isOnAir(now),
                                                                     program, {}, rows));
    });
}

void RouteProgramSearch::mousePressEvent(QMouseEvent *event)
{
    // A press reaches the screen only when no child widget accepted it, so clicking an empty part
    // ends typing.
    m_field->clearFocus();
    RouteStateBase::mousePressEvent(event);
}
