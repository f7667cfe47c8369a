#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a stored value is to the listener, which decides what a damaged preferences file tells.
enum class SettingKind {
    // Something the listener set: a setting, the channel and region, the volume, the guide
    // seen, the alarms and the sleep timer. Named in the notices of a damaged file.
    chosen,
    // What keeps the member signed in. Named in the notices as the sign-in.
    signIn,
    // What the application keeps of its own: a history (sent chats, listened episodes, poll
    // answers) or a hand-over to the next start. Never named: nothing for the listener to check.
    kept,
};

// One entry of the register, whatever the type of its value: its key in the preferences file,
// its kind and the listener's name for it.
class SettingEntry
{
public:
    SettingEntry(const SettingEntry &) = delete;
    SettingEntry &operator=(const SettingEntry &) = delete;

    // The key in the file; for a family, the prefix of its keys.
    const QString &key() const { return m_key; }
    SettingKind kind() const { return m_kind; }
    // The listener's name for it in the notices of a damaged file ("음량"); "" for what the
    // application keeps of its own.
    const QString &name() const { return m_name; }
    // A family holds one value per suffix of its key (one per member).
    bool isFamily() const { return m_family; }
    // Whether a key of the file is this entry's: its key, or for a family its prefix and more.
    bool holds(const QString &storedKey) const;

    // Whether the file holds a value under the key, of whatever type.
    bool isStored() const;
    // Removes the value; answers false once writing the file is known to fail.
    bool remove() const;

protected:
    enum class Registered {
        yes,
        no
    };
    SettingEntry(QString key, SettingKind kind, QString name, bool family, Registered registered);
    ~SettingEntry() = default;

private:
    QString m_key;
    SettingKind m_kind;
    QString m_name;
    bool m_family;
};

template<typename T>
class SettingFamily;

// One stored value of type T (bool, qint64, double, QString, QStringList) under its key. A
// value that is absent, or stored with another type, reads as nothing and the default
// applies (the store logs the mismatch and has the listener told, once per key). Every
// change is written at once and atomically, off the interface thread.
template<typename T>
class Setting : public SettingEntry
{
public:
    T value() const { return stored().value_or(m_default); }
    // The stored value; nothing when it is absent or of another type.
    std::optional<T> stored() const;
    // Answers false once writing the file is known to fail; the value holds for this run.
    bool set(const T &value) const;
    const T &defaultValue() const { return m_default; }

private:
    // Made only by the register, or by a family for one of its keys.
    friend class SettingRegister;
    friend class SettingFamily<T>;
    Setting(QString key, SettingKind kind, QString name, T defaultValue, Registered registered = Registered::yes)
        : SettingEntry(std::move(key), kind, std::move(name), false, registered)
        , m_default(std::move(defaultValue))
    {
    }

    T m_default;
};

// Values of one type stored under a prefix and a suffix that names whose value it is
// ("MyPollSelect-" and a member number).
template<typename T>
class SettingFamily : public SettingEntry
{
public:
    Setting<T> at(const QString &suffix) const { return Setting<T>(key() + suffix, kind(), name(), m_default, Registered::no); }

private:
    friend class SettingRegister;
    SettingFamily(QString prefix, SettingKind kind, QString name, T defaultValue)
        : SettingEntry(std::move(prefix), kind, std::move(name), true, Registered::yes)
        , m_default(std::move(defaultValue))
    {
    }

    T m_default;
};

extern template class Setting<bool>;
extern template class Setting<qint64>;
extern template class Setting<double>;
extern template class Setting<QString>;
extern template class Setting<QStringList>;

// Every value the application keeps in the preferences file (platform::Preferences: one JSON
// object in one file, typed reads, atomic writes). The file is read and written by key only
// here: the process's store hands its values to nobody else, so a value cannot be stored
// without its entry below, and the notices of a damaged file are made from these entries.
// A new setting is one member here and its definition in setting_register.cpp.
class SettingRegister
{
public:
    // Chosen by the listener, in the order the notices name them. Their keys, defaults and
    // names are in setting_register.cpp.
    static const Setting<double> volume;              // 0 to 1
    static const Setting<qint64> startChannel;        // the channel of the next start
    static const Setting<qint64> region;              // the region's index
    static const Setting<bool> keyboardShortcuts;     // the on-air tab's keyboard shortcuts
    static const Setting<double> windowOpacity;       // 0 to 1
    static const Setting<QString> stopper;            // the sleep timer as JSON text
    static const Setting<QStringList> alarms;         // one JSON text per alarm
    static const Setting<bool> simpleMode;            // start in simple mode
    static const Setting<bool> hideBlockedUsers;      // hide blocked users' chat lines
    static const Setting<bool> dataNetworkRestricted; // true keeps playing off a data network
    static const Setting<bool> guideShown;            // the guide was seen
    // The sign-in.
    static const Setting<QString> user;   // the member's record as JSON text
    static const Setting<bool> signedOut; // the member signed out (true when absent)
    // Kept by the application.
    static const Setting<QStringList> sentChats;        // newest first
    static const Setting<QStringList> listenedEpisodes; // newest first
    static const SettingFamily<QString> pollAnswers;    // one JSON text per member number
    static const Setting<qint64> alarmChannel;          // the channel of this start's alarm
    static const Setting<bool> alarmSkipAd;             // skip the intro advertisements once
    static const Setting<double> keyboardHeight;        // written only: every run starts at the default

    // Every entry, in the order above.
    static const QList<const SettingEntry *> &all();
    // The entry a key of the file is, nullptr for a key the application does not keep.
    static const SettingEntry *find(const QString &storedKey);
    // The keys of the entries of a kind (a family's prefix), in the register's order.
    static QStringList keysOf(SettingKind kind);
    // The names of the entries that hold any of the keys, once each, in the register's order.
    static QStringList namesOf(const QStringList &storedKeys);
};
