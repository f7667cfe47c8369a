#include "platform/preferences.h"

#include "platform/platform_services.h"
#include "toolkit/log_sink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <functional>

namespace platform {

namespace {

constexpr auto kTag = "Preferences";

QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return QStringLiteral("bool");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Array: return QStringLiteral("list");
    case QJsonValue::Object: return QStringLiteral("object");
    default: return QStringLiteral("null");
    }
}

// One thread for the writes of every store, in the order they were asked: a store read
// after another wrote the same file finds its last content.
class DiskThread final : public QThreadPool
{
public:
    DiskThread() { setMaxThreadCount(1); }
};

QThreadPool &diskThread()
{
    static DiskThread pool; // waits for its writes when the process ends
    return pool;
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(const QByteArray &text, qsizetype at)
{
    while (at < text.size() && isJsonSpace(text.at(at)))
        ++at;
    return at;
}

// One past the closing quote of the string whose opening quote is at begin; -1 when it does
// not close before the end or before a control character, which never stands in a string
// (a line break, the zeros a crash leaves): a string is never read across a damaged stretch.
qsizetype stringEnd(const QByteArray &text, qsizetype begin)
{
    for (qsizetype i = begin + 1; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\\')
            ++i;
        else if (c == '"')
            return i + 1;
        else if (static_cast<unsigned char>(c) < 0x20)
            return -1;
    }
    return -1;
}

// One past the end of the value that starts at begin, as far as its quotes and brackets
// tell (whether it is valid JSON the parser says); -1 when its brackets do not match, a
// control character stands outside its strings or it runs off the end. A number, true, false
// and null end where a blank, a comma or a bracket stands.
qsizetype valueEnd(const QByteArray &text, qsizetype begin)
{
    const char first = text.at(begin);
    if (first == '"')
        return stringEnd(text, begin);
    if (first != '{' && first != '[') {
        qsizetype i = begin;
        while (i < text.size() && !isJsonSpace(text.at(i)) && text.at(i) != ',' && text.at(i) != ']' && text.at(i) != '}')
            ++i;
        return i;
    }
    QByteArray closers;
    for (qsizetype i = begin; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '"') {
            const qsizetype end = stringEnd(text, i);
            if (end < 0)
                return -1;
            i = end - 1;
        } else if (c == '{' || c == '[') {
            closers.append(c == '{' ? '}' : ']');
        } else if (c == '}' || c == ']') {
            if (closers.isEmpty() || closers.back() != c)
                return -1;
            closers.chop(1);
            if (closers.isEmpty())
                return i + 1;
        } else if (static_cast<unsigned char>(c) < 0x20 && !isJsonSpace(c)) {
            return -1;
        }
    }
    return -1;
}

// The top-level members of a JSON object's text that read whole, each on its own, whatever
// the layout: a member counts only when a comma or the closing brace follows it, so a member
// cut off by the end is not taken for a shorter value. Past a stretch that cannot be read,
// reading goes on at the next member that stands after a comma, with the same blanks before
// it as the member read last (the layout's indentation, which a member of a nested value
// lacks).
class MemberReader
{
public:
    explicit MemberReader(const QByteArray &text)
        : m_text(text)
        // Each attempt that fails reads on at most to the end: all of them together read the
        // text a few times over at most, however it is broken.
        , m_budget(8 * text.size() + 64 * 1024)
    {
    }

    QJsonObject read(Preferences::Recovery &recovery)
    {
        QJsonObject members;
        qsizetype at = skipSpace(m_text, 0);
        if (m_text.mid(at, 3) == "\xef\xbb\xbf") // a byte-order mark an editor may add
            at = skipSpace(m_text, at + 3);
        bool inStretch = true; // nothing read yet: the file's start counts as unread until a member is
        QString before;        // the member read last, "" at the start
        if (at < m_text.size() && m_text.at(at) == '{') {
            at = skipSpace(m_text, at + 1);
            inStretch = false;
            if (at < m_text.size() && m_text.at(at) == '}')
                return members;
        }
        while (at < m_text.size()) {
            std::optional<Member> member = inStretch ? std::nullopt : readMember(at, recovery);
            if (!member) {
                // Reading goes on at the next member that can be read.
                inStretch = true;
                member = nextMember(at + 1, recovery);
                if (!member)
                    break;
            }
            if (inStretch) {
                recovery.unread.append({before, member->key});
                inStretch = false;
            }
            if (!before.isEmpty() && member->key < before)
                recovery.sorted = false;
            members.insert(member->key, member->value);
            before = member->key;
            m_indent = member->indent;
            m_indentKnown = true;
            if (m_text.at(member->next) == '}')
                return members; // the object's end
            at = skipSpace(m_text, member->next + 1);
        }
        recovery.unread.append({before, QString()});
        return members;
    }

private:
    struct Member
    {
        QString key;
        QJsonValue value;
        QByteArray indent; // the blanks between the comma or brace and the key
        qsizetype next;    // where the comma or brace after it stands
    };

