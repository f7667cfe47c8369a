/*
 * Keeps the counters that tell a finished load whether its answer still counts: loadStarted()
 * hands out a snapshot of them, and loadEnded() compares it with their values by then.
 */
#include "app/models/kept_list.h"

#include "app/utils/logger.h"

KeptListBase::KeptListBase(QAnyStringView tag, QString what, QObject *parent)
    : ChangeNotifier(parent)
    , m_tag(tag.toString())
    , m_what(std::move(what))
{
}

void KeptListBase::clear()
{
    // m_loads stays as it is, because the loads under way still end through loadEnded().
    ++m_load;
    ++m_clears;
    m_loaded = false;
    m_failed = false;
    dropItems();
}

KeptListBase::Run KeptListBase::loadStarted()
{
    ++m_loads;
    return Run{++m_load, m_clears, m_edits};
}

KeptListBase::Ended KeptListBase::loadEnded(Run run, bool answered)
{
    --m_loads;
    // Tested first: a clear raises m_load too, so it would otherwise pass for a later load.
    if (run.clears != m_clears)
        return Ended::cleared;
    if (run.load != m_load)
        return Ended::superseded;
    m_failed = !answered;
    return Ended::current;
}

bool KeptListBase::editMade()
{
    ++m_edits;
    return m_loads > 0;
}

void KeptListBase::logFailure(const QString &reason) const
{
    if (reason.isEmpty())
        Logger::warning(m_tag, m_what + QStringLiteral(" could not be fetched; the list held before is kept"));
    else
        Logger::warning(m_tag, m_what + QStringLiteral(" could not be fetched: ") + reason);
}

void KeptListBase::logHeld() const
{
    if (!m_heldNote.isEmpty())
        Logger::info(m_tag, m_heldNote);
}
