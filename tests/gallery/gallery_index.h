#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace gallery {

// One picture of a part: its file name in the part's folder, one line saying what state it
// shows, and whether it is a fixture (a single part drawn on its own, not the listener's
// window).
struct IndexPicture
{
    QString file;
    QString caption;
    bool fixture = false;
};

// One part of the gallery as its last run left it: its pictures, in the order they were
// taken, the commit it was drawn from and when, and what its checks found (nothing when the
// part passed).
struct IndexPart
{
    QString name;
    QString commit;
    QString time;
    QList<IndexPicture> pictures;
    QStringList failures;
};

// The page a reviewer opens: every part (its variants, named <part>@<variant>, together)
// with each variant's commit and time, its pictures grouped by screen (the part of the name
// before the first '-'), each with its name and the line saying what it shows over its
// variants side by side (by relative path <part>[@<variant>]/<file>, a picture at ratio 2
// shown at the window's size); a fixture is marked as one. A part one of whose variants
// failed its checks is marked so, in the list of parts and over its pictures, with what the
// checks found in which variant. Plain HTML.
QString indexPage(const QList<IndexPart> &parts);

// Writes the part's record beside its pictures in dir; false when it could not be written.
bool writePartRecord(const QString &dir, const IndexPart &part);
// The record a run left in dir, if any.
std::optional<IndexPart> readPartRecord(const QString &dir, const QString &name);

// Puts a part's finished folder (staging, beside outDir/<part>) in place of the part's
// pictures of an earlier run, then writes outDir/index.html over every part in place, in the
// order given (each part's variants as parts of their own). Parts running in parallel take turns. False when either step failed.
bool putInPlace(const QString &outDir, const QString &staging, const QString &part, const QStringList &partOrder);

} // namespace gallery
