#pragma once

#include <QObject>

#include <functional>

// Builds a long list's rows a slice at a time, so that no turn of the event loop holds the
// window for long: the first slice at once (what the list shows first), then one slice a turn,
// each handed over as a queued call so that input, timers and painting go on between them.
// The slices are counted in rows, not in time, so what is built after a given number of turns
// does not depend on the machine's speed.
class SlicedRows final : public QObject
{
    Q_OBJECT
public:
    // A window's height of the lists' rows, then a few at a time.
    static constexpr int kFirstSlice = 8;
    static constexpr int kSlice = 4;

    explicit SlicedRows(QObject *parent = nullptr);

    // Calls addRow(i) for every i from 0 to count - 1 in order: the first slice now, the rest
    // on later turns, then done (when given) once the last row is built. A new start or cancel
    // drops the rows not yet built, and so does the end of this object. A list not in view yet
    // gives a first slice of 0: all of it comes on later turns.
    void start(int count, std::function<void(int)> addRow, std::function<void()> done = {}, int firstSlice = kFirstSlice);
    void cancel();
    bool isBuilding() const { return m_next < m_count; }

Q_SIGNALS:
    // A slice's rows have been built (the first one's too), before the next slice is asked
    // for: a list that laid its rows out once per slice rather than once per row does it here.
    void sliceBuilt();

private:
    void buildSlice(int rows);

    int m_count = 0;
    int m_next = 0;
    // Tells a queued slice of an earlier start from one of the current start.
    quint64 m_generation = 0;
    std::function<void(int)> m_addRow;
    std::function<void()> m_done;
};
