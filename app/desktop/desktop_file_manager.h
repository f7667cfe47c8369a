#pragma once

#include <QCoroTask>
#include <QDir>
#include <QFileInfoList>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// A folder that cannot be found or created, or a recording path that would leave the
// recordings folder.
class FileSystemError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The application's folder in the listener's Documents folder: "VAV dod" with the recorded
// broadcasts ("녹음된 방송") and the downloaded podcasts ("다운로드한 팟캐스트"). The folders
// are created at start and again whenever they are about to be used. The root's providers
// hold the one of the run; its paths are empty until initialize() has found the Documents
// folder.
class DesktopFileManager
{
public:
    static const QString kRootFolderName;
    static const QString kRecordFolderName;
    static const QString kPodcastFolderName;

    // Finds the Documents folder, sets the paths and creates the missing folders. Throws
    // FileSystemError when the Documents folder is unknown or a folder cannot be created.
    QCoro::Task<void> initialize();
    QCoro::Task<QDir> getDocumentsFolder();
    bool isInitialized() const { return !m_rootPath.isEmpty(); }

    const QString &rootPath() const { return m_rootPath; }
    const QString &savedRecordPath() const { return m_savedRecordPath; }
    const QString &savedPodcastPath() const { return m_savedPodcastPath; }

    // Creates each missing folder, parent first. Throws FileSystemError.
    void _directoryCheck();
    // Every entry of the recordings folder, without descending (the folder is created when
    // missing). Throws FileSystemError.
    QFileInfoList getRecordFileList();
    // The full path of a new recording: the name reduced to one safe file name, directly in
    // the recordings folder (created when missing). A name that is taken (a file or a folder
    // is there, or a recording is being written to it) is never used again: the first free
    // one of "<name> (2).mp3", "<name> (3).mp3"... is. Throws FileSystemError when the path
    // would not lie inside the folder, or when every name up to " (999)" is taken.
    QString createRecordFilePath(const QString &name);
    // Whether an existing file lies inside the recordings folder.
    bool isInRecordFolder(const QString &path) const;

    // A recording file a recorder writes now, from its start until its file is closed and
    // finished (cut or removed): not a recording to list yet. The file counts as written
    // while the mark handed to the writer lives, and the mark is safe to outlive this.
    using WritingMark = std::shared_ptr<void>;
    WritingMark markBeingWritten(const QString &path);
    bool isBeingWritten(const QString &path) const;
    // Whether anything lies at the path (a dangling link too) or a recording is being written to it.
    bool isTaken(const QString &path) const;

    // The name reduced to one readable file-name component: letters, digits, blanks and
    // "-_.()[]" stay, everything else (separators, quotes, braces, control characters)
    // becomes "_"; no "..", no leading or trailing dot or blank, no device name of
    // Windows; at most 100 characters before the extension and 255 bytes of UTF-8 in all,
    // shortened between characters and before a time stamp ("_yyyyMMddHHmmss") and the
    // number of a taken name (" (2)") at the end, which stay; never empty.
    static QString safeFileName(const QString &name);

    // Tests use a temporary Documents folder; nullopt returns to the platform's.
    static void setDocumentsFolderForTesting(std::optional<QString> path);

private:
    QString m_rootPath;
    QString m_savedRecordPath;
    QString m_savedPodcastPath;
    std::shared_ptr<QHash<QString, int>> m_beingWritten = std::make_shared<QHash<QString, int>>(); // path -> marks
};
