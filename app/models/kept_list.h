#pragma once

#include "toolkit/change_notifier.h"

#include <QAnyStringView>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <algorithm>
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
//   changed(); they do not make it loaded: only an answer does. An edit made while a load
//   runs is made again over that load's answer when it is kept: the server may have read the
//   list before it took the write the edit follows, and the edit must not come undone. An
//   edit therefore says the state it makes (take out the entry with this id, put this entry
//   in unless it is there, set this field), never a step that twice would go too far, and
//   holds what it needs by value: it may run after its caller has returned.
class KeptListBase : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    // Whether an answer has been kept since the list was made or last cleared.
    bool isLoaded() const { return m_loaded; }
    // Whether a load runs.
    bool isLoading() const { return m_loads > 0; }
    // Whether the newest load to end found no list (it threw or answered nothing); the next
    // answer kept, or a clear(), ends it. The list held before stays meanwhile.
    bool hasFailed() const { return m_failed; }
    // Drops the list and its loaded state, and makes the loads under way stale. Tells nothing:
    // the list is being given up (a sign-out, the next member's sign-in).
    void clear();
    // A line logged (at info) each time loadOnce() answers the list held without asking.
    void setHeldNote(QString note) { m_heldNote = std::move(note); }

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
        // The edits made before the load started.
        quint64 edits = 0;
    };

    virtual void dropItems() = 0;
    Run loadStarted();
    Ended loadEnded(Run run, bool answered);
    void markLoaded() { m_loaded = true; }
    void logFailure(const QString &reason) const;
    void logHeld() const;
    // Counts an edit; whether a load runs that must make it again over its answer.
    bool editMade();
    quint64 editsMade() const { return m_edits; }

private:
    QString m_tag;
    QString m_what;
    QString m_heldNote;
    quint64 m_load = 0;
    quint64 m_clears = 0;
    quint64 m_edits = 0;
    int m_loads = 0;
    bool m_loaded = false;
    bool m_failed = false;
};

template<typename T>
class KeptList : public KeptListBase
{
public:
    // Answers the list; throws, or answers nothing, when it could not be had.
    using Fetch = std::function<QCoro::Task<std::optional<QList<T>>>()>;
    // An edit of the list, kept to be made again over the answer of a load under way.
    using Change = std::function<void(QList<T> &)>;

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

    // Asks for the list: none when the fetch failed (the list held before stays). The answer
    // is kept, with the edits made meanwhile made again over it, and told unless a later load
    // or a clear() came meanwhile; the caller gets the list as kept then, or else the
    // server's answer as it came. After a clear() the list as it stands then is answered
    // instead: nothing of a list given up is handed out.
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
        const Ended ended = loadEnded(run, answer.has_value());
        if (!answer) {
            logFailure(failure);
            forgetEdits();
            co_return std::nullopt;
        }
        if (ended == Ended::cleared)
            co_return copyOfItems();
        if (ended == Ended::superseded) {
            forgetEdits();
            co_return answer;
        }
        QList<T> kept = *answer;
        for (const auto &[made, change] : std::as_const(m_journal)) {
            if (made > run.edits)
                change(kept);
        }
        forgetEdits();
        m_items = kept;
        markLoaded();
        notifyListeners();
        co_return kept;
    }
    // Asks only when no answer was kept since the list was made or last cleared; the list held
    // otherwise.
    QCoro::Task<std::optional<QList<T>>> loadOnce()
    {
        if (isLoaded()) {
            logHeld();
            co_return copyOfItems();
        }
        auto loading = load();
        co_return co_await std::move(loading);
    }

    // Changes the list through change (given the list) and tells it; answers what change
    // answers. While a load runs the change is kept and made again over its answer (its result
    // then unused): see the class's note.
    template<typename F>
    auto edit(F change)
    {
        if (editMade())
            m_journal.append({editsMade(), [change](QList<T> &list) mutable { change(list); }});
        if constexpr (std::is_void_v<std::invoke_result_t<F &, QList<T> &>>) {
            change(m_items);
            notifyListeners();
        } else {
            auto result = change(m_items);
            notifyListeners();
            return result;
        }
    }
    // Puts item in front. Made again over a load's answer, it is put there only when no entry
    // that same matches is held (the server read it after the write).
    template<typename Same>
    void prepend(const T &item, Same same)
    {
        if (editMade()) {
            m_journal.append({editsMade(), [item, same](QList<T> &list) {
                                  if (std::none_of(list.cbegin(), list.cend(), same))
                                      list.prepend(item);
                              }});
        }
        m_items.prepend(item);
        notifyListeners();
    }
    // Takes out the first entry that matches, telling it; none when none matches. Made again
    // over a load's answer, it takes out the first entry that matches there.
    template<typename Match>
    std::optional<T> takeFirst(Match match)
    {
        if (editMade()) {
            m_journal.append({editsMade(), [match](QList<T> &list) {
                                  if (const auto it = std::find_if(list.begin(), list.end(), match); it != list.end())
                                      list.erase(it);
                              }});
        }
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
    void dropItems() override
    {
        m_items.clear();
        m_journal.clear();
    }

private:
    // A coroutine's co_return of a data member moves from it: the list is handed out as a copy.
    QList<T> copyOfItems() const { return m_items; }
    static QCoro::Task<std::optional<QList<T>>> answered(QCoro::Task<QList<T>> fetching)
    {
        co_return co_await std::move(fetching);
    }
    // The edits kept are needed only while a load runs.
    void forgetEdits()
    {
        if (!isLoading())
            m_journal.clear();
    }

    Fetch m_fetch;
    QList<T> m_items;
    // The edits made while a load ran, each after how many edits it came.
    QList<std::pair<quint64, Change>> m_journal;
};
