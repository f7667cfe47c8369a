/*
 * Holds the latest connection kind beside the stored mobile-data restriction, and runs the
 * installed stop action and the dialog when the two no longer permit traffic or the connection
 * goes away. initialize() loads the restriction before the first connectivity check, because that
 * check already judges the kind against it. The first check and the later changes both go through
 * communicationAllowed(), which may itself raise the dialog. The reachability probe stands apart:
 * it asks the source afresh and leaves the stored kind as it was. Coroutines that touch members
 * after a suspension hold a QPointer to the manager and end early once it is gone.
 */
#include "app/managers/manager_connectivity.h"

#include "app/managers/setting_register.h"
#include "app/utils/logger.h"
#include "platform/app_config.h"
#include "platform/network_access.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

constexpr auto kTag = "ConnectivityManager";

// The failure code of a probe that ended without a response.
int probeFailureCode(QNetworkReply::NetworkError error)
{
    // Code 1 is not given here, since probe() keeps it for a reply that carried an HTTP status. An
    // error outside these cases shares 0 with the time-out. HostNotFoundError gives 3, so on Wi-Fi
    // isConnectionSuccess() ends with "13".
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return 2;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::UnknownNetworkError: // unreachable network or host
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return 3;
    default:
        return 0;
    }
}

} // namespace

const QString ConnectivityManager::kDefaultStopperMessage =
    QStringLiteral("'Wifi만 사용 설정'으로\n정지되었습니다.\n[전체]-환경설정 화면에서\nWifi만 사용 설정을 해제하거나\nWifi를 연결해주세요.");
const QString ConnectivityManager::kDisconnectedStopperMessage =
    QStringLiteral("인터넷 연결이 해제되어\n정지되었습니다.\n기기의 인터넷 연결 상태를\n확인해주세요.");

