/*
 * Makes the application's long-lived services when they are asked for and keeps them in step
 * through a table of rules. A getter returns the kept or lent service, or makes one together with
 * the services it depends on. Services that take part in the table go through made, which
 * subscribes to their notifications where needed and runs their rules a first time; onChanged then
 * runs the matching rules on later notifications. Screens and dialogs come in as hooks, which may
 * be set before or after the services exist, and appContext offers the same services on demand.
 */
#include "app/managers/root_providers.h"

#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_alarm.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth_sign_in.h"
#include "app/managers/manager_cache_data_api.h"
#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_connectivity.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_isolate.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_podcast.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_socket.h"
#include "app/managers/manager_station.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/goto_screens.h"
#include "app/navigation/player_dialog_presenter.h"
#include "app/navigation/screen_pages.h"
#include "app/services/media_store.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <algorithm>

namespace {

const QString kTag = QStringLiteral("RootProviders");

// Stands in for the stop dialog when no hook is set: a task that finishes at once with the answer
// false, so the caller can await it as usual.
QCoro::Task<bool> notShown()
{
    co_return false;
}

QCoro::Task<void> noQuitAction()
{
    co_return;
}

} // namespace

// Who follows whom. Each rule runs once when its service is made, then after every
// notification of each service it is updated from, in the order of the table; a single
// change of station so runs the player's, the data's, the programme on air's, the
// heartbeat's, the chat's, the theme's and the data's live rule one after the other.
const std::vector<RootProviders::Rule> &RootProviders::rules()
{
    // Plays the current station's stream.
    const auto restartPlayer = [](RootProviders &r) { toolkit::fireAndForget(r.m_player->onStationChange(), kTag); };
    // Registers the live streams, refetches the schedules of a new region, reloads banners.
    const auto followStation = [](RootProviders &r) { r.m_programs->update(r.stationManager()); };
    // A block by the server ends live data at once; the flag is also followed itself.
    const auto followBlock = [](RootProviders &r) { r.m_programs->updateDataReqBlocked(); };
    // In radio mode only: the programme on air at the moment being heard, and, while 15 s
    // or more behind live, the return to live at the end of that programme.
    const auto followMomentHeard = [](RootProviders &r) {
        r.m_onair->update(r.playerProvider(), r.stationManager(), r.programInfoDataManager());
    };
    // The heartbeat reports the programme on air.
    const auto retargetHeartbeat = [](RootProviders &r) { r.m_health->update(r.onairProgramProvider()); };
    // The chat is connected only while live (less than 15,000 ms behind live).
    const auto chatWhileLive = [](RootProviders &r) {
        // The station is not a source of this rule: its indices only accompany the live flag, and
        // a change of station reaches the chat through chatOfProgramme.
        const StationManager &stations = r.stationManager();
        const bool live = r.playerProvider().secTimedMachine() < PlayerProvider::kTimeShiftFromMs;
        r.m_chat->onIsLiveChanged(live, stations.currentChannelIndex(), stations.currentStationIndex());
    };
    // The chat follows the programme on air; the region counts only for a regional one.
    const auto chatOfProgramme = [](RootProviders &r) {
        const StationManager &stations = r.stationManager();
        r.m_chat->onOnairProgramChanged(stations.currentChannelIndex(), r.onairProgramProvider().onairProgram(),
                                        stations.currentStationIndex());
    };
    const auto recolour = [](RootProviders &r) { r.m_theme->changeColor(r.stationManager().currentChannelIndex()); };
    // Live data stays off while the server blocks data requests or a regional programme is
    // on air, and is otherwise connected only while live.
    const auto liveDataWhileLive = [](RootProviders &r) {
        // Last in the table, so on a change of station the schedules and the programme on air have
        // been told before the connection is decided.
        r.m_programs->updateLiveConnection(r.playerProvider(), r.stationManager(), r.onairProgramProvider());
    };

    using N = Node;
    // clang-format off
    static const std::vector<Rule> table = {
        // service     updated from                           what it is told
        {N::player,   {N::station},                          restartPlayer},
        {N::programs, {N::station},                          followStation},
        {N::programs, {N::player, N::health},                followBlock},
        {N::onair,    {N::player, N::station, N::programs},  followMomentHeard},
        {N::health,   {N::station, N::onair},                retargetHeartbeat},
        {N::chat,     {N::player},                           chatWhileLive},
        {N::chat,     {N::onair, N::station},                chatOfProgramme},
        {N::theme,    {N::station},                          recolour},
        {N::programs, {N::player, N::station, N::onair},     liveDataWhileLive},
    };
    // clang-format on
    return table;
}

