#pragma once

#include "toolkit/change_notifier.h"

#include <QAnyStringView>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// A list read from a server and kept while it is shown: the one "load, keep on failure" of
// the screens' lists and of the member's data. It owns the list, loads it, keeps what it
// held when a load fails, and tells changed() whenever the list it holds changes.
// - load() asks through the list's fetch. What arrives replaces the list. A fetch that throws
//   or answers nothing has failed: that is logged (unless the list went meanwhile) and the
//   list held before stays.
// - The newest load wins: a load started later, or a clear(), makes the answers of the loads
//   under way stale, whichever comes first; they are not kept.
// - Edits made here (a subscription, a like, a hidden listener) change the list and tell
//   changed(); they do not make it loaded: only an answer does.
class KeptListBase : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Whether an answer has been kept since the list was made or last cleared.
    bool isLoaded() const { return m_loaded; }
    // Whether a load runs.
    bool isLoading() const { return m_loads > 0; }
    // Drops the list and its loaded state, and makes the loads under way stale. Tells nothing:
    // the list is being given up (a sign-out, the next member's sign-in).
    void clear();

protected:
    // what names the list in the log line of a failed load ("the events"), logged under tag.
    KeptListBase(QAnyStringView tag, QString what, QObject *parent);

    // How a load ended: the newest one, behind a later load, or behind a clear().
    enum class Ended {
        current,
        superseded,
        cleared
    };
    struct Run
    {
        quint64 load = 0;
        quint64 clears = 0;
    };

    virtual void dropItems() = 0;
    Run loadStarted();
    Ended loadEnded(Run run);
    void markLoaded() { m_loaded = true; }
    void logFailure(const QString &reason) const;

private:
    QString m_tag;
    QString m_what;
    quint64 m_load = 0;
    quint64 m_clears = 0;
    int m_loads = 0;
    bool m_loaded = false;
};

template<typename T>
class KeptList : public KeptListBase
{
public:
    // Answers the list; throws, or answers nothing, when it could not be had.
    using Fetch = std::function<QCoro::Task<std::optional<QList<T>>>()>;

    // fetch answers a QCoro::Task of the list, or of an optional list (none: not had).
    template<typename F>
    KeptList(QAnyStringView tag, QString what, F fetch, QObject *parent = nullptr)
        : KeptListBase(tag, std::move(what), parent)
    {
        if constexpr (std::is_same_v<std::invoke_result_t<F &>, QCoro::Task<std::optional<QList<T>>>>)
            m_fetch = std::move(fetch);
        else
            m_fetch = [fetch = std::move(fetch)] { return answered(fetch()); };
    }

    const QList<T> &items() const { return m_items; }

    // Asks for the list: what the server answered, none when the fetch failed (the list held
    // before stays). The answer is kept and told unless a later load or a clear() came
    // meanwhile. After a clear() the list as it stands then is answered instead: nothing of a
    // list given up is handed out.
    QCoro::Task<std::optional<QList<T>>> load()
    {
        QPointer<KeptListBase> self(this);
        const Run run = loadStarted();
        // The list may go while the fetch runs: the fetch is the frame's own.
        const Fetch fetch = m_fetch;
        std::optional<QList<T>> answer;
        QString failure;
        try {
            auto fetching = fetch();
            answer = co_await std::move(fetching);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!self)
            co_return answer;
        const Ended ended = loadEnded(run);
        if (!answer) {
            logFailure(failure);
            co_return std::nullopt;
        }
        if (ended == Ended::cleared)
            co_return copyOfItems();
        if (ended == Ended::current) {
            m_items = *answer;
            markLoaded();
            notifyListeners();
        }
        co_return answer;
    }
    // Asks only when no answer was kept since the list was made or last cleared; the list held
    // otherwise.
    QCoro::Task<std::optional<QList<T>>> loadOnce()
    {
        if (isLoaded())
            co_return copyOfItems();
        auto loading = load();
        co_return co_await std::move(loading);
    }

    // Changes the list through change (given the list) and tells it; answers what change
    // answers.
    template<typename F>
    auto edit(F change)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F &, QList<T> &>>) {
            change(m_items);
            notifyListeners();
        } else {
            auto result = change(m_items);
            notifyListeners();
            return result;
        }
    }
    void prepend(const T &item)
    {
        m_items.prepend(item);
        notifyListeners();
    }
    // Takes out the first entry that matches, telling it; none when none matches.
    template<typename Match>
    std::optional<T> takeFirst(Match match)
    {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (match(m_items.at(i))) {
                T taken = m_items.takeAt(i);
                notifyListeners();
                return taken;
            }
        }
        return std::nullopt;
    }

protected:
    void dropItems() override { m_items.clear(); }

private:
    // A coroutine's co_return of a data member moves from it: the list is handed out as a copy.
    QList<T> copyOfItems() const { return m_items; }
    static QCoro::Task<std::optional<QList<T>>> answered(QCoro::Task<QList<T>> fetching)
    {
        co_return co_await std::move(fetching);
    }

    Fetch m_fetch;
    QList<T> m_items;
};
