#pragma once

#include "toolkit/app_context.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AppSettingManager;
class CacheDataApiManager;
class ChatInfoManager;
class ConnectivityManager;
class DesktopFileManager;
class GotoManager;
class GotoScreens;
class HealtyCheckService;
class IsolateManager;
class MediaStore;
class MyDataManager;
class OnairProgramProvider;
class DialogPresenter;
class PlayerDialogPresenter;
class PlayerProvider;
class PodcastManager;
class ProgramInfoDataManager;
class RoziziTheme;
class ScreenPages;
class SignInService;
class SocketManager;
class StationManager;

// The change-notifying services of the whole run, one object per type, each made the first
// time it is read (so a service that reads a start-up switch when it is made, like the chat,
// reads it only once the start-up has set it), and the rules by which they follow each
// other: a service's rule runs once when the service is made, then after every notification
// of each service it follows. The root of the window owns it; screens get the services
// through appContext().
class RootProviders : public QObject
{
    Q_OBJECT
public:
    // What the screen layer lends the services. Each hook is used when its service is made
    // (or at once, for a service made before the hooks were installed); an empty hook leaves
    // the service's own default.
    struct ScreenHooks
    {
        // The player's dialogs.
        std::function<std::shared_ptr<PlayerDialogPresenter>()> playerDialogs;
        // The screens in-app links open; kept as long as the services.
        std::function<std::unique_ptr<GotoScreens>(GotoManager &, toolkit::AppContext)> gotoScreens;
        // The sleep timer's stop dialog on the root navigator; answers whether it was shown.
        std::function<QCoro::Task<bool>(QString message)> showStopDialog;
        // Quits the application.
        std::function<QCoro::Task<void>()> quit;
        // The screens widgets and controllers open, provided in appContext().
        std::shared_ptr<ScreenPages> screenPages;
        // The messages and questions controllers show, provided in appContext().
        std::shared_ptr<DialogPresenter> dialogs;
    };

    // Services lent to the root (a test's, on its fakes) in place of the ones it makes
    // itself; each must outlive the root. nullptr: the root makes and owns its own.
    struct Lent
    {
        ConnectivityManager *connectivity = nullptr; // the player's
        AppSettingManager *appSettings = nullptr;
        DesktopFileManager *files = nullptr;
    };

    explicit RootProviders(QObject *parent = nullptr);
    explicit RootProviders(Lent lent, QObject *parent = nullptr);
    ~RootProviders() override;

    void setScreenHooks(ScreenHooks hooks);

    // The services, from the outside in.
    GotoManager &gotoManager();
    AppSettingManager &appSettingManager();
    // The run's network watch (the one the player is made with).
    ConnectivityManager &connectivityManager();
    MyDataManager &myDataManager();
    StationManager &stationManager();
    PlayerProvider &playerProvider();
    SocketManager &socketManager();
    CacheDataApiManager &cacheDataApiManager();
    HealtyCheckService &healtyCheckService();
    // Making it starts the main port.
    ProgramInfoDataManager &programInfoDataManager();
    OnairProgramProvider &onairProgramProvider();
    ChatInfoManager &chatInfoManager();
    RoziziTheme &roziziTheme();
    // The podcast pages and likes, the recording folders, the storage check.
    PodcastManager &podcastManager();
    DesktopFileManager &desktopFileManager();
    MediaStore &mediaStore();
    // The screens' sign-in service over the run's account.
    SignInService &signInService();

    // The main port, once the programme data service has been made; else nullptr.
    IsolateManager *isolateManager() const { return m_isolate.get(); }
    // The player if it has been made, without making it (the window's closing asks).
    PlayerProvider *existingPlayerProvider() const { return m_player.get(); }

    // Every service above, each made when a screen first asks for it, and the screen hooks'
    // pages (when installed).
    toolkit::AppContext appContext();

private:
    // The services other services follow, and the ones that follow.
    enum class Node {
        station,
        player,
        programs,
        onair,
        health,
        chat,
        theme
    };
    // One line of the wiring table: the service told, the services it follows, what it is told.
    struct Rule
    {
        Node service;
        std::vector<Node> updatedFrom;
        void (*update)(RootProviders &root);
    };
    static const std::vector<Rule> &rules();

    bool exists(Node node) const;
    // Reads the service of the node (making it when it does not exist yet).
    void read(Node node);
    // A new service: follows its sources from now on and runs its own rules once.
    void made(Node node, toolkit::ChangeNotifier *service);
    void onChanged(Node source);
    void installPlayerDialogs();
    void installGotoScreens();
    void startIsolate();

    Lent m_lent;
    ScreenHooks m_hooks;
    bool m_tearingDown = false;

    // Declared in the order of making, so a service outlives every service made from it.
    std::unique_ptr<AppSettingManager> m_appSettings;
    std::unique_ptr<ConnectivityManager> m_connectivity;
    std::unique_ptr<DesktopFileManager> m_files;
    std::unique_ptr<MediaStore> m_mediaStore;
    std::unique_ptr<MyDataManager> m_myData;
    std::unique_ptr<PodcastManager> m_podcasts;
    std::unique_ptr<GotoManager> m_goto;
    std::unique_ptr<GotoScreens> m_gotoScreens;
    std::unique_ptr<StationManager> m_stations;
    std::unique_ptr<PlayerProvider> m_player;
    std::unique_ptr<SocketManager> m_sockets;
    std::unique_ptr<CacheDataApiManager> m_polls;
    std::unique_ptr<HealtyCheckService> m_health;
    std::unique_ptr<ProgramInfoDataManager> m_programs;
    std::unique_ptr<IsolateManager> m_isolate;
    std::unique_ptr<OnairProgramProvider> m_onair;
    std::unique_ptr<ChatInfoManager> m_chat;
    std::unique_ptr<RoziziTheme> m_theme;
    std::unique_ptr<SignInService> m_signIn;
};