    // The member whose key starts at at, when it reads whole. A key followed by its colon
    // names a member the file held, whether or not its value reads.
    std::optional<Member> readMember(qsizetype at, Preferences::Recovery &recovery)
    {
        if (at >= m_text.size() || m_text.at(at) != '"')
            return std::nullopt;
        const qsizetype keyEnd = stringEnd(m_text, at);
        if (keyEnd < 0)
            return spent(m_text.size() - at);
        const std::optional<QJsonValue> key = parsed(m_text.mid(at, keyEnd - at));
        const qsizetype colon = skipSpace(m_text, keyEnd);
        if (!key || !key->isString() || colon >= m_text.size() || m_text.at(colon) != ':')
            return spent(colon - at);
        const qsizetype begin = skipSpace(m_text, colon + 1);
        const qsizetype end = begin < m_text.size() ? valueEnd(m_text, begin) : -1;
        const qsizetype next = end < 0 ? m_text.size() : skipSpace(m_text, end);
        const std::optional<QJsonValue> value =
            next < m_text.size() && (m_text.at(next) == ',' || m_text.at(next) == '}') ? parsed(m_text.mid(begin, end - begin))
                                                                                       : std::nullopt;
        if (!value) {
            recovery.lost.append(key->toString());
            return spent(next - at);
        }
        qsizetype indentBegin = at;
        while (indentBegin > 0 && isJsonSpace(m_text.at(indentBegin - 1)))
            --indentBegin;
        return Member{key->toString(), *value, m_text.mid(indentBegin, at - indentBegin), next};
    }

    // The first member from at on that reads whole and stands where a member of this object
    // would: after a comma or the opening brace, with the layout's indentation.
    std::optional<Member> nextMember(qsizetype at, Preferences::Recovery &recovery)
    {
        for (qsizetype quote = m_text.indexOf('"', at); quote >= 0 && m_budget > 0; quote = m_text.indexOf('"', quote + 1)) {
            qsizetype sign = quote;
            while (sign > 0 && isJsonSpace(m_text.at(sign - 1)))
                --sign;
            if (sign == 0 || (m_text.at(sign - 1) != ',' && m_text.at(sign - 1) != '{'))
                continue;
            if (m_indentKnown && QByteArrayView(m_text).sliced(sign, quote - sign) != m_indent)
                continue;
            if (std::optional<Member> member = readMember(quote, recovery))
                return member;
        }
        return std::nullopt;
    }

    std::nullopt_t spent(qsizetype bytes)
    {
        m_budget -= std::max<qsizetype>(1, bytes);
        return std::nullopt;
    }

    static std::optional<QJsonValue> parsed(const QByteArray &json)
    {
        QJsonParseError error{};
        const QJsonDocument one = QJsonDocument::fromJson("[" + json + "]", &error);
        if (error.error != QJsonParseError::NoError || one.array().size() != 1)
            return std::nullopt;
        return one.array().first();
    }

    const QByteArray &m_text;
    qint64 m_budget;
    QByteArray m_indent; // that of the member read last
    bool m_indentKnown = false;
};

// A list keeps its leading items that fit, skipping items too long on their own; another
// value too long is dropped (undefined).
QJsonValue bounded(const QJsonValue &value)
{
    if (Preferences::writtenBytes(value) <= Preferences::kMaxRecoveredValueBytes)
        return value;
    if (!value.isArray())
        return QJsonValue(QJsonValue::Undefined);
    QJsonArray kept;
    qint64 bytes = 2;
    for (const QJsonValue &item : value.toArray()) {
        const qint64 itemBytes = Preferences::writtenBytes(item) + 1;
        if (itemBytes > Preferences::kMaxRecoveredItemBytes)
            continue;
        if (bytes + itemBytes > Preferences::kMaxRecoveredValueBytes)
            break;
        kept.append(item);
        bytes += itemBytes;
    }
    return kept;
}

} // namespace

