/*
 * Shows one day's songs as a scrolling column and keeps it in step with its controller. The
 * constructor builds the fixed parts once; from then on the controller's changed signal leads to
 * rebuild, which sets the day text, renews the rows when a loaded list is new, and hands the load
 * state to the content area. Rows are made by SlicedRows through a callback that switches the rows
 * layout off, and layOutSlice switches it on again when the slice is done. The arrows, the refresh
 * button and the retry request just call the controller, and the view changes when it signals
 * back.
 */
#include "app/widgets/panels/panel_tab_music_schedule.h"

#include "app/controllers/controller_panel_tab_music_schedule.h"
#include "app/controllers/reports.h"
#include "app/navigation/dialog_presenter.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/sliced_rows.h"
#include "app/widgets/tiles/list_divider.h"
#include "app/widgets/tiles/tile_song.h"
#include "toolkit/second_press_guard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString PanelTabMusicSchedule::kNoSongs = u"현재 선곡된 곡이 없습니다."_s;

namespace {

// A button of an icon at its designed size (its file's).
QPushButton *barButton(const char *asset, const QString &name)
{
    auto *button = new QPushButton;
    button->setObjectName(name);
    button->setIcon(assetIcon(QLatin1String(asset)));
    const QSize size = assetSize(QLatin1String(asset));
    button->setIconSize(size);
    // The extra 16 pixels leave 8 on either side of the icon as press area, so a 20 pixel icon
    // gives a 36 pixel button.
    button->setFixedSize(size + QSize(16, 16));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { border: none; background: transparent; }"_s);
    return button;
}

} // namespace

