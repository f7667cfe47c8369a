#include "bench/bench_driver.h"

#include "testkit/wait.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <functional>

namespace {

// How often a wait for the application's widgets asks the driver: often enough to see a
// screen come, seldom enough that the asking costs the application next to nothing.
constexpr qint64 kPollMs = 25;

// Waits until pred holds, asking it at most every kPollMs (the first time at once).
bool pollUntil(const std::function<bool()> &pred, int timeoutMs)
{
    return waitGently(pred, timeoutMs, kPollMs);
}

} // namespace

bool waitGently(const std::function<bool()> &pred, int timeoutMs, int pollMs, QIODevice *wake)
{
    const int limitMs = testing_support::scaledWaitMs(timeoutMs);
    QElapsedTimer waited;
    waited.start();
    while (!pred()) {
        const qint64 left = limitMs - waited.elapsed();
        if (left <= 0)
            return false;
        // Asleep in an event loop until the next look or the device has something to read:
        // the loop handles the sockets and processes meanwhile without spinning.
        QEventLoop loop;
        QTimer::singleShot(int(std::min<qint64>(pollMs, left)), &loop, &QEventLoop::quit);
        if (wake)
            QObject::connect(wake, &QIODevice::readyRead, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

BenchDriver::BenchDriver(apprun::AppRun &run)
    : m_run(run)
{
}

bool BenchDriver::markGuideSeen(QString *error)
{
    const QString folder = QDir(m_run.home()).filePath(QStringLiteral(".local/share/VAV dod"));
    QDir().mkpath(folder);
    QFile preferences(QDir(folder).filePath(QStringLiteral("preferences.json")));
    if (!preferences.open(QIODevice::WriteOnly) || preferences.write(R"({"guide_shown": true})") < 0) {
        *error = QStringLiteral("cannot write the preferences in ") + folder;
        return false;
    }
    return true;
}

bool BenchDriver::fillPictureCache(int count, QString *error)
{
    // Where the application keeps its pictures, under the name it gives its cache
    // (RoziziImageView): one file per picture, named by the SHA-1 of its address, and the index.
    const QString key = QStringLiteral("pcxufdFwzlwEdp");
    const QString folder = QDir(m_run.home()).filePath(QStringLiteral(".cache/VAV dod/") + key);
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("cannot make the picture folder ") + folder;
        return false;
    }
    // Fresh for the week the application keeps them, each used a minute apart in the last day.
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QByteArray picture(4096, 'p');
    QJsonArray objects;
    for (int i = 0; i < count; ++i) {
        const QString url = QStringLiteral("https://pictures.invalid/kept/%1.png").arg(i);
        const QString file = QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
        QFile out(QDir(folder).filePath(file));
        if (!out.open(QIODevice::WriteOnly) || out.write(picture) != picture.size()) {
            *error = QStringLiteral("cannot write a picture in ") + folder;
            return false;
        }
        objects.append(QJsonObject{{QStringLiteral("url"), url},
                                   {QStringLiteral("file"), file},
                                   {QStringLiteral("validTill"), double(now + 6 * kDayMs)},
                                   {QStringLiteral("touched"), double(now - kDayMs + i * 60000LL % kDayMs)}});
    }
    QFile index(QDir(folder).filePath(key + QStringLiteral(".json")));
    if (!index.open(QIODevice::WriteOnly)
        || index.write(QJsonDocument(QJsonObject{{QStringLiteral("objects"), objects}}).toJson(QJsonDocument::Compact)) < 0) {
        *error = QStringLiteral("cannot write the picture index in ") + folder;
        return false;
    }
    return true;
}

bool BenchDriver::startApp(QString *error)
{
    const QString name = QStringLiteral("dod-bench-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!m_server.listen(name)) {
        *error = m_server.errorString();
        return false;
    }
    QProcessEnvironment driver;
    driver.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(DOD_E2E_PLUGIN_DIR));
    driver.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("dode2edriver:") + m_server.fullServerName());
    m_run.startApp(driver);
    waitGently(
        [&] {
            if (m_server.hasPendingConnections())
                m_app.reset(m_server.nextPendingConnection());
            return m_app || !m_run.app.isRunning();
        },
        60000, kPollMs);
    if (!m_app) {
        *error = QStringLiteral("the driver did not connect\n") + QString::fromUtf8(m_run.app.output());
        return false;
    }
    return true;
}

// The driver answers every command in order, so replies that come after their wait ended are
// skipped here: were one read as the next reply, every later reply would answer the command
// before it.
QString BenchDriver::ask(const QString &command)
{
    m_app->write(command.toUtf8() + '\n');
    m_app->flush();
    ++m_owed;
    QString reply = QStringLiteral("no reply");
    waitGently(
        [&] {
            while (m_app->canReadLine()) {
                const QString line = QString::fromUtf8(m_app->readLine()).trimmed();
                if (--m_owed == 0) {
                    reply = line;
                    return true;
                }
            }
            return !m_run.app.isRunning();
        },
        30000, kPollMs, m_app.get());
    return reply;
}

QString BenchDriver::click(const QString &name)
{
    QString reply;
    pollUntil(
        [&] {
            reply = ask(QStringLiteral("click ") + name);
            return reply == QLatin1String("ok") || reply == QLatin1String("missing") || !m_run.app.isRunning();
        },
        10000);
    return reply;
}

QString BenchDriver::type(const QString &name, const QString &text)
{
    QString reply;
    pollUntil(
        [&] {
            reply = ask(QStringLiteral("type %1 %2").arg(name, text));
            return reply == QLatin1String("ok") || reply == QLatin1String("missing") || !m_run.app.isRunning();
        },
        10000);
    return reply;
}

bool BenchDriver::becomesVisible(const QString &name, int timeoutMs)
{
    return pollUntil([&] { return ask(QStringLiteral("visible ") + name) == QLatin1String("yes"); }, timeoutMs);
}

bool BenchDriver::becomesHidden(const QString &name, int timeoutMs)
{
    return pollUntil([&] { return ask(QStringLiteral("visible ") + name) == QLatin1String("no"); }, timeoutMs);
}

QString BenchDriver::clickTabs(const QString &strip, double share)
{
    QString reply;
    pollUntil(
        [&] {
            const QStringList size = ask(QStringLiteral("size ") + strip).split(QLatin1Char(' '));
            if (size.size() != 2)
                return !m_run.app.isRunning();
            const int x = std::min(int(size.at(0).toInt() * share), size.at(0).toInt() - 5);
            reply = ask(QStringLiteral("clickat %1 %2 %3").arg(strip).arg(x).arg(size.at(1).toInt() / 2));
            return reply == QLatin1String("ok") || !m_run.app.isRunning();
        },
        10000);
    return reply;
}