qint64 Preferences::writtenBytes(const QJsonValue &value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).size() - 2; // less the brackets
}

QJsonObject Preferences::recoverableValues(const QByteArray &content, Recovery *recovery)
{
    Recovery found;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(content, &error);
    QJsonObject read;
    if (error.error != QJsonParseError::NoError)
        read = MemberReader(content).read(found);
    else if (doc.isObject())
        read = doc.object();
    else
        found.unread.append({QString(), QString()}); // JSON, but not the object the store writes
    QJsonObject kept;
    qint64 total = 0;
    QList<std::pair<qint64, QString>> sizes;
    for (auto it = read.begin(); it != read.end(); ++it) {
        const QJsonValue value = bounded(it.value());
        if (value != it.value())
            found.lost.append(it.key()); // dropped, or a list cut
        if (value.isUndefined())
            continue;
        kept.insert(it.key(), value);
        const qint64 bytes = writtenBytes(value) + it.key().size();
        total += bytes;
        sizes.append({bytes, it.key()});
    }
    // Many long values together: the longest go first, so that the file written from what
    // is kept is read whole at the next start.
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    for (const auto &[bytes, key] : sizes) {
        if (total <= kMaxFileBytes / 2)
            break;
        kept.remove(key);
        found.lost.append(key);
        total -= bytes;
    }
    if (recovery) {
        found.kept = kept.keys();
        found.lost.removeDuplicates();
        found.lost.removeIf([&kept, &read](const QString &key) { return kept.contains(key) && kept.value(key) == read.value(key); });
        found.lost.sort();
        *recovery = std::move(found);
    }
    return kept;
}

bool Preferences::Recovery::mayHaveLost(const QString &key) const
{
    if (lost.contains(key))
        return true;
    if (kept.contains(key))
        return false;
    return std::any_of(unread.cbegin(), unread.cend(), [this, &key](const std::pair<QString, QString> &stretch) {
        return !sorted || ((stretch.first.isEmpty() || stretch.first < key) && (stretch.second.isEmpty() || key < stretch.second));
    });
}

// What a store shares with its writes on the disk thread.
struct Preferences::Disk
{
    explicit Disk(QString filePath)
        : path(std::move(filePath))
    {
    }

    const QString path;
    QMutex mutex;
    std::optional<QByteArray> newest; // content no write has taken yet
    std::function<void()> beforeCommit;
    QString failure;              // what the first failed write met, "" while none
    Preferences *owner = nullptr; // read and written on the application's thread only

    // On the disk thread: writes the newest content, if a write before did not take it.
    static void writeNewest(const std::shared_ptr<Disk> &disk)
    {
        QByteArray content;
        std::function<void()> beforeCommit;
        {
            QMutexLocker lock(&disk->mutex);
            if (!disk->newest)
                return;
            content = std::move(*disk->newest);
            disk->newest.reset();
            beforeCommit = disk->beforeCommit;
        }
        const QString problem = writeFile(disk->path, content, beforeCommit);
        if (problem.isEmpty())
            return;
        {
            QMutexLocker lock(&disk->mutex);
            if (!disk->failure.isEmpty())
                return;
            disk->failure = problem;
        }
        if (QCoreApplication *app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [weak = std::weak_ptr<Disk>(disk)] {
                    if (const std::shared_ptr<Disk> alive = weak.lock(); alive && alive->owner)
                        alive->owner->noticeDiskFailure();
                },
                Qt::QueuedConnection);
        }
    }

    // The problem met, "" when the file was written or the write was dropped halfway.
    static QString writeFile(const QString &path, const QByteArray &content, const std::function<void()> &beforeCommit)
    {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot create the folder ") + folder;
        // QSaveFile writes a temporary file beside the target and renames it over the target
        // only in commit(); until then the old file is untouched.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(content) != content.size()) {
            const QString error = file.errorString();
            file.cancelWriting();
            return QStringLiteral("cannot write the preferences file ") + path + QStringLiteral(": ") + error;
        }
        if (beforeCommit) {
            try {
                beforeCommit();
            } catch (...) {
                return {}; // a crash played here: the temporary file goes, the old one stays
            }
        }
        if (!file.commit())
            return QStringLiteral("cannot write the preferences file ") + path + QStringLiteral(": ") + file.errorString();
        return {};
    }
};