RootProviders::RootProviders(QObject *parent)
    : RootProviders(Lent(), parent)
{
}

// A service present in lent is returned in place of one made here, and appSettingManager does not
// call initialize() on it.
RootProviders::RootProviders(Lent lent, QObject *parent)
    : QObject(parent)
    , m_lent(lent)
{
}

RootProviders::~RootProviders()
{
    // The services go one after the other: none may run the rule of one already gone.
    m_tearingDown = true;
}

void RootProviders::setScreenHooks(ScreenHooks hooks)
{
    // Stored first, because both install methods read m_hooks. A player or goto manager made later
    // picks the hooks up in its own getter.
    m_hooks = std::move(hooks);
    if (m_player)
        installPlayerDialogs();
    if (m_goto)
        installGotoScreens();
}

GotoManager &RootProviders::gotoManager()
{
    if (!m_goto) {
        // Assigned before installGotoScreens, which dereferences m_goto. No rule names this
        // service, so made is not called.
        m_goto = std::make_unique<GotoManager>(appSettingManager());
        installGotoScreens();
    }
    return *m_goto;
}

AppSettingManager &RootProviders::appSettingManager()
{
    if (m_lent.appSettings)
        return *m_lent.appSettings;
    if (!m_appSettings) {
        m_appSettings = std::make_unique<AppSettingManager>();
        // Started but not awaited: the reference goes out while initialize() may still be running.
        toolkit::fireAndForget(m_appSettings->initialize(), QStringLiteral("AppSettingManager"));
    }
    return *m_appSettings;
}

ConnectivityManager &RootProviders::connectivityManager()
{
    if (m_lent.connectivity)
        return *m_lent.connectivity;
    if (!m_connectivity)
        m_connectivity = std::make_unique<ConnectivityManager>(platform::connectivity());
    return *m_connectivity;
}

MyDataManager &RootProviders::myDataManager()
{
    if (!m_myData)
        m_myData = std::make_unique<MyDataManager>(); // reads the poll answers without waiting
    return *m_myData;
}

StationManager &RootProviders::stationManager()
{
    if (!m_stations) {
        m_stations = std::make_unique<StationManager>(); // channel 0, region 0
        // Station is the source of rules but the service of none, so made only subscribes here and
        // updates nothing.
        made(Node::station, m_stations.get());
    }
    return *m_stations;
}

PlayerProvider &RootProviders::playerProvider()
{
    if (!m_player) {
        StationManager &stations = stationManager();
        m_player = std::make_unique<PlayerProvider>(stations, connectivityManager(), desktopFileManager());
        // The dialogs go in before made, whose restartPlayer rule starts the stream of the current
        // station.
        installPlayerDialogs();
        // The time-machine report names the programme being heard.
        m_player->setOnairProgramIdReader([this] { return onairProgramProvider().onairProgram().pid; });
        // The rules use the member directly, as restartPlayer does with m_player, so a service has
        // to be stored before made is called for it.
        made(Node::player, m_player.get());
    }
    return *m_player;
}

SocketManager &RootProviders::socketManager()
{
    if (!m_sockets)
        m_sockets = std::make_unique<SocketManager>();
    return *m_sockets;
}

CacheDataApiManager &RootProviders::cacheDataApiManager()
{
    if (!m_polls)
        m_polls = std::make_unique<CacheDataApiManager>();
    return *m_polls;
}

HealtyCheckService &RootProviders::healtyCheckService()
{
    if (!m_health) {
        m_health = std::make_unique<HealtyCheckService>(playerProvider()); // data requests not blocked
        made(Node::health, m_health.get());
    }
    return *m_health;
}

ProgramInfoDataManager &RootProviders::programInfoDataManager()
{
    if (!m_programs) {
        SocketManager &sockets = socketManager();
        CacheDataApiManager &polls = cacheDataApiManager();
        HealtyCheckService &health = healtyCheckService();
        PlayerProvider &player = playerProvider();
        // The callback asks the player each time it is called, so it gives the playing state of
        // that moment, not of construction.
        m_programs = std::make_unique<ProgramInfoDataManager>(sockets, polls, health, [&player] { return player.isPlaying(); });
        startIsolate();
        made(Node::programs, m_programs.get());
    }
    return *m_programs;
}

