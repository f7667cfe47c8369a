/*
 * Loads one day of the station's schedule and tracks which row of each channel is on air. load()
 * gathers lists and rows in locals and writes them to the members only at its end, so a failed or
 * outdated load leaves the held day untouched. markOnAir() later moves the rows over the held
 * lists without asking the server.
 */
#include "app/controllers/controller_route_program_list.h"

#include "app/managers/channel_time_table.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/services/program_service.h"
#include "app/utils/logger.h"
#include "toolkit/app_context.h"

#include <QLocale>

#include <chrono>
#include <stdexcept>

namespace {

constexpr auto kTag = "RouteProgramList";

} // namespace

RouteProgramListController::RouteProgramListController(const toolkit::AppContext &context, QObject *parent)
    : ChangeNotifier(parent)
    , m_myData(&context.get<MyDataManager>())
{
}

RouteProgramListController::~RouteProgramListController() = default;

QString RouteProgramListController::requestDate(const QDateTime &day)
{
    // The date is read in the zone day itself carries, with no conversion, and the fixed locale
    // keeps the text independent of the system's settings.
    return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(day.date(), QStringLiteral("yyyy-MM-dd"));
}

QCoro::Task<RouteProgramListController::Loaded> RouteProgramListController::load(QDateTime day, int station, bool subscriptions)
{
    const QPointer<RouteProgramListController> self(this);
    // Counted before the first wait, so a second load outdates this one at once: holding 4 here
    // while m_generation has become 5, it ends as dropped.
    const quint64 generation = ++m_generation;
    const QString date = requestDate(day);

    std::array<QList<ProgramTimeInfoRef>, 3> lists;
    // Starts from the held rows: with {2, 0, 5} and nothing of channel 0 on air, its 2 stays.
    std::array<int, 3> onAir = m_onAirIndex;
    bool failed = false;
    for (const int channel : kRequestOrder) {
        try {
            auto fetching = ProgramService::programsOfDay(channel, date, station);
            const QList<ModelProgram> programs = co_await std::move(fetching);
            const ChannelTimeTable table(programs);
            lists[channel] = table.timeInfos();
            // Kept as it was when no slot of the day is on air.
            const auto now = std::chrono::duration_cast<ProgramTimeInfo::Duration>(AppManager::currentTime());
            if (const std::optional<int> row = onAirRow(lists[channel], now))
                onAir[channel] = *row;
        } catch (const std::exception &e) {
            Logger::warning(kTag, QStringLiteral("schedule of channel %1 not loaded: ").arg(channel) + QString::fromUtf8(e.what()));
            failed = true;
        }
        // Must come before m_generation is read again, after a failed request too, since the
        // controller may have gone during the wait.
        if (!self)
            co_return Loaded::dropped;
        if (failed)
            break;
    }
    // Tested before failed, so an outdated load that also failed is reported as dropped.
    if (generation != m_generation)
        co_return Loaded::dropped; // a newer load is running
    if (failed)
        co_return Loaded::failed;

    // The rows show their programme's subscription from the member's data, which is read here
    // once per sign-in (a read that fails is asked again at the next load).
    if (subscriptions && AuthManager::isSignin() && m_myData) {
        auto asking = m_myData->subscribedPrograms().loadOnce();
        co_await std::move(asking);
        if (!self || generation != m_generation)
            co_return Loaded::dropped;
    }

    m_lists = lists;
    m_onAirIndex = onAir;
    co_return Loaded::taken;
}

void RouteProgramListController::markOnAir(ProgramTimeInfo::Duration time)
{
    for (int channel = 0; channel < 3; ++channel) {
        if (const std::optional<int> row = onAirRow(m_lists.at(channel), time))
            m_onAirIndex[channel] = *row;
    }
}

std::optional<int> RouteProgramListController::onAirRow(const QList<ProgramTimeInfoRef> &timeInfos, ProgramTimeInfo::Duration time)
{
    std::optional<int> row;
    // Runs to the end on purpose of the last match: with rows 3 and 4 both on air, the answer is
    // 4.
    for (qsizetype i = 0; i < timeInfos.size(); ++i) {
        if (timeInfos.at(i)->isOnAir(time))
            row = int(i);
    }
    return row;
}

QCoro::Task<QList<ModelSong>> RouteProgramListController::songs(QDateTime day, int pid) const
{
    auto loading = ProgramService::songs(requestDate(day), pid, AuthManager::userNo());
    co_return co_await std::move(loading);
}