Preferences::Preferences(QString filePath)
    : m_path(std::move(filePath))
    , m_disk(std::make_shared<Disk>(m_path))
{
    m_disk->owner = this;
    if (QCoreApplication *app = QCoreApplication::instance())
        m_atQuit = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { flush(); });
    load();
}

Preferences::~Preferences()
{
    QObject::disconnect(m_atQuit);
    flush();
    m_disk->owner = nullptr;
}

QString Preferences::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("preferences.json"));
}

void Preferences::reload()
{
    flush();
    load();
}

void Preferences::flush()
{
    diskThread().waitForDone();
    noticeDiskFailure();
}

void Preferences::setBeforeCommitHookForTesting(std::function<void()> hook)
{
    QMutexLocker lock(&m_disk->mutex);
    m_disk->beforeCommit = std::move(hook);
}

void Preferences::load()
{
    // A write still going, this store's or another's, finishes first.
    diskThread().waitForDone();
    m_values = QJsonObject();
    QFile file(m_path);
    if (!file.exists())
        return;
    QString problem;
    QByteArray content;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot be read (") + file.errorString() + QLatin1Char(')');
    } else if (file.size() > kMaxFileBytes) {
        // Far beyond anything the application writes: only a bounded part is read, for the
        // settings it still holds.
        problem = QStringLiteral("is larger than %1 bytes (%2 bytes)").arg(kMaxFileBytes).arg(file.size());
        content = file.read(kMaxRecoveredFileBytes);
        file.close();
    } else {
        QJsonParseError error{};
        // At most one byte past the limit, should the file have grown since its size was read.
        content = file.read(kMaxFileBytes + 1);
        const QJsonDocument doc = QJsonDocument::fromJson(content, &error);
        file.close();
        if (content.size() > kMaxFileBytes)
            problem = QStringLiteral("is larger than %1 bytes").arg(kMaxFileBytes);
        else if (error.error != QJsonParseError::NoError)
            problem = QStringLiteral("is not valid JSON (") + error.errorString() + QLatin1Char(')');
        else if (!doc.isObject())
            problem = QStringLiteral("does not hold a JSON object");
        else
            m_values = doc.object();
    }
    if (problem.isEmpty())
        return;
    Recovery recovery;
    m_values = recoverableValues(content, &recovery);
    // Once the broken file is aside, a clean one takes its place, read as it is next time.
    if (moveAside(problem, m_values.size()) && !m_values.isEmpty())
        write();
    if (!m_recovery)
        m_recovery = std::move(recovery);
    tellRecovery();
}

bool Preferences::moveAside(const QString &problem, qsizetype kept)
{
    const QString outcome = kept == 0 ? QStringLiteral("starting from the defaults")
                                      : QStringLiteral("keeping the %1 values that could be read").arg(kept);
    const QString stamp = clock().nowLocal().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = m_path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(m_path, aside)) {
        toolkit::log(toolkit::LogLevel::Warning, kTag,
                     QStringLiteral("the preferences file ") + m_path + QLatin1Char(' ') + problem + QStringLiteral("; moved to ")
                         + aside + QStringLiteral(", ") + outcome);
        return true;
    }
    if (!m_asideFailureLogged) {
        // Read again at every reload: said once.
        m_asideFailureLogged = true;
        toolkit::log(toolkit::LogLevel::Error, kTag,
                     QStringLiteral("the preferences file ") + m_path + QLatin1Char(' ') + problem
                         + QStringLiteral(" and could not be moved aside; ") + outcome);
    }
    return false;
}

