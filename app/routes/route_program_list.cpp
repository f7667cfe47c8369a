#include "app/routes/route_program_list.h"

#include "app/controllers/load_state.h"
#include "app/controllers/reports.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_station.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/program_date_picker.h"
#include "app/routes/route_program_search.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/common_app_bar.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/sliced_rows.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/tiles/tile_program.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr auto kTag = "RouteProgramList";

QLocale korean()
{
    return QLocale(QLocale::Korean, QLocale::SouthKorea);
}

ProgramTimeInfo::Duration koreaTimeOfDay()
{
    return std::chrono::duration_cast<ProgramTimeInfo::Duration>(AppManager::currentTime());
}

// A day picked in the picker: its Korea midnight.
QDateTime koreaMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::OffsetFromUTC, AppManager::kKoreaUtcOffsetSeconds);
}

} // namespace

const QStringList &RouteProgramList::tabTitles()
{
    static const QStringList titles{QStringLiteral("zeVU"), QStringLiteral("riZU"), QStringLiteral("VOVE7")};
    return titles;
}

QString RouteProgramList::dateText(const QDate &date)
{
    // The weekday as its one-syllable name before "요일".
    return korean().toString(date, QStringLiteral("M월 d일 ddd")) + QStringLiteral("요일");
}

std::pair<QDate, QDate> RouteProgramList::pickerBounds(const QDate &today)
{
    return {QDate(today.year() - 2, 1, 1), today};
}

