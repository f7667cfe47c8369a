#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

// The machine's load: its one-minute load average and its cores, printed beside every figure,
// since a busy machine changes what a benchmark measures (and used to change how long it
// measured).
struct MachineLoad
{
    double oneMinute = -1; // -1: unknown
    int cores = 0;

    static MachineLoad now();
    // "load 3.41 on 8 cores"
    QString text() const;
};

// A measuring window on the monotonic clock: a figure per second is divided by the time that
// passed, however late the wait for the window's end came back, and the load is read at both
// ends.
class BenchWindow
{
public:
    // Starts the window now.
    BenchWindow();

    // Ends the window (later calls keep the first end).
    void end();
    qint64 elapsedMs() const;
    double elapsedSeconds() const { return elapsedMs() / 1000.0; }
    // "12.03 s (load 3.41 at its start, 4.02 at its end, on 8 cores)"
    QString text() const;

private:
    QElapsedTimer m_clock;
    qint64 m_elapsedMs = -1; // -1 while it runs
    MachineLoad m_startLoad;
    MachineLoad m_endLoad;
};

// Lets the event loop run, asleep between its events, until ms have passed on the monotonic
// clock (never a limit stretched by the load) or stop holds (looked at every pollMs). Answers
// the time that passed.
qint64 restFor(qint64 ms, const std::function<bool()> &stop = {}, int pollMs = 100);