QJsonValue Preferences::typed(const QString &key, const char *expected, bool (QJsonValue::*is)() const) const
{
    const QJsonValue value = m_values.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonValue(QJsonValue::Undefined);
    if (!(value.*is)()) {
        unreadable(key, QStringLiteral("holds a ") + typeName(value) + QStringLiteral(", not a ") + QLatin1String(expected));
        return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

// Every read of the key meets the same value: it is logged and told once.
void Preferences::unreadable(const QString &key, const QString &problem) const
{
    if (m_unreadable.contains(key))
        return;
    m_unreadable.append(key);
    toolkit::log(toolkit::LogLevel::Warning, kTag,
                 QStringLiteral("preference \"") + key + QStringLiteral("\" ") + problem + QStringLiteral("; using the default"));
    if (m_onUnreadable)
        m_onUnreadable(key);
}

void Preferences::setUnreadableValueHandler(std::function<void(const QString &key)> handler)
{
    m_onUnreadable = std::move(handler);
    if (m_onUnreadable) {
        for (const QString &key : std::as_const(m_unreadable))
            m_onUnreadable(key);
    }
}

std::optional<bool> Preferences::getBool(const QString &key) const
{
    const QJsonValue value = typed(key, "bool", &QJsonValue::isBool);
    return value.isUndefined() ? std::nullopt : std::optional<bool>(value.toBool());
}

std::optional<qint64> Preferences::getInt(const QString &key) const
{
    const QJsonValue value = typed(key, "number", &QJsonValue::isDouble);
    if (value.isUndefined())
        return std::nullopt;
    const qint64 number = value.toInteger(0); // 0 for a number that is not whole
    if (static_cast<double>(number) != value.toDouble()) {
        unreadable(key, QStringLiteral("holds ") + QString::number(value.toDouble()) + QStringLiteral(", not a whole number"));
        return std::nullopt;
    }
    return number;
}

std::optional<double> Preferences::getDouble(const QString &key) const
{
    const QJsonValue value = typed(key, "number", &QJsonValue::isDouble);
    return value.isUndefined() ? std::nullopt : std::optional<double>(value.toDouble());
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    const QJsonValue value = typed(key, "text", &QJsonValue::isString);
    return value.isUndefined() ? std::nullopt : std::optional<QString>(value.toString());
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    const QJsonValue value = typed(key, "list", &QJsonValue::isArray);
    if (value.isUndefined())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString()) {
            unreadable(key, QStringLiteral("holds a list with a ") + typeName(item) + QStringLiteral(", not only texts"));
            return std::nullopt;
        }
        list.append(item.toString());
    }
    return list;
}

bool Preferences::setBool(const QString &key, bool value)
{
    return set(key, value);
}

bool Preferences::setInt(const QString &key, qint64 value)
{
    return set(key, value);
}

bool Preferences::setDouble(const QString &key, double value)
{
    return set(key, value);
}

bool Preferences::setString(const QString &key, const QString &value)
{
    return set(key, value);
}

bool Preferences::setStringList(const QString &key, const QStringList &value)
{
    return set(key, QJsonArray::fromStringList(value));
}

bool Preferences::remove(const QString &key)
{
    m_values.remove(key);
    return write();
}

bool Preferences::clear()
{
    m_values = QJsonObject();
    return write();
}

bool Preferences::set(const QString &key, const QJsonValue &value)
{
    m_values.insert(key, value);
    return write();
}

bool Preferences::write()
{
    QByteArray content = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    bool queued = false;
    {
        QMutexLocker lock(&m_disk->mutex);
        // A write that has not started yet takes the newest content when it does.
        queued = m_disk->newest.has_value();
        m_disk->newest = std::move(content);
    }
    if (!queued)
        diskThread().start([disk = m_disk] { Disk::writeNewest(disk); });
    return !m_writeFailed;
}

void Preferences::noticeDiskFailure()
{
    QString problem;
    {
        QMutexLocker lock(&m_disk->mutex);
        problem = m_disk->failure;
    }
    if (!problem.isEmpty())
        writeFailed(problem);
}

// Every change writes the whole file: a folder that cannot be written fails them all alike,
// so the first failure is said once and the rest go quietly.
bool Preferences::writeFailed(const QString &problem)
{
    if (m_writeFailed)
        return false;
    m_writeFailed = true;
    toolkit::log(toolkit::LogLevel::Error, kTag, problem + QStringLiteral("; settings changed in this run are not kept"));
    tellWriteFailure();
    return false;
}

void Preferences::setWriteFailureHandler(std::function<void()> handler)
{
    m_onWriteFailure = std::move(handler);
    if (m_writeFailed)
        tellWriteFailure();
}

void Preferences::setRecoveryHandler(std::function<void(const Recovery &)> handler)
{
    m_onRecovery = std::move(handler);
    tellRecovery();
}

void Preferences::tellRecovery()
{
    if (m_recoveryTold || !m_recovery || !m_onRecovery)
        return;
    m_recoveryTold = true;
    m_onRecovery(*m_recovery);
}

void Preferences::tellWriteFailure()
{
    if (m_writeFailureTold || !m_onWriteFailure)
        return;
    m_writeFailureTold = true;
    m_onWriteFailure();
}

} // namespace platform
