#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

// The application's key-value preferences, kept as one JSON object in one file.
//
// Reads are typed: a key that is absent, or holds a value of another type, reads as
// nothing (the caller's default applies), and the mismatch is logged and told (see
// setUnreadableValueHandler), once per key. Every change is
// written atomically (a temporary file renamed over the old one), so a crash leaves either
// the old or the new file, never a broken one. The writes run in order on a disk thread
// shared by every store, so that a slow disk never holds the caller; changes made while one
// is being written go to disk together in the next. Reading a file (at the start, at a
// reload) first waits for the writes still going, and so does quitting the application: no
// change is lost to a quick exit. The file is readable and
// writable by the user only. A file that cannot be read, is not a JSON object or is larger
// than kMaxFileBytes is moved aside (".corrupt-<time>" appended) with a warning, and the
// store keeps what can still be read of it (see recoverableValues): the sign-in and the
// settings survive one runaway list or a file broken partway; what it could not keep goes to
// the handler set with setRecoveryHandler, so the listener hears it once. A file that cannot be moved
// aside and a file that cannot be written (a folder without write access) are each logged
// once, not at every read or write; the first failed write also runs the handler set with
// setWriteFailureHandler, so the listener hears once that changed settings are not kept.
class Preferences
{
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    // How much of a file over kMaxFileBytes is read to recover its values; the rest is lost.
    static constexpr qint64 kMaxRecoveredFileBytes = 8 * kMaxFileBytes;
    // In a recovered file, a value longer than this in the file (a runaway text or list)
    // is dropped, and a list keeps only its leading items that fit in it, each item at most
    // kMaxRecoveredItemBytes: lists are kept newest first.
    static constexpr qint64 kMaxRecoveredValueBytes = 256 * 1024;
    static constexpr qint64 kMaxRecoveredItemBytes = 64 * 1024;

    explicit Preferences(QString filePath);
    ~Preferences(); // waits for the store's writes
    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    // "preferences.json" in the application's data folder.
    static QString defaultFilePath();

    const QString &filePath() const { return m_path; }

    // Reads the file again, dropping what is held in memory.
    void reload();
    // Waits until every change so far is in the file, or has failed (said as any failure is).
    void flush();

    bool containsKey(const QString &key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }

    std::optional<bool> getBool(const QString &key) const;
    // A number without a fractional part.
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    // A list of texts only.
    std::optional<QStringList> getStringList(const QString &key) const;

    // Each setter changes the value in memory and has the file written; it answers false once
    // writing the file is known to fail. A failed write keeps the value in memory.
    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, qint64 value);
    bool setDouble(const QString &key, double value);
    bool setString(const QString &key, const QString &value);
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key);
    bool clear();

    // What a file that had to be recovered held and the store could not keep.
    struct Recovery
    {
        // Names the file held that the store does not keep as they were: values that did not
        // read whole, values dropped or lists cut as too long.
        QStringList lost;
        // Stretches of the file no member could be read from, each between the names of the
        // members read before and after it ("" at the file's start or end). The store writes
        // its names sorted: a name between those two may have stood in the stretch.
        QList<std::pair<QString, QString>> unread;
        // Whether the members read stood sorted by name, as the store writes them; otherwise a
        // stretch may have held any name.
        bool sorted = true;
        QStringList kept;

        // Whether the file may have held key and the store does not keep it as it was.
        bool mayHaveLost(const QString &key) const;
    };
    // Runs once in the store's life, on the application's thread: after the first load that
    // had to recover a broken file, or at once when one has already.
    void setRecoveryHandler(std::function<void(const Recovery &)> handler);

    // Runs on the application's thread once for each key in the store's life that a read
    // found holding a value of another type than it asked for (text for a number, a fraction
    // for a whole number, a list of anything but texts), whose default the reader then took;
    // at once for each key found so before the handler was set.
    void setUnreadableValueHandler(std::function<void(const QString &key)> handler);

    // Runs once in the store's life, on the application's thread: after the first write that
    // fails, or at once when one has failed already.
    void setWriteFailureHandler(std::function<void()> handler);
    bool hasFailedToWrite() const { return m_writeFailed; }

    // The length of a value as the file holds it (escapes counted, indentation not): what the
    // callers' bounds on their lists are measured in.
    static qint64 writtenBytes(const QJsonValue &value);

    // The values that can be read from a preferences file's content that is too large or not
    // a valid JSON object: the whole object when it parses; otherwise, in any layout, each
    // top-level member that parses on its own and is followed by a comma or the closing
    // brace, so that a member cut off by the file's end is not taken for a shorter value;
    // past a stretch that cannot be read, the members after it that stand as the object's
    // own (after a comma, indented as the member before the stretch). Values over the bounds
    // above are dropped or cut. recovery, when given, gets what could not be kept.
    static QJsonObject recoverableValues(const QByteArray &content, Recovery *recovery = nullptr);

    // Runs on the disk thread after the new content is in the temporary file and before it
    // replaces the old file. Tests throw from it to play a crash in the middle of a write: that
    // write is dropped as a crash would leave it, the old file in place.
    void setBeforeCommitHookForTesting(std::function<void()> hook);

private:
    void load();
    // Answers whether the file was moved; kept is the number of values recovered from it.
    bool moveAside(const QString &problem, qsizetype kept);
    struct Disk;
    bool set(const QString &key, const QJsonValue &value);
    // Hands the content to the disk thread.
    bool write();
    // Says a failure the disk thread met, if any, and not said yet.
    void noticeDiskFailure();
    bool writeFailed(const QString &problem);
    void tellWriteFailure();
    void tellRecovery();
    QJsonValue typed(const QString &key, const char *typeName, bool (QJsonValue::*is)() const) const;
    void unreadable(const QString &key, const QString &problem) const;

    QString m_path;
    QJsonObject m_values;
    std::shared_ptr<Disk> m_disk;
    QMetaObject::Connection m_atQuit;
    std::function<void()> m_onWriteFailure;
    std::function<void(const Recovery &)> m_onRecovery;
    std::function<void(const QString &)> m_onUnreadable;
    mutable QStringList m_unreadable;   // keys a read found holding another type, each told once
    std::optional<Recovery> m_recovery; // the first load's that recovered
    bool m_recoveryTold = false;
    bool m_writeFailed = false;
    bool m_writeFailureTold = false;
    bool m_asideFailureLogged = false;
};

} // namespace platform
