#pragma once

#include "app/controllers/load_state.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <exception>
#include <functional>

// Loads a list page by page. The one rule of every paged list:
// - an end-of-list trigger (loadMore) is ignored while any request of the list runs, and
//   after the last page;
// - a reload (a filter, a write, a delete, pull-to-refresh) asks for page 1 at once, also
//   while another page is under way; a generation counter drops every older answer;
// - the page number advances only when a page has arrived. A further page that fails keeps
//   the rows and the page number (failure() is `more`, the list shows a retry line) and is
//   asked for again at the next end-of-list trigger or retry; a reload that fails keeps the
//   rows (failure() is `reload`: the error, or the error state when there are none);
// - a reload of another list (another filter of the same board: a new key) drops the rows at
//   once, so the old list's rows never stand under the new one while page 1 loads or fails.
// A failure is no reply, an HTTP error or a body that cannot be read: the fetch throws. A
// readable reply without the list is an empty page (pagedList, app/apis/api_paged_list.h).
class PagedLoaderBase : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    enum class Failure {
        none,
        reload,
        more
    };

    explicit PagedLoaderBase(QObject *parent = nullptr);

    virtual int count() const = 0;
    // The last page that arrived (0: none yet).
    int page() const { return m_page; }
    bool isLoading() const { return m_loading; }
    bool atEnd() const { return m_atEnd; }
    Failure failure() const { return m_failure; }
    LoadState state() const;

    void reload();
    // Page 1 of the list named key: the same key as the last one reloads it (its rows stay),
    // another key starts that list empty.
    void reloadList(const QVariant &key);
    void loadMore();
    // Asks again for what failed: page 1 after a failed reload, the next page after a failed
    // further page. Nothing when nothing failed.
    void retry();

Q_SIGNALS:
    // A page arrived and its rows are in (page 1 replaced the rows).
    void pageArrived(int page);

protected:
    virtual QCoro::Task<void> request(int page, int generation) = 0;
    virtual void clearRows() = 0;
    bool isCurrent(int generation) const { return generation == m_generation; }
    void pageFailed(int page);
    void pageDone(int page, bool more);

private:
    void start(int page);

    int m_page = 0;
    int m_generation = 0;
    bool m_loading = false;
    bool m_atEnd = false;
    Failure m_failure = Failure::none;
    QVariant m_key;
};

template<typename Row>
class PagedLoader : public PagedLoaderBase
{
public:
    // Gives the rows of a page (counted from 1); throws when the page could not be had.
    using Fetch = std::function<QCoro::Task<QList<Row>>(int page)>;
    // Whether a page after this one may exist; by default: this page was not empty.
    using HasMore = std::function<bool(const QList<Row> &rows, int page)>;

    explicit PagedLoader(Fetch fetch, HasMore hasMore = {}, QObject *parent = nullptr)
        : PagedLoaderBase(parent)
        , m_fetch(std::move(fetch))
        , m_hasMore(std::move(hasMore))
    {
    }

    int count() const override { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

protected:
    QCoro::Task<void> request(int page, int generation) override
    {
        QPointer<PagedLoaderBase> self(this);
        Fetch fetch = m_fetch; // the loader may go while the page is under way
        QList<Row> rows;
        bool failed = false;
        try {
            auto fetching = fetch(page);
            rows = co_await std::move(fetching);
        } catch (const std::exception &) {
            failed = true;
        }
        if (!self || !isCurrent(generation))
            co_return;
        if (failed) {
            pageFailed(page);
            co_return;
        }
        const bool more = m_hasMore ? m_hasMore(rows, page) : !rows.isEmpty();
        if (page == 1)
            m_rows = rows;
        else
            m_rows.append(rows);
        pageDone(page, more);
    }
    void clearRows() override { m_rows.clear(); }

private:
    Fetch m_fetch;
    HasMore m_hasMore;
    QList<Row> m_rows;
};
