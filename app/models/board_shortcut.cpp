/*
 * Builds the previous and next shortcuts around a list position, and turns a shortcut into its
 * route by kind and id.
 */
#include "app/models/board_shortcut.h"

QString BoardShortcutInfo::link() const
{
    switch (kind) {
    case DetailTextType::photo: return QStringLiteral("/programHomePhoto?boardID=%1").arg(id);
    case DetailTextType::todj: return QStringLiteral("/programHomeToDj?boardID=%1").arg(id);
    case DetailTextType::none: break;
    }
    return {};
}

BoardNeighbours boardNeighbours(const QList<BoardEntryRef> &entries, qsizetype at, DetailTextType kind,
                                BoardShortcutInfo::Callback callback)
{
    BoardNeighbours around;
    // Needed for -1 above all: the test for next would pass (-1 + 1 is 0) and offer the first
    // entry as a neighbour.
    if (at < 0 || at >= entries.size())
        return around;
    const auto shortcut = [&](const BoardEntryRef &entry) { return BoardShortcutInfo{entry.id, entry.title, kind, callback}; };
    if (at > 0)
        around.previous = shortcut(entries.at(at - 1));
    if (at + 1 < entries.size())
        around.next = shortcut(entries.at(at + 1));
    return around;
}