RouteProgramList::RouteProgramList(toolkit::AppContext context, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(std::move(context))
    , m_controller(std::make_unique<RouteProgramListController>(m_context))
{
    setObjectName(QStringLiteral("RouteProgramList"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    Logger::debug(kTag, QStringLiteral("main-program schedule view count"));
    Reports::screenAccess(m_context, kScreenCode);

    m_search = new QPushButton;
    m_search->setObjectName(QStringLiteral("programSearchButton"));
    m_search->setCursor(Qt::PointingHandCursor);
    m_search->setFlat(true);
    m_search->setIcon(assetIcon(QStringLiteral("assets/images/ic_schedule/ic_search.png")));
    m_search->setIconSize(QSize(30, 30));
    m_search->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *appBar = new CommonAppBar(false, QStringLiteral("편성표"), {m_search}, false, this);
    connect(m_search, &QPushButton::clicked, this, [this] {
        // The lists as they are now; the search asks for nothing itself.
        const auto lists = m_controller->lists();
        const toolkit::AppContext screens = m_context;
        auto *route =
            new toolkit::PageRoute([screens, lists] { return new RouteProgramSearch(screens, lists[0], lists[1], lists[2]); });
        toolkit::fireAndForget(RoziziNavigator::push(this, route), QString::fromLatin1(kTag));
    });

    m_body = new AsyncContent(nullptr, this);
    m_body->setObjectName(QStringLiteral("programListBody"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar);
    layout->addWidget(m_body, 1);
    connect(m_body, &AsyncContent::retryRequested, this, [this] {
        toolkit::fireAndForget(load(Load::start, m_selectedDate, m_startTab), QString::fromLatin1(kTag));
    });

    // The day shown is now in Korea, taken at the start of the first load.
    m_selectedDate = AppManager::currentDate();
    m_today = m_selectedDate.date();
    toolkit::fireAndForget(load(Load::start, m_selectedDate, m_startTab), QString::fromLatin1(kTag));
    scheduleClockCheck();
}

int RouteProgramList::startingTab() const
{
    if (m_datePicked)
        return m_startTab;
    return m_context.get<StationManager>().currentChannelIndex();
}

FastScrollArea *RouteProgramList::listArea(int channel) const
{
    return channel >= 0 && channel < 3 ? m_areas.at(channel).data() : nullptr;
}

QCoro::Task<void> RouteProgramList::load(Load kind, QDateTime day, int tab)
{
    auto alive = lifeGuard();
    const int station = m_context.get<StationManager>().currentStationIndex();
    if (kind == Load::start && !m_loaded)
        m_body->setState(LoadState::loading);

    auto loading = m_controller->load(day, station, kind == Load::start || kind == Load::refresh);
    const RouteProgramListController::Loaded loaded = co_await std::move(loading);
    if (!alive || loaded == RouteProgramListController::Loaded::dropped)
        co_return; // gone, or a newer load is running
    if (loaded == RouteProgramListController::Loaded::failed) {
        showLoadError(kind, day, tab);
        co_return;
    }

    m_selectedDate = day;
    if (kind == Load::pick) {
        m_startTab = tab;
        m_datePicked = true;
    }
    m_loaded = true;
    m_loading = false;
    rebuild();
}

void RouteProgramList::showLoadError(Load kind, QDateTime day, int tab)
{
    m_loading = false;
    if (!m_loaded) {
        m_body->setState(LoadState::error);
        return;
    }
    // The shown day, lists and tab stay; the line offers the same load again.
    if (!m_pickError)
        return;
    m_pickError->show();
    auto *retry = m_pickError->findChild<QPushButton *>(QStringLiteral("programListRetry"));
    retry->disconnect(this);
    connect(retry, &QPushButton::clicked, this, [this, kind, day, tab] {
        if (m_pickError)
            m_pickError->hide();
        toolkit::fireAndForget(load(kind, day, tab), QString::fromLatin1(kTag));
    });
}

void RouteProgramList::rebuild()
{
    const int starting = startingTab();
    m_areas = {};
    m_slices = {};
    m_moveWhenBuilt = {false, false, false};
    // Built top down where it stands: a widget moved into another after its style sheet was set
    // has the sheets of its whole subtree parsed and applied again (the application has a style
    // sheet of its own), which took most of the first build's time when the lists were made
    // apart and moved in.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("programListContent"));
    m_body->setContent(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *dateRow = new QPushButton(content);
    dateRow->setObjectName(QStringLiteral("programDate"));
    dateRow->setCursor(Qt::PointingHandCursor);
    dateRow->setFlat(true);
    dateRow->setText(dateText(m_selectedDate.date()));
    dateRow->setIcon(assetIcon(QStringLiteral("assets/images/ic_schedule/ic_programlist_calendar.png")));
    dateRow->setIconSize(QSize(25, 25));
    dateRow->setLayoutDirection(Qt::RightToLeft); // the icon after the text
    dateRow->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; border-bottom: 1px solid black; background: transparent;"
                                              " @largeBold; color: black; padding: 4px 2px; }"));
    layout->addWidget(dateRow, 0, Qt::AlignHCenter);
    connect(dateRow, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(selectDatePicker(), QString::fromLatin1(kTag)); });

    auto *errorLine = new QWidget(content);
    errorLine->setObjectName(QStringLiteral("programListError"));
    auto *errorLayout = new QHBoxLayout(errorLine);
    errorLayout->setContentsMargins(16, 6, 16, 6);
    auto *errorText = new QLabel(loadstate::errorText(), errorLine);
    errorText->setTextFormat(Qt::PlainText);
    errorText->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @caption; }"));
    errorLayout->addWidget(errorText, 1);
    auto *retry = new QPushButton(loadstate::retryText(), errorLine);
    retry->setObjectName(QStringLiteral("programListRetry"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(RoziziTheme::sheet(u"QPushButton { color: @text; background: white; border: 1px solid @lineStrong;"
                                            " border-radius: 6px; padding: 6px 16px; @small; }"));
    errorLayout->addWidget(retry);
    errorLine->hide();
    layout->addWidget(errorLine);

    auto *tabs = new TabStrip(content);
    tabs->setObjectName(QStringLiteral("programListTabs"));
    tabs->setFixedHeight(50);
    layout->addWidget(tabs);
    layout->addWidget(tabs->pages(), 1);
    m_dateButton = dateRow;
    m_pickError = errorLine;
    m_tabs = tabs;
    m_content = content;
    m_startingWhileBuilt = starting;
    for (int channel = 0; channel < 3; ++channel)
        tabs->addTab(tabTitles().at(channel), [this, channel] { return buildList(channel); });
    m_startingWhileBuilt = -1;
    m_body->setState(LoadState::ready);

    tabs->setCurrentIndex(starting);
    connect(tabs, &TabStrip::currentChanged, this, &RouteProgramList::moveOnairProgram);
    // A second after the lists show (a rebuild before then starts the wait again).
    m_moveTimer = platform::scheduler().singleShot(
        kMoveDelayMs, [this, starting] { moveOnairProgram(starting); }, this);
    scheduleClockCheck(); // the new lists' slots
}

void RouteProgramList::followTheClock()
{
    const QDateTime now = AppManager::currentDate();
    if (m_loaded && !m_loading) {
        if (now.date() != m_today) {
            const bool todayShown = m_selectedDate.date() == m_today;
            m_today = now.date();
            if (todayShown) {
                // The lists stay shown until the new day's are in.
                m_loading = true;
                const int tab = m_tabs ? m_tabs->currentIndex() : startingTab();
                toolkit::fireAndForget(load(Load::nextDay, now, tab), QString::fromLatin1(kTag));
            }
        }
        markOnAir(std::chrono::duration_cast<ProgramTimeInfo::Duration>(std::chrono::milliseconds(now.time().msecsSinceStartOfDay())));
    }
    scheduleClockCheck();
}

void RouteProgramList::markOnAir(ProgramTimeInfo::Duration time)
{
    // Kept as it was when no slot is on air, as a load keeps it.
    m_controller->markOnAir(time);
    for (int channel = 0; channel < 3; ++channel) {
        const QList<ProgramTimeInfoRef> &day = m_controller->list(channel);
        FastScrollArea *area = listArea(channel);
        QLayout *rows = area && area->widget() ? area->widget()->layout() : nullptr;
        if (!rows)
            continue;
        // The rows made so far, in the order of the slots; the rest are made with the marks of their time.
        for (int i = 0; i < rows->count() && i < day.size(); ++i) {
            if (auto *tile = qobject_cast<TileProgram *>(rows->itemAt(i)->widget()))
                tile->setOnAir(day.at(i)->isOnAir(time));
        }
    }
}

void RouteProgramList::scheduleClockCheck()
{
    // At the next start or end of a slot of the lists shown, or at midnight, and at least once
    // in kClockCheckMs.
    const qint64 msOfDay = AppManager::currentTime().count();
    qint64 next = 24LL * 3600 * 1000;
    for (const QList<ProgramTimeInfoRef> &day : m_controller->lists()) {
        for (const ProgramTimeInfoRef &slot : day) {
            for (const ProgramTimeInfo::Duration edge : {slot->start, slot->end}) {
                const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(edge).count();
                if (ms > msOfDay && ms < next)
                    next = ms;
            }
        }
    }
    m_clockTimer = platform::scheduler().singleShot(
        std::clamp<qint64>(next - msOfDay, 1, kClockCheckMs), [this] { followTheClock(); }, this);
}

QWidget *RouteProgramList::buildList(int channel)
{
    auto *area = new FastScrollArea(kScrollStep, m_tabs ? m_tabs->pages() : nullptr);
    area->setObjectName(QStringLiteral("programList%1").arg(channel));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget;
    rows->setAutoFillBackground(true);
    QPalette palette = rows->palette();
    palette.setColor(QPalette::Window, Qt::white);
    rows->setPalette(palette);
    auto *layout = new QVBoxLayout(rows);
    // The last rows stay above the main screen's floating panels.
    layout->setContentsMargins(0, 0, 0, kBottomMargin);
    layout->setSpacing(0);
    layout->addStretch(1);
    area->setWidget(rows);
    m_areas[channel] = area;

    // A day holds a few dozen tiles: they come a slice at a time above the stretch, so that
    // building a list never holds the window for long.
    const QDateTime day = m_selectedDate;
    const toolkit::AppContext context = m_context;
    const QPointer<RouteProgramList> self(this);
    const QList<ProgramTimeInfoRef> programmes = m_controller->list(channel);
    // The rows are the screen's children: none asks for its songs once the controller has gone.
    const RouteProgramListController *controller = m_controller.get();
    auto *slices = new SlicedRows(area);
    m_slices[channel] = slices;
    m_moveWhenBuilt[channel] = false;
    const auto addRow = [rows, layout, programmes, day, context, self, controller, channel](int i) {
        const ProgramTimeInfoRef &slot = programmes.at(i);
        const int pid = slot->program.pid;
        auto songs = [controller, day, pid]() { return controller->songs(day, pid); };
        auto refresh = [self] {
            if (!self)
                return;
            self->m_loading = true; // the lists stay shown until the reload ends
            toolkit::fireAndForget(self->load(Load::refresh, self->m_selectedDate, self->m_startTab), QString::fromLatin1(kTag));
        };
        layout->insertWidget(layout->count() - 1,
                             tileProgramProfile(channel, context, songs, day, slot->isOnAir(koreaTimeOfDay()), slot->program, refresh, rows));
    };
    // A scroll asked for while the rows were coming is made once they are all there, so that
    // the list ends where it would have had it been built at once.
    const auto built = [self, channel] {
        if (self && std::exchange(self->m_moveWhenBuilt[channel], false))
            self->moveOnairProgram(channel);
    };
    // The tab strip makes its first tab's list as the first tab is added: when another tab is the
    // one shown, that list's rows all come on later turns.
    const bool shownFirst = m_startingWhileBuilt < 0 || m_startingWhileBuilt == channel;
    slices->start(int(programmes.size()), addRow, built, shownFirst ? SlicedRows::kFirstSlice : 0);
    return area;
}

void RouteProgramList::moveOnairProgram(int channel)
{
    FastScrollArea *area = listArea(channel);
    if (!area)
        return;
    if (m_slices.at(channel) && m_slices.at(channel)->isBuilding()) {
        m_moveWhenBuilt[channel] = true;
        return;
    }
    const QDate today = AppManager::currentDate().date();
    if (today == m_selectedDate.date()) {
        if (onAirIndex(channel) > 0) {
            // Laid out first: a list just made has no geometry yet.
            if (QWidget *rows = area->widget())
                rows->adjustSize();
            area->scrollToRow(onAirIndex(channel));
        }
        return;
    }
    area->verticalScrollBar()->setValue(0);
}

QCoro::Task<void> RouteProgramList::selectDatePicker()
{
    auto alive = lifeGuard();
    const QDate today = AppManager::currentDate().date();
    const auto [first, last] = pickerBounds(today);
    auto picking = showProgramDatePicker(this, m_selectedDate.date(), first, last);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!alive || !picked)
        co_return;
    const QDateTime day = koreaMidnight(*picked);
    if (day == m_selectedDate)
        co_return; // the same point in time: nothing changes
    const int tab = m_tabs ? m_tabs->currentIndex() : startingTab();
    auto loading = load(Load::pick, day, tab);
    co_await std::move(loading);
}
