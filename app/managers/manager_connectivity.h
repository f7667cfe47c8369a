#pragma once

#include "platform/connectivity.h"
#include "platform/scheduler.h"
#include "toolkit/completer.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Whether the application may and can use the network: it follows the machine's connection
// kind, applies the listener's Wi-Fi-only restriction, stops playback through the installed
// stop action when communication is not allowed or the connection is lost, and checks that
// the internet is really reachable by probing the configured addresses.
class ConnectivityManager : public QObject
{
    Q_OBJECT
public:
    using StopperCallback = std::function<QCoro::Task<void>()>;
    // Shows the stop dialog (one button, exclamation icon) with the message and calls
    // onClosed when its button is pressed.
    using StopperDialogPresenter = std::function<void(const QString &message, std::function<void()> onClosed)>;

    static constexpr qint64 kStopperDialogGuardMs = 2000;
    static constexpr qint64 kProbeTimeoutMs = 3000;
    static const QString kDefaultStopperMessage;
    static const QString kDisconnectedStopperMessage;

    explicit ConnectivityManager(platform::IConnectivity &source, QObject *parent = nullptr);

    // Completed by initialize(); the player waits for it before it opens a source.
    toolkit::Completer<void> &initCompleter() { return m_initCompleter; }

    // Loads the restriction, starts following the connection and completes initCompleter.
    // Answers whether there is a connection at all.
    QCoro::Task<bool> initialize();
    // Reloads the preferences from their file and reads the restriction from them.
    QCoro::Task<void> fetchUserPreferences();
    // Reads the current kind and follows its changes from then on.
    QCoro::Task<void> sentryConnectivityStatus();

    // False only while the Wi-Fi-only restriction is on and the machine is on mobile data;
    // then it also asks for the stop dialog.
    bool communicationAllowed();
    // Shows the stop dialog unless one was asked for less than two seconds ago and is
    // still up.
    void showStopperDialog(std::optional<QString> message = std::nullopt);

    // "SUC" when one of the probe addresses answers at all; otherwise the digit of the
    // connection kind followed by the code of the last probe's failure (0 time-out or
    // other, 2 TLS handshake, 3 socket error).
    QCoro::Task<QString> isConnectionSuccess();

    platform::ConnectivityKind connectivityResult() const { return m_connectivityResult; }
    bool isDataNetworkRestricted() const { return m_isDataNetworkRestricted; }
    bool isStopperDialogShowing() const { return m_isStopperDialogShowing; }

    // The stop action (the player's stop check), installed by the main and safe-mode screens.
    void setStopperCallback(StopperCallback callback) { m_stopperCallback = std::move(callback); }
    bool hasStopperCallback() const { return static_cast<bool>(m_stopperCallback); }
    // Installed by the application once its dialogs exist; until then the dialog is only
    // logged.
    void setStopperDialogPresenter(StopperDialogPresenter presenter) { m_presenter = std::move(presenter); }

    // The digit of a connection kind in the failure code.
    static QChar kindDigit(platform::ConnectivityKind kind);

Q_SIGNALS:
    // The machine's connection kind changed; sent after the stop action ran, when it did.
    void connectivityChanged(platform::ConnectivityKind kind);

private:
    QCoro::Task<void> onConnectivityChanged(platform::ConnectivityKind kind);
    static QCoro::Task<int> probe(QUrl address);

    platform::IConnectivity &m_source;
    platform::ConnectivityKind m_connectivityResult = platform::ConnectivityKind::none;
    bool m_isDataNetworkRestricted = false;
    bool m_watching = false;
    StopperCallback m_stopperCallback;
    StopperDialogPresenter m_presenter;
    bool m_isStopperDialogShowing = false;
    platform::ScheduledTimer m_stopperDialogGuard;
    toolkit::Completer<void> m_initCompleter;
};
