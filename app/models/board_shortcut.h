#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The kind of a board entry, and which route opens it: a photo at "/programHomePhoto", a
// "to DJ" text at "/programHomeToDj"; none opens nothing.
enum class DetailTextType {
    none,
    photo,
    todj
};

// One shortcut of a detail page's previous/next bar.
struct BoardShortcutInfo
{
    // Given what the page opened from the shortcut returned (true: its entry changed).
    using Callback = std::function<void(bool changed)>;

    qint64 id = 0;
    QString title;
    DetailTextType kind = DetailTextType::none;
    Callback callback;

    // "/programHomePhoto?boardID=<id>" or "/programHomeToDj?boardID=<id>"; empty for none.
    QString link() const;
};

// The entries around one entry of a list.
struct BoardNeighbours
{
    std::optional<BoardShortcutInfo> previous;
    std::optional<BoardShortcutInfo> next;
};

// An entry of a list, as a shortcut names it.
struct BoardEntryRef
{
    qint64 id = 0;
    QString title;
};

// The shortcuts of the entry at position at among entries (in list order): the one before
// and the one after, where they exist; none at all when at is outside the list.
BoardNeighbours boardNeighbours(const QList<BoardEntryRef> &entries, qsizetype at, DetailTextType kind,
                                BoardShortcutInfo::Callback callback = {});
