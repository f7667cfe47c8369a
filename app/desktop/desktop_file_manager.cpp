#include "app/desktop/desktop_file_manager.h"

#include "app/utils/logger.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

namespace {

constexpr auto kTag = "DesktopFileManager";
constexpr qsizetype kMaxStemLength = 100;
// One name of a path, in UTF-8, on the usual file systems.
constexpr qsizetype kMaxNameBytes = 255;

// The longest start of the text, cut between two characters as the reader sees them, with
// at most maxLength UTF-16 units and maxBytes bytes of UTF-8.
QString leftFitting(const QString &text, qsizetype maxLength, qsizetype maxBytes)
{
    if (text.size() <= maxLength && text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        bytes += QStringView(text).mid(fits, end - fits).toUtf8().size();
        if (end > maxLength || bytes > maxBytes)
            break;
        fits = end;
    }
    return text.left(fits);
}

std::optional<QString> &documentsOverride()
{
    static std::optional<QString> path;
    return path;
}

// How many numbered names a recording tries before it gives up.
constexpr int kMostNamesTried = 999;

// The name split before its short extension ("mp3"), when it has one.
std::pair<QString, QString> splitExtension(const QString &name)
{
    static const QRegularExpression shortExtension(QStringLiteral("\\.[\\p{L}\\p{N}]{1,5}$"));
    const QRegularExpressionMatch found = shortExtension.match(name);
    if (!found.hasMatch())
        return {name, QString()};
    return {name.left(found.capturedStart()), found.captured()};
}

bool isKeptCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')
           || c == QLatin1Char('.') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('[')
           || c == QLatin1Char(']');
}

// The application's folder may be the first thing in a Documents folder that does not exist
// yet (a fresh account on Linux); its sub-folders are made one level at a time.
void ensureFolder(const QString &path, bool withParents = false)
{
    if (QFileInfo(path).isDir())
        return;
    if (!(withParents ? QDir().mkpath(path) : QDir().mkdir(path)))
        throw FileSystemError("cannot create the folder " + path.toStdString());
}

} // namespace

const QString DesktopFileManager::kRootFolderName = QStringLiteral("VAV dod");
const QString DesktopFileManager::kRecordFolderName = QStringLiteral("녹음된 방송");
const QString DesktopFileManager::kPodcastFolderName = QStringLiteral("다운로드한 팟캐스트");

QCoro::Task<QDir> DesktopFileManager::getDocumentsFolder()
{
    const QString path = documentsOverride() ? *documentsOverride()
                                             : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        throw FileSystemError("the Documents folder is unknown");
    co_return QDir(path);
}

QCoro::Task<void> DesktopFileManager::initialize()
{
    const QDir documents = co_await getDocumentsFolder();
    m_rootPath = QDir::toNativeSeparators(documents.filePath(kRootFolderName));
    m_savedRecordPath = QDir::toNativeSeparators(QDir(m_rootPath).filePath(kRecordFolderName));
    m_savedPodcastPath = QDir::toNativeSeparators(QDir(m_rootPath).filePath(kPodcastFolderName));
    _directoryCheck();
    Logger::debug(kTag, QStringLiteral("folders ready under ") + m_rootPath);
}

void DesktopFileManager::_directoryCheck()
{
    if (!isInitialized())
        throw FileSystemError("the application's folders are not known yet");
    ensureFolder(m_rootPath, true);
    ensureFolder(m_savedRecordPath);
    ensureFolder(m_savedPodcastPath);
}

QFileInfoList DesktopFileManager::getRecordFileList()
{
    _directoryCheck();
    return QDir(m_savedRecordPath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QString DesktopFileManager::createRecordFilePath(const QString &name)
{
    _directoryCheck();
    const QDir folder(m_savedRecordPath);
    const QString safe = safeFileName(name);
    const auto [stem, extension] = splitExtension(safe);
    // Two recordings may get one name (started within one second, or with the clock set back
    // to a second already named): the second must not write over the first, nor over what
    // else lies there. A few looks into one local folder.
    QString path = QDir::toNativeSeparators(folder.filePath(safe));
    for (int number = 2; isTaken(path); ++number) {
        if (number > kMostNamesTried)
            throw FileSystemError("every name for the recording is taken: " + safe.toStdString());
        path = QDir::toNativeSeparators(folder.filePath(safeFileName(stem + QStringLiteral(" (%1)").arg(number) + extension)));
    }
    const QFileInfo info(path);
    if (QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(m_savedRecordPath).canonicalFilePath() || info.isSymLink())
        throw FileSystemError("the recording would not lie in the recordings folder");
    return path;
}

bool DesktopFileManager::isInRecordFolder(const QString &path) const
{
    if (!isInitialized())
        return false;
    const QString folder = QFileInfo(m_savedRecordPath).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

namespace {

QString comparablePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

DesktopFileManager::WritingMark DesktopFileManager::markBeingWritten(const QString &path)
{
    const QString key = comparablePath(path);
    ++(*m_beingWritten)[key];
    return WritingMark(nullptr, [weak = std::weak_ptr<QHash<QString, int>>(m_beingWritten), key](void *) {
        if (const std::shared_ptr<QHash<QString, int>> marks = weak.lock(); marks && --(*marks)[key] <= 0)
            marks->remove(key);
    });
}

bool DesktopFileManager::isBeingWritten(const QString &path) const
{
    return m_beingWritten->contains(comparablePath(path));
}

bool DesktopFileManager::isTaken(const QString &path) const
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink() || isBeingWritten(path);
}

QString DesktopFileManager::safeFileName(const QString &name)
{
    QString text;
    text.reserve(name.size());
    for (const QChar c : name)
        text += isKeptCharacter(c) ? c : QLatin1Char('_');
    while (text.contains(QLatin1String("..")))
        text.replace(QLatin1String(".."), QLatin1String("_"));

    // A short extension ("mp3") is kept apart, so that trimming and shortening keep it.
    auto [stem, extension] = splitExtension(text);
    static const QRegularExpression edges(QStringLiteral("^[ .]+|[ .]+$"));
    stem.remove(edges);
    if (stem.isEmpty())
        stem = QStringLiteral("녹음");
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(stem.section(QLatin1Char('.'), 0, 0).trimmed()).hasMatch())
        stem.prepend(QLatin1Char('_'));

    // A recording's time stamp at the end ("_" and 14 digits) and the number of a name that
    // was taken (" (2)") stay whole: a long name loses the end of the programme's name, not
    // the moment it was recorded.
    static const QRegularExpression timeStamp(QStringLiteral("(_[0-9]{14})?( \\([0-9]{1,4}\\))?\\z"));
    const QRegularExpressionMatch stamped = timeStamp.match(stem);
    const QString tail = stamped.hasMatch() ? stamped.captured() : QString();
    const QString head = stem.left(stem.size() - tail.size());
    stem = leftFitting(head, kMaxStemLength - tail.size(), kMaxNameBytes - tail.toUtf8().size() - extension.toUtf8().size()) + tail;
    stem.remove(edges); // a shortened name may end in a blank or a dot
    return stem + extension;
}

void DesktopFileManager::setDocumentsFolderForTesting(std::optional<QString> path)
{
    documentsOverride() = std::move(path);
}