OnairProgramProvider &RootProviders::onairProgramProvider()
{
    if (!m_onair) {
        // Channel 0 and what is on air now in the schedules known so far.
        m_onair = std::make_unique<OnairProgramProvider>(programInfoDataManager().channelTimeTables());
        // Passes on the player, station and schedules through followMomentHeard, so the provider
        // is told of a station other than channel 0 before the getter returns.
        made(Node::onair, m_onair.get());
    }
    return *m_onair;
}

ChatInfoManager &RootProviders::chatInfoManager()
{
    if (!m_chat) {
        CacheDataApiManager &polls = cacheDataApiManager();
        SocketManager &sockets = socketManager();
        PlayerProvider &player = playerProvider();
        // It re-marks its lines on every change of the personal data by itself.
        m_chat = std::make_unique<ChatInfoManager>(
            polls, sockets, [&player] { return player.isPlaying(); }, myDataManager(),
            appSettingManager());
        made(Node::chat, m_chat.get());
    }
    return *m_chat;
}

RoziziTheme &RootProviders::roziziTheme()
{
    if (!m_theme) {
        m_theme = std::make_unique<RoziziTheme>(RoziziThemeData::toolkitDefault());
        // The toolkit default is only a start: recolour runs here with the current channel before
        // the getter returns.
        made(Node::theme, m_theme.get());
    }
    return *m_theme;
}

PodcastManager &RootProviders::podcastManager()
{
    if (!m_podcasts)
        m_podcasts = std::make_unique<PodcastManager>(myDataManager());
    return *m_podcasts;
}

DesktopFileManager &RootProviders::desktopFileManager()
{
    if (m_lent.files)
        return *m_lent.files;
    if (!m_files)
        m_files = std::make_unique<DesktopFileManager>();
    return *m_files;
}

MediaStore &RootProviders::mediaStore()
{
    if (!m_mediaStore)
        m_mediaStore = std::make_unique<MediaStore>();
    return *m_mediaStore;
}

SignInService &RootProviders::signInService()
{
    if (!m_signIn)
        m_signIn = std::make_unique<AuthSignInService>(myDataManager());
    return *m_signIn;
}

toolkit::AppContext RootProviders::appContext()
{
    toolkit::AppContext context;
    // The getters run when a type is looked up, not here, so building a context makes no service.
    // The lambdas hold this, so the context must not be used after this object is gone.
    // ScreenPages and DialogPresenter come from the hooks and are null while the hook is unset.
    context.provideLazily<GotoManager>([this] { return &gotoManager(); })
        .provideLazily<AppSettingManager>([this] { return &appSettingManager(); })
        .provideLazily<ConnectivityManager>([this] { return &connectivityManager(); })
        .provideLazily<MyDataManager>([this] { return &myDataManager(); })
        .provideLazily<StationManager>([this] { return &stationManager(); })
        .provideLazily<PlayerProvider>([this] { return &playerProvider(); })
        .provideLazily<SocketManager>([this] { return &socketManager(); })
        .provideLazily<CacheDataApiManager>([this] { return &cacheDataApiManager(); })
        .provideLazily<HealtyCheckService>([this] { return &healtyCheckService(); })
        .provideLazily<ProgramInfoDataManager>([this] { return &programInfoDataManager(); })
        .provideLazily<OnairProgramProvider>([this] { return &onairProgramProvider(); })
        .provideLazily<ChatInfoManager>([this] { return &chatInfoManager(); })
        .provideLazily<RoziziTheme>([this] { return &roziziTheme(); })
        .provideLazily<PodcastManager>([this] { return &podcastManager(); })
        .provideLazily<DesktopFileManager>([this] { return &desktopFileManager(); })
        .provideLazily<MediaStore>([this] { return &mediaStore(); })
        .provideLazily<SignInService>([this] { return &signInService(); })
        .provideLazily<ScreenPages>([this] { return m_hooks.screenPages.get(); })
        .provideLazily<DialogPresenter>([this] { return m_hooks.dialogs.get(); });
    return context;
}

// Looks without making anything, unlike the getters; onChanged relies on this so that it does not
// make a service merely to update it.
bool RootProviders::exists(Node node) const
{
    switch (node) {
    case Node::station:
        return m_stations != nullptr;
    case Node::player:
        return m_player != nullptr;
    case Node::programs:
        return m_programs != nullptr;
    case Node::onair:
        return m_onair != nullptr;
    case Node::health:
        return m_health != nullptr;
    case Node::chat:
        return m_chat != nullptr;
    case Node::theme:
        return m_theme != nullptr;
    }
    return false;
}

