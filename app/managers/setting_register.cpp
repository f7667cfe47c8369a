/*
 * Defines the stored settings as static objects whose constructors put their addresses into one
 * list, and reads and writes their values through the process's preferences store. Lookups by key,
 * kind and name walk that list, so definition order decides the order of their results. No value
 * is cached here: stored() asks the store and set() hands the value to it. The typed bodies are
 * instantiated at the end of the templates for five types.
 */
#include "app/managers/setting_register.h"

#include "app/managers/manager_app.h"
#include "platform/platform_services.h"

#include <algorithm>
#include <type_traits>

namespace {

// The process's store with its values: the register is the one place that reaches them.
struct Store : platform::PreferencesFile
{
    using PreferencesFile::store;
};

// Filled by the entries the register defines, in their order: a setting defined is listed.
QList<const SettingEntry *> &entries()
{
    // Built at the first call, so it exists by the time the first entry's constructor appends to
    // it during static initialisation.
    static QList<const SettingEntry *> list;
    return list;
}

const QString kSignInName = QStringLiteral("로그인 정보");

} // namespace

SettingEntry::SettingEntry(QString key, SettingKind kind, QString name, bool family, Registered registered)
    : m_key(std::move(key))
    , m_kind(kind)
    , m_name(std::move(name))
    , m_family(family)
{
    // Only the address is kept, so a listed entry must live as long as the list. The short-lived
    // Setting that SettingFamily::at() returns passes Registered::no for this reason; listed, it
    // would leave a dangling pointer.
    if (registered == Registered::yes)
        entries().append(this);
}

bool SettingEntry::holds(const QString &storedKey) const
{
    // A family needs at least one character after its prefix: "MyPollSelect-12" is held,
    // "MyPollSelect-" alone is not. Other entries compare the whole key, so "user" does not claim
    // "userStationIndex".
    return m_family ? storedKey.size() > m_key.size() && storedKey.startsWith(m_key) : storedKey == m_key;
}

bool SettingEntry::isStored() const
{
    // For a family this looks up the bare prefix, not the values under it; ask the Setting that
    // at() returns for one of those.
    return Store::store().containsKey(m_key);
}

bool SettingEntry::remove() const
{
    return Store::store().remove(m_key);
}

template<typename T>
std::optional<T> Setting<T>::stored() const
{
    const platform::Preferences &store = Store::store();
    // The branch is chosen at compile time, so only the getter that fits T is compiled. The last
    // branch takes what is left, QStringList.
    if constexpr (std::is_same_v<T, bool>)
        return store.getBool(key());
    else if constexpr (std::is_same_v<T, qint64>)
        return store.getInt(key());
    else if constexpr (std::is_same_v<T, double>)
        return store.getDouble(key());
    else if constexpr (std::is_same_v<T, QString>)
        return store.getString(key());
    else
        return store.getStringList(key());
}

template<typename T>
bool Setting<T>::set(const T &value) const
{
    platform::Preferences &store = Store::store();
    if constexpr (std::is_same_v<T, bool>)
        return store.setBool(key(), value);
    else if constexpr (std::is_same_v<T, qint64>)
        return store.setInt(key(), value);
    else if constexpr (std::is_same_v<T, double>)
        return store.setDouble(key(), value);
    else if constexpr (std::is_same_v<T, QString>)
        return store.setString(key(), value);
    else
        return store.setStringList(key(), value);
}

// The header declares these extern, so other files link to the bodies compiled here. A further
// type needs a line in both places.
template class Setting<bool>;
template class Setting<qint64>;
template class Setting<double>;
template class Setting<QString>;
template class Setting<QStringList>;

