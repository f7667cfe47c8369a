/*
 * Keeps the state of a paged list while a subclass fetches the rows. Reloads and further pages
 * both go through start, which hands the request the current generation; an answer still current
 * ends in pageDone or pageFailed.
 */
#include "app/controllers/paged_loader.h"

#include "toolkit/fire_and_forget.h"

PagedLoaderBase::PagedLoaderBase(QObject *parent)
    : ChangeNotifier(parent)
{
}

LoadState PagedLoaderBase::state() const
{
    // Rows win over a failure, so a failed reload gives the error state only when the list is
    // empty.
    if (count() > 0)
        return LoadState::ready;
    if (m_failure == Failure::reload)
        return LoadState::error;
    if (m_loading || m_page == 0)
        return LoadState::loading;
    return LoadState::empty;
}

void PagedLoaderBase::reload()
{
    ++m_generation;
    start(1);
}

void PagedLoaderBase::reloadList(const QVariant &key)
{
    if (key != m_key) {
        m_key = key;
        clearRows();
        m_page = 0;
        m_atEnd = false;
    }
    reload();
}

void PagedLoaderBase::loadMore()
{
    if (m_loading || m_atEnd)
        return;
    // After a failed reload m_page may still be 3; page 4 would then be appended to rows due for
    // replacement.
    if (m_page == 0 || m_failure == Failure::reload) {
        // No first page yet: the list's start, not a further page.
        reload();
        return;
    }
    start(m_page + 1);
}

void PagedLoaderBase::retry()
{
    switch (m_failure) {
    case Failure::none: return;
    case Failure::reload: reload(); return;
    case Failure::more: loadMore(); return;
    }
}

void PagedLoaderBase::start(int page)
{
    m_loading = true;
    m_failure = Failure::none;
    const int generation = m_generation;
    notifyListeners();
    // The answer comes back through pageDone or pageFailed, or is dropped as stale.
    toolkit::fireAndForget(request(page, generation), QStringLiteral("PagedLoader"));
}

void PagedLoaderBase::pageFailed(int page)
{
    m_loading = false;
    m_failure = page == 1 ? Failure::reload : Failure::more;
    notifyListeners();
}

void PagedLoaderBase::pageDone(int page, bool more)
{
    m_loading = false;
    m_page = page;
    m_atEnd = !more;
    m_failure = Failure::none;
    // The fields are settled before the signal, so a handler that calls loadMore asks for the page
    // after this one.
    Q_EMIT pageArrived(page);
    notifyListeners();
}