// Called for its effect: the getter makes the service if it is missing, and the returned reference
// is dropped.
void RootProviders::read(Node node)
{
    switch (node) {
    case Node::station:
        stationManager();
        break;
    case Node::player:
        playerProvider();
        break;
    case Node::programs:
        programInfoDataManager();
        break;
    case Node::onair:
        onairProgramProvider();
        break;
    case Node::health:
        healtyCheckService();
        break;
    case Node::chat:
        chatInfoManager();
        break;
    case Node::theme:
        roziziTheme();
        break;
    }
}

void RootProviders::made(Node node, toolkit::ChangeNotifier *service)
{
    const auto follows = [node](const Rule &rule) {
        return std::find(rule.updatedFrom.begin(), rule.updatedFrom.end(), node) != rule.updatedFrom.end();
    };
    if (std::any_of(rules().begin(), rules().end(), follows)) {
        // Connected before the first rules run, so a notification sent during them already reaches
        // onChanged. Chat and theme feed no rule and get no connection.
        connect(service, &toolkit::ChangeNotifier::changed, this, [this, node] { onChanged(node); });
    }
    for (const Rule &rule : rules()) {
        if (rule.service != node)
            continue;
        // Sources are made first, even if nobody has asked for them: one that does not exist could
        // not notify, and the rule would miss its changes. The theme thus brings the station
        // manager with it.
        for (Node source : rule.updatedFrom)
            read(source);
        rule.update(*this);
    }
}

// A player notification matches four rules: the block flag, the moment heard, the chat's live flag
// and the live data connection. If an update notifies at once, its own pass runs nested inside
// this one, before the next rule here.
void RootProviders::onChanged(Node source)
{
    if (m_tearingDown)
        return;
    for (const Rule &rule : rules()) {
        // The existence check comes first because the rules dereference the service's member. A
        // service made later misses nothing, since made runs its rules with the state of that
        // time.
        if (exists(rule.service) && std::find(rule.updatedFrom.begin(), rule.updatedFrom.end(), source) != rule.updatedFrom.end())
            rule.update(*this);
    }
}

void RootProviders::installPlayerDialogs()
{
    // The hook is a factory, called again whenever new hooks are set; without one the player keeps
    // the presenter it has. m_player must exist, as it does at both callers.
    if (m_hooks.playerDialogs)
        m_player->setDialogPresenter(m_hooks.playerDialogs());
}

void RootProviders::installGotoScreens()
{
    if (!m_hooks.gotoScreens)
        return;
    std::unique_ptr<GotoScreens> screens = m_hooks.gotoScreens(*m_goto, appContext());
    // The manager is pointed at the new screens before the move below destroys the previous ones,
    // so it does not hold a dangling pointer in between.
    m_goto->setScreens(screens.get());
    m_gotoScreens = std::move(screens);
}

void RootProviders::startIsolate()
{
    IsolateManager::Actions actions;
    actions.updateLiveData = [this](int channel, int region) {
        ProgramInfoDataManager &programs = programInfoDataManager();
        toolkit::fireAndForget(programs.downloadProgNow(channel, region), kTag);
        toolkit::fireAndForget(programs.downloadLiveData(channel, region), kTag);
    };
    actions.alarmCallback = &AlarmManager::alarmCallbackMain;
    actions.stop = [this] { return playerProvider().checkStop(); };
    // The hook is looked up when the action runs, so one set after the isolate was started still
    // counts. The lambda is no coroutine itself and needs a task to return in either case.
    actions.showStopDialog = [this](QString message) {
        if (m_hooks.showStopDialog)
            return m_hooks.showStopDialog(std::move(message));
        Logger::warning(kTag, QStringLiteral("no stop dialog to show"));
        return notShown();
    };
    actions.destroy = [this] {
        if (m_hooks.quit)
            return m_hooks.quit();
        Logger::warning(kTag, QStringLiteral("no quit action"));
        return noQuitAction();
    };
    // The actions hold this, so they must not be called once this object is gone; owning the
    // isolate manager here ties the two lifetimes.
    m_isolate = std::make_unique<IsolateManager>(stationManager(), std::move(actions));
}
