/*
 * Runs the row callback over the indexes in slices, while start and cancel raise a generation
 * number that the loop and each queued call compare with their own copy.
 */
#include "app/widgets/kit/sliced_rows.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

SlicedRows::SlicedRows(QObject *parent)
    : QObject(parent)
{
}

void SlicedRows::start(int count, std::function<void(int)> addRow, std::function<void()> done, int firstSlice)
{
    ++m_generation;
    m_count = std::max(0, count);
    m_next = 0;
    m_addRow = std::move(addRow);
    m_done = std::move(done);
    buildSlice(std::max(0, firstSlice));
}

void SlicedRows::cancel()
{
    ++m_generation;
    m_count = 0;
    m_next = 0;
    m_addRow = {};
    m_done = {};
}

void SlicedRows::buildSlice(int rows)
{
    // Copied before the callbacks run, since one of them may call start or cancel and raise the
    // member.
    const quint64 generation = m_generation;
    const int end = std::min(m_count, m_next + rows);
    while (m_next < end) {
        m_addRow(m_next++);
        if (generation != m_generation)
            return; // a row's building started the list again
    }
    Q_EMIT sliceBuilt();
    if (generation != m_generation)
        return; // started again or cancelled when told
    if (isBuilding()) {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    buildSlice(kSlice);
            },
            Qt::QueuedConnection);
        return;
    }
    // Both callbacks leave the members before done runs, so a start made inside done keeps its
    // own.
    const std::function<void()> done = std::exchange(m_done, {});
    m_addRow = {};
    if (done)
        done();
}