// The order of the body matters: the controller must exist before buildDayBar connects buttons to
// it, and the day label, the rows layout and the content area must exist before the closing
// rebuild writes to them.
PanelTabMusicSchedule::PanelTabMusicSchedule(const toolkit::AppContext &context, int pid, QString source, bool showDayArrows,
                                             QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_pid(pid)
    , m_source(std::move(source))
    , m_showDayArrows(showDayArrows)
    , m_controller(nullptr)
    , m_rotator(new BannerRotator(kBannerKind, context.get<DialogPresenter>(), this))
    , m_slices(new SlicedRows(this))
{
    setObjectName(u"panelTabMusicSchedule"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The report carries 0 for the source "main" and 1 for another one. It reads m_source because
    // the source parameter has already been moved from.
    Reports::screenAccess(m_context, kScreenCode, m_source == QLatin1String("main") ? 0 : 1);
    m_rotator->start();
    m_controller = new PanelTabMusicScheduleController(pid, this);

    m_scroll = new FastScrollArea(PanelTabMusicScheduleController::kScrollStep);
    m_scroll->setObjectName(u"musicScheduleScroll"_s);
    auto *column = new QWidget;
    column->setObjectName(u"musicScheduleColumn"_s);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(buildDayBar());
    m_strip = new BannerStrip(m_rotator, 0.8, true);
    columnLayout->addWidget(m_strip);

    m_rowsBox = new QWidget;
    m_rowsBox->setObjectName(u"musicScheduleRows"_s);
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_content = new AsyncContent(m_rowsBox);
    m_content->setEmptyText(kNoSongs);
    m_content->setMinimumHeight(200);
    // A retry after a failed load takes the same path as the refresh button, the controller's
    // update.
    connect(m_content, &AsyncContent::retryRequested, m_controller, [this] { m_controller->update(); });
    columnLayout->addWidget(m_content, 1);
    m_scroll->setWidget(column);
    m_scroll->setWidgetResizable(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll);

    connect(m_slices, &SlicedRows::sliceBuilt, this, &PanelTabMusicSchedule::layOutSlice);
    connect(m_controller, &PanelTabMusicScheduleController::changed, this, &PanelTabMusicSchedule::rebuild);
    // The first pass is made by hand so that the day and the load state show at once, without
    // waiting for the controller's next change.
    rebuild();
}

PanelTabMusicSchedule::~PanelTabMusicSchedule() = default;

QWidget *PanelTabMusicSchedule::buildDayBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(u"musicScheduleDayBar"_s);
    bar->setFixedHeight(kDayBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    // Gives either a real arrow button or, without day arrows, an empty widget of fixed width, so
    // the row keeps the same five places and the day stays in the middle between the two
    // stretches.
    const auto side = [this](const char *asset, const QString &name) -> QWidget * {
        if (!m_showDayArrows) {
            auto *space = new QWidget;
            // The 16 is the same addition barButton makes to its icon size.
            space->setFixedWidth(20 + 16);
            return space;
        }
        return barButton(asset, name);
    };
    QWidget *backward = side(kBackwardIcon, u"musicScheduleBackward"_s);
    QWidget *forward = side(kForwardIcon, u"musicScheduleForward"_s);
    // The cast gives null for the empty widget, so a null m_backward or m_forward means the panel
    // has no arrows; the connections further down test for it.
    m_backward = qobject_cast<QPushButton *>(backward);
    m_forward = qobject_cast<QPushButton *>(forward);
    // Steppers: each press is one day more, the second of a double click too.
    for (QPushButton *arrow : {m_backward, m_forward})
        toolkit::SecondPressGuard::takesDoubleClick(arrow);
    m_day = new QLabel;
    m_day->setObjectName(u"musicScheduleDay"_s);
    m_day->setTextFormat(Qt::PlainText);
    m_day->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @headingSemibold; }"));
    m_refresh = barButton(kRefreshIcon, u"musicScheduleRefresh"_s);

    row->addWidget(backward);
    row->addStretch(1);
    row->addWidget(m_day);
    row->addWidget(m_refresh);
    row->addStretch(1);
    row->addWidget(forward);

    if (m_backward)
        connect(m_backward, &QPushButton::clicked, m_controller, &PanelTabMusicScheduleController::previousDay);
    if (m_forward)
        connect(m_forward, &QPushButton::clicked, m_controller, &PanelTabMusicScheduleController::nextDay);
    connect(m_refresh, &QPushButton::clicked, m_controller, [this] { m_controller->update(); });
    return bar;
}

// Looks through the direct children by type, so the dividers are left out. While slices are still
// being built the list holds just the rows made so far.
QList<TileSong *> PanelTabMusicSchedule::rows() const
{
    return m_rowsBox->findChildren<TileSong *>(Qt::FindDirectChildrenOnly);
}

// Runs on each change of the controller. The day text changes even while songs are loading, but
// the rows are touched only in the ready state, so rows from an earlier day stay in their box
// until new songs arrive. The rows are started before the content area is told to show them.
void PanelTabMusicSchedule::rebuild()
{
    m_day->setText(PanelTabMusicScheduleController::dayText(m_controller->currentDate().date()));
    const LoadState state = m_controller->state();
    if (state == LoadState::ready)
        rebuildRows();
    m_content->setState(state);
}

// Needs a list with at least one song, because first() may not be called on an empty one.
void PanelTabMusicSchedule::rebuildRows()
{
    const PanelTabMusicScheduleController::Songs &songs = m_controller->songList();
    // The address of the first song stands for the whole list: when it is the one the rows were
    // built from, the signal brought no new list and the existing rows are kept.
    if (songs.first().get() == m_rowsOf)
        return;
    m_rowsOf = songs.first().get();
    // takeAt hands over the layout item but not its widget, so both are deleted. The stretch has
    // no widget, and deleting null does nothing. Deleting at once, not later, keeps old rows out
    // of what rows() finds.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TileSong::Options options;
    options.pid = m_pid;
    // The rows take the date the songs belong to, which the controller keeps apart from the
    // current date shown in the day bar.
    options.date = m_controller->songsDate();
    options.showLike = true;
    options.showLikeCount = true;
    // A day holds some fifty songs: their rows come a slice at a time, above the stretch.
    m_rowsLayout->addStretch(1);
    // The callback holds its own copies of songs and options, since it is called for later slices
    // after this method has returned. Three songs give row, divider, row, divider, row, then the
    // stretch.
    m_slices->start(int(songs.size()), [this, songs, options](int i) {
        // Each row shown in a laid-out column would lay out the whole column again, every row
        // above it asked for its height anew: the slice's rows are shown with the column held,
        // which is laid out once when the slice is built.
        m_rowsLayout->setEnabled(false);
        // The divider goes before a row and not after it, so the last song has none below it.
        if (i > 0)
            addShownRow(listDivider(u"songDivider"_s));
        addShownRow(new TileSong(m_context, songs.at(i), options, m_rowsBox));
    });
}

// Relies on the stretch being the last item. With the stretch alone the count is 1 and the row
// goes in at 0; the next goes in at 1, still above the stretch. Inserting first also gives the
// widget its parent, so show() does not open it as a window. The show() is needed because a layout
// gives no room to a hidden widget.
void PanelTabMusicSchedule::addShownRow(QWidget *row)
{
    m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
    row->show();
}

// Ends the hold the row callback put on the layout. Enabling has to come first, as activate() does
// nothing on a disabled layout; activate() then places the new rows now and not at a later event.
void PanelTabMusicSchedule::layOutSlice()
{
    m_rowsLayout->setEnabled(true);
    m_rowsLayout->activate();
}