// The order of definition is the register's order (the notices name settings in it).
const Setting<double> SettingRegister::volume{QStringLiteral("VolumeForDesktop"), SettingKind::chosen, QStringLiteral("음량"), 1.0};
// The first argument is the key in the file: once it is changed, a value saved under the old key
// reads as absent and the default applies.
const Setting<qint64> SettingRegister::startChannel{QStringLiteral("userChannelIndex"), SettingKind::chosen, QStringLiteral("시작 채널"), 0};
const Setting<qint64> SettingRegister::region{QStringLiteral("userStationIndex"), SettingKind::chosen, QStringLiteral("지역"), 0};
const Setting<bool> SettingRegister::keyboardShortcuts{QStringLiteral("AccessibilityShortcut"), SettingKind::chosen, QStringLiteral("탭 단축키"), true};
const Setting<double> SettingRegister::windowOpacity{QStringLiteral("WindowOpacity"), SettingKind::chosen, QStringLiteral("불투명도"), 1.0};
const Setting<QString> SettingRegister::stopper{QStringLiteral("RoziziStopper"), SettingKind::chosen, QStringLiteral("자동 정지"), QString()};
const Setting<QStringList> SettingRegister::alarms{QStringLiteral("RoziziAlarmList"), SettingKind::chosen, QStringLiteral("알람"), QStringList()};
const Setting<bool> SettingRegister::simpleMode{QStringLiteral("SimpleMode"), SettingKind::chosen, QStringLiteral("간편모드"), false};
const Setting<bool> SettingRegister::hideBlockedUsers{QStringLiteral("HideUser"), SettingKind::chosen, QStringLiteral("차단한 사용자 숨기기"), false};
const Setting<bool> SettingRegister::dataNetworkRestricted{QStringLiteral("RoziziDataNetworkAllow"), SettingKind::chosen,
                                                           QStringLiteral("데이터 네트워크 사용"), false};
const Setting<bool> SettingRegister::guideShown{QStringLiteral("guide_shown"), SettingKind::chosen, QStringLiteral("사용 안내"), false};

const Setting<QString> SettingRegister::user{QStringLiteral("user"), SettingKind::signIn, kSignInName, QString()};
const Setting<bool> SettingRegister::signedOut{QStringLiteral("signOut"), SettingKind::signIn, kSignInName, true};

// The empty name keeps these entries out of namesOf(), while find() and keysOf() still see them.
const Setting<QStringList> SettingRegister::sentChats{QStringLiteral("chatList"), SettingKind::kept, QString(), QStringList()};
const Setting<QStringList> SettingRegister::listenedEpisodes{QStringLiteral("listenPodcastList"), SettingKind::kept, QString(), QStringList()};
const SettingFamily<QString> SettingRegister::pollAnswers{QStringLiteral("MyPollSelect-"), SettingKind::kept, QString(), QString()};
const Setting<qint64> SettingRegister::alarmChannel{QStringLiteral("alarmChannel"), SettingKind::kept, QString(), 0};
const Setting<bool> SettingRegister::alarmSkipAd{QStringLiteral("alarmSkipAd"), SettingKind::kept, QString(), false};
const Setting<double> SettingRegister::keyboardHeight{QStringLiteral("keyboardHeight"), SettingKind::kept, QString(),
                                                      AppManager::kDefaultKeyboardHeight};

const QList<const SettingEntry *> &SettingRegister::all()
{
    return entries();
}

const SettingEntry *SettingRegister::find(const QString &storedKey)
{
    for (const SettingEntry *entry : entries()) {
        if (entry->holds(storedKey))
            return entry;
    }
    return nullptr;
}

QStringList SettingRegister::keysOf(SettingKind kind)
{
    QStringList keys;
    for (const SettingEntry *entry : entries()) {
        if (entry->kind() == kind)
            keys.append(entry->key());
    }
    return keys;
}

QStringList SettingRegister::namesOf(const QStringList &storedKeys)
{
    QStringList names;
    // The outer loop runs over the register, so the order of the given keys does not matter:
    // "signOut", "VolumeForDesktop", "user" gives "음량", then "로그인 정보" once, because the second
    // sign-in entry finds its name already listed. Keys that no entry holds add nothing.
    for (const SettingEntry *entry : entries()) {
        if (entry->name().isEmpty() || names.contains(entry->name()))
            continue;
        if (std::any_of(storedKeys.cbegin(), storedKeys.cend(), [entry](const QString &key) { return entry->holds(key); }))
            names.append(entry->name());
    }
    return names;
}
