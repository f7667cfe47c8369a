/*
 * Measures time spans and reads the machine's load beside them. A BenchWindow takes the load and
 * starts its clock on construction; until end() fixes both, its readings are live. restFor()
 * stands apart and waits in slices of an event loop.
 */
#include "bench/bench_clock.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

MachineLoad MachineLoad::now()
{
    MachineLoad load;
    load.cores = QThread::idealThreadCount();
    double average = 0;
    // On failure oneMinute keeps its -1, which the texts print as "unknown".
    if (getloadavg(&average, 1) == 1)
        load.oneMinute = average;
    return load;
}

QString MachineLoad::text() const
{
    const QString average = oneMinute < 0 ? QStringLiteral("unknown") : QString::number(oneMinute, 'f', 2);
    return QStringLiteral("load %1 on %2 cores").arg(average).arg(cores);
}

BenchWindow::BenchWindow()
    : m_startLoad(MachineLoad::now())
{
    m_clock.start();
}

void BenchWindow::end()
{
    if (m_elapsedMs >= 0)
        return;
    m_elapsedMs = m_clock.elapsed();
    m_endLoad = MachineLoad::now();
}

qint64 BenchWindow::elapsedMs() const
{
    return m_elapsedMs >= 0 ? m_elapsedMs : m_clock.elapsed();
}

QString BenchWindow::text() const
{
    const MachineLoad endLoad = m_elapsedMs >= 0 ? m_endLoad : MachineLoad::now();
    const auto average = [](const MachineLoad &load) {
        return load.oneMinute < 0 ? QStringLiteral("unknown") : QString::number(load.oneMinute, 'f', 2);
    };
    return QStringLiteral("%1 s (load %2 at its start, %3 at its end, on %4 cores)")
        .arg(elapsedSeconds(), 0, 'f', 2)
        .arg(average(m_startLoad), average(endLoad))
        .arg(m_startLoad.cores);
}

qint64 restFor(qint64 ms, const std::function<bool()> &stop, int pollMs)
{
    QElapsedTimer clock;
    clock.start();
    // The rest is worked out anew from the clock after each slice, so late wake-ups don't add up.
    for (qint64 left = ms; left > 0 && !(stop && stop()); left = ms - clock.elapsed()) {
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // For 250 ms polled every 100, the slices are about 100, 100 and 50 ms. The floor of 1
        // keeps a zero pollMs from spinning.
        timer.start(int(std::min<qint64>(left, std::max(1, pollMs))));
        loop.exec();
    }
    return clock.elapsed();
}