ConnectivityManager::ConnectivityManager(platform::IConnectivity &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
{
}

QCoro::Task<bool> ConnectivityManager::initialize()
{
    Logger::debug(kTag, QStringLiteral("Connectivity Manager initialize"));
    QPointer<ConnectivityManager> self(this);
    co_await fetchUserPreferences();
    if (!self)
        co_return false;
    co_await sentryConnectivityStatus();
    if (!self)
        co_return false;
    // Comes after both waits, so whoever waits on the completer finds the restriction and the
    // first connection kind already set, and a stop action that was due already finished.
    m_initCompleter.complete();
    // Tells of a connection, not of permission: restricted mobile data still answers true.
    co_return m_connectivityResult != platform::ConnectivityKind::none;
}

QCoro::Task<void> ConnectivityManager::fetchUserPreferences()
{
    platform::preferences().reload();
    m_isDataNetworkRestricted = SettingRegister::dataNetworkRestricted.value();
    co_return;
}

QCoro::Task<void> ConnectivityManager::sentryConnectivityStatus()
{
    QPointer<ConnectivityManager> self(this);
    const platform::ConnectivityKind kind = co_await m_source.checkConnectivity();
    if (!self)
        co_return;
    m_connectivityResult = kind;
    // Without a connection communicationAllowed() answers true, so starting offline runs no stop
    // action here.
    if (!communicationAllowed() && m_stopperCallback) {
        // The copy keeps the function object alive in this coroutine while its task runs, even if
        // setStopperCallback() replaces the member meanwhile.
        StopperCallback stop = m_stopperCallback;
        co_await stop();
        if (!self)
            co_return;
    }
    // A second call refreshes the kind but must not connect again, or one change would be handled
    // twice.
    if (!m_watching) {
        m_watching = true;
        connect(&m_source, &platform::IConnectivity::connectivityChanged, this, [this](platform::ConnectivityKind changed) {
            // The slot does not wait for the task, so another change can arrive while an earlier
            // one is still in its stop action.
            toolkit::fireAndForget(onConnectivityChanged(changed), QString::fromLatin1(kTag));
        });
    }
}

bool ConnectivityManager::communicationAllowed()
{
    Logger::debug(kTag, QStringLiteral("f: communicationAllowed restrict? ") + boolText(m_isDataNetworkRestricted)
                            + QStringLiteral(" / connectivity now : ") + platform::connectivityKindName(m_connectivityResult));
    if (!m_isDataNetworkRestricted)
        return true;
    // Mobile is the one kind refused. With the restriction on, none is still allowed here;
    // onConnectivityChanged() deals with a lost connection separately.
    const bool allowed = m_connectivityResult != platform::ConnectivityKind::mobile;
    if (!allowed)
        showStopperDialog(kDefaultStopperMessage);
    return allowed;
}

void ConnectivityManager::showStopperDialog(std::optional<QString> message)
{
    // A request made while the guard is up is dropped, even when its message differs from the one
    // on show.
    if (m_isStopperDialogShowing)
        return;
    // Set before the presenter runs, so a request made from inside the presenter is dropped too.
    m_isStopperDialogShowing = true;
    Logger::debug(kTag, QStringLiteral("f: stopperDialog"));
    // The guard ends after two seconds whatever happens to the dialog; a new dialog gets a
    // new guard.
    m_stopperDialogGuard = platform::scheduler().singleShot(
        kStopperDialogGuardMs, [this] { m_isStopperDialogShowing = false; }, this);
    const QString text = message.value_or(kDefaultStopperMessage);
    // With no presenter there is no button to clear the flag, so it stays set until the guard's
    // timer fires.
    if (!m_presenter) {
        Logger::debug(kTag, QStringLiteral("stopper dialog (no presenter installed): ") + text);
        return;
    }
    // The button may be pressed after the manager is gone, hence the weak pointer. Pressing it
    // early lets the next dialog appear before the two seconds are over.
    QPointer<ConnectivityManager> self(this);
    m_presenter(text, [self] {
        if (self)
            self->m_isStopperDialogShowing = false;
    });
}

QCoro::Task<void> ConnectivityManager::onConnectivityChanged(platform::ConnectivityKind kind)
{
    Logger::warning(kTag, QStringLiteral("Connectivity Sentry observed connectivity changed.. ") + platform::connectivityKindName(kind)
                              + QStringLiteral(" / restricted? ") + boolText(m_isDataNetworkRestricted));
    // The old kind has to be saved before the member is overwritten, and the member overwritten
    // before communicationAllowed(), which judges the member and not the argument.
    const platform::ConnectivityKind previous = m_connectivityResult;
    m_connectivityResult = kind;

    QPointer<ConnectivityManager> self(this);
    // Going from Wi-Fi to mobile under the restriction takes this branch: the dialog is asked for
    // first, then the stop action runs, then the signal is sent.
    if (!communicationAllowed() && m_stopperCallback) {
        Logger::debug(kTag, QStringLiteral("calling stopperCallback!"));
        StopperCallback stop = m_stopperCallback;
        co_await stop();
        if (!self)
            co_return;
    }
    // Excludes the branch above, which needs mobile, so one change runs the stop action at most
    // once. A repeated none is not a new loss, and without a stop action no dialog is shown
    // either.
    if (kind == platform::ConnectivityKind::none && previous != platform::ConnectivityKind::none && m_stopperCallback) {
        Logger::critical(kTag, QStringLiteral("connection lost: ") + platform::connectivityKindName(previous) + QStringLiteral(" -> ")
                                   + platform::connectivityKindName(kind));
        StopperCallback stop = m_stopperCallback;
        co_await stop();
        if (!self)
            co_return;
        showStopperDialog(kDisconnectedStopperMessage);
    }
    if (kind != platform::ConnectivityKind::none)
        Logger::debug(kTag, QStringLiteral("Connectivity dicision timer cancel"));
    Q_EMIT connectivityChanged(kind);
}

QChar ConnectivityManager::kindDigit(platform::ConnectivityKind kind)
{
    // The digits are written out instead of taken from the enum's values, so reordering the enum
    // leaves the reported codes unchanged. A kind not listed gives 9.
    switch (kind) {
    case platform::ConnectivityKind::none: return QLatin1Char('0');
    case platform::ConnectivityKind::wifi: return QLatin1Char('1');
    case platform::ConnectivityKind::mobile: return QLatin1Char('2');
    case platform::ConnectivityKind::bluetooth: return QLatin1Char('3');
    case platform::ConnectivityKind::ethernet: return QLatin1Char('4');
    default: return QLatin1Char('9');
    }
}

QCoro::Task<QString> ConnectivityManager::isConnectionSuccess()
{
    // Stays 9 when no address is configured and so no probe ran; on Wi-Fi the result is then "19".
    int code = 9;
    const platform::ConnectivityKind kind = co_await m_source.checkConnectivity();
    const QStringList addresses = platform::config().probeAddresses;
    // Addresses are tried one after another until one answers, so three silent ones take about 3 ×
    // 3000 ms. A later failure replaces the earlier code.
    for (const QString &address : addresses) {
        code = co_await probe(QUrl(address));
        if (code == 1)
            break;
    }
    const bool success = code == 1;
    Logger::debug(kTag, (success ? QStringLiteral("Internet Connection SUCCESS") : QStringLiteral("Internet Connection FAILED"))
                            + QStringLiteral(", ") + platform::connectivityKindName(kind));
    co_return success ? QStringLiteral("SUC") : kindDigit(kind) + QString::number(code);
}

QCoro::Task<int> ConnectivityManager::probe(QUrl address)
{
    QNetworkRequest request(address);
    // The first response counts, whatever it says; a redirect is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The reply can be destroyed during the wait, so it is held weakly and tested again
    // afterwards.
    QPointer<QNetworkReply> reply = platform::networkAccessManager().get(request);

    toolkit::Completer<bool> race; // true: the reply finished; false: the time-out came first
    // A reply destroyed early sends no finished signal; the time-out then ends the wait.
    QObject::connect(reply, &QNetworkReply::finished, reply, [race]() mutable { race.complete(true); });
    auto timeout = platform::scheduler().singleShot(kProbeTimeoutMs, [race]() mutable { race.complete(false); });
    const bool finished = co_await race;
    timeout.cancel();

    int code = 0;
    QString failure;
    // Tested first because the branches below use the reply.
    if (!reply) {
        failure = QStringLiteral("the request was dropped");
    } else if (!finished) {
        failure = QStringLiteral("no response within %1 ms").arg(kProbeTimeoutMs);
        // abort() emits finished once more, but the outcome has already been read from the race,
        // so the code stays 0.
        reply->abort();
    } else if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // A status is enough: a 404 or a 302 counts as reachable. It is tested before error(),
        // because Qt reports a 404 as an error as well.
        code = 1;
    } else {
        code = probeFailureCode(reply->error());
        failure = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()))
                  + QStringLiteral(": ") + reply->errorString();
    }
    // This coroutine may have been resumed from within the reply's own finished signal, so the
    // reply must not be deleted on the spot.
    if (reply)
        reply->deleteLater();
    if (code != 1)
        Logger::debug(kTag, QStringLiteral("http check fail: ") + address.toString() + QStringLiteral(", ") + failure);
    co_return code;
}
