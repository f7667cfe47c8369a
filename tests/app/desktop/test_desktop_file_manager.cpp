/*
 * Checks where recordings land on disk and what the video view shows before and after a frame. The
 * fixture points the file manager at a temporary documents folder, and tests that need the
 * sub-folders run initialize() first. Names then pass through two stages: safeFileName() makes a
 * legal name of limited length, and createRecordFilePath() picks one that is still free. The
 * remaining tests need no folder and check player ids, view geometry and media store access.
 */
#include "app/desktop/desktop_file_manager.h"
#include "app/desktop/desktop_video_player.h"
#include "app/services/media_store.h"
#include "tests/support/fake_media_engine.h"
#include "tests/support/test_helpers.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using testing_support::runTask;

namespace {

// The manager member is constructed before SetUp() names the documents folder, so these tests rely
// on the folder being looked up later than construction.
class DesktopFileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { DesktopFileManager::setDocumentsFolderForTesting(documents.path()); }
    // The folder override is static and outlives the fixture. Clearing it keeps later tests from
    // pointing at a temporary folder that is already deleted.
    void TearDown() override { DesktopFileManager::setDocumentsFolderForTesting(std::nullopt); }

    QTemporaryDir documents;
    DesktopFileManager files;
};

TEST_F(DesktopFileManagerTest, StartUpCreatesTheApplicationFolderAndBothSubFolders)
{
    EXPECT_THROW(files.createRecordFilePath(QStringLiteral("a.mp3")), FileSystemError); // not initialised yet
    runTask(files.initialize());
    const QDir root(documents.filePath(QStringLiteral("VAV dod")));
    // Compared as QDir, so a different spelling of the same folder, such as a trailing slash, does
    // not count.
    EXPECT_EQ(QDir(files.rootPath()), root);
    EXPECT_TRUE(root.exists(QStringLiteral("녹음된 방송")));
    EXPECT_TRUE(root.exists(QStringLiteral("다운로드한 팟캐스트")));
    EXPECT_EQ(QDir(files.savedRecordPath()), QDir(root.filePath(QStringLiteral("녹음된 방송"))));

    // The listing holds every entry of the recordings folder, not those of sub-folders.
    QFile(QDir(files.savedRecordPath()).filePath(QStringLiteral("a.mp3"))).open(QIODevice::WriteOnly);
    QFile(QDir(files.savedRecordPath()).filePath(QStringLiteral("b.txt"))).open(QIODevice::WriteOnly);
    // mkpath makes both parts folders, even c.mp3. The listing must therefore show "sub" and leave
    // out what lies inside it.
    QDir(files.savedRecordPath()).mkpath(QStringLiteral("sub/c.mp3"));
    QStringList names;
    for (const QFileInfo &entry : files.getRecordFileList())
        names.append(entry.fileName());
    // Sorted because the order of the listing is not part of what is checked.
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("a.mp3"), QStringLiteral("b.txt"), QStringLiteral("sub")}));

    // A deleted recordings folder comes back before the next recording.
    QDir(files.rootPath()).removeRecursively();
    // The whole root is gone here, so this one call has to bring back the root and both
    // sub-folders without another initialize().
    const QString path = files.createRecordFilePath(QStringLiteral("아침_20261214090000.mp3"));
    EXPECT_TRUE(QFileInfo(files.savedRecordPath()).isDir());
    EXPECT_TRUE(QFileInfo(files.savedPodcastPath()).isDir());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("아침_20261214090000.mp3"));
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_TRUE(files.isInRecordFolder(path));
    // The folder does not count as lying in itself, and neither does a path that climbs out with
    // ".." and comes back to the folder.
    EXPECT_FALSE(files.isInRecordFolder(files.savedRecordPath()));
    EXPECT_FALSE(files.isInRecordFolder(QDir(files.savedRecordPath()).filePath(QStringLiteral("../녹음된 방송"))));
}

TEST_F(DesktopFileManagerTest, AFolderThatCannotBeCreatedIsAnError)
{
    QFile blocker(documents.filePath(QStringLiteral("VAV dod")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_THROW(runTask(files.initialize()), FileSystemError);
}

// A recording never writes over what lies under its name: the first free numbered name is
// taken instead, the time stamp kept whole.
TEST_F(DesktopFileManagerTest, ATakenRecordingNameIsNeverUsedAgain)
{
    runTask(files.initialize());
    const QDir folder(files.savedRecordPath());
    const QString stamp = QStringLiteral("_20261025021530");
    // Leaves an empty file behind: the temporary QFile closes at the end of the statement.
    const auto file = [&](const QString &name) { QFile(folder.filePath(name)).open(QIODevice::WriteOnly); };
    const struct
    {
        const char *what;
        QString name;
        // Run just before the name is asked for, to put in place whatever occupies it.
        std::function<void()> taken;
        QString chosen;
    } cases[] = {
        {"free", QStringLiteral("굿모닝") + stamp + QStringLiteral(".mp3"), [] {}, QStringLiteral("굿모닝") + stamp + QStringLiteral(".mp3")},
        {"a recording there", QStringLiteral("아침") + stamp + QStringLiteral(".mp3"), [&] { file(QStringLiteral("아침") + stamp + QStringLiteral(".mp3")); },
         QStringLiteral("아침") + stamp + QStringLiteral(" (2).mp3")},
        {"a folder there", QStringLiteral("저녁") + stamp + QStringLiteral(".mp3"),
         [&] { folder.mkdir(QStringLiteral("저녁") + stamp + QStringLiteral(".mp3")); }, QStringLiteral("저녁") + stamp + QStringLiteral(" (2).mp3")},
        {"the first two there", QStringLiteral("밤") + stamp + QStringLiteral(".mp3"),
         [&] {
             // Numbering starts at 2, so with the plain name and (2) both occupied the next free
             // name is (3).
             file(QStringLiteral("밤") + stamp + QStringLiteral(".mp3"));
             file(QStringLiteral("밤") + stamp + QStringLiteral(" (2).mp3"));
         },
         QStringLiteral("밤") + stamp + QStringLiteral(" (3).mp3")},
        {"a link that leads nowhere", QStringLiteral("새벽") + stamp + QStringLiteral(".mp3"),
         [&] { QFile::link(folder.filePath(QStringLiteral("없음")), folder.filePath(QStringLiteral("새벽") + stamp + QStringLiteral(".mp3"))); },
         QStringLiteral("새벽") + stamp + QStringLiteral(" (2).mp3")},
        // The longest name: the programme's name gives way to the number.
        {"a long name", QString(120, QChar(0xAC00)) + stamp + QStringLiteral(".mp3"),
         [&] { file(QString(78, QChar(0xAC00)) + stamp + QStringLiteral(".mp3")); }, QString(77, QChar(0xAC00)) + stamp + QStringLiteral(" (2).mp3")},
    };
    // The cases share one folder, so each has its own programme name. A plain existence check
    // would not do for the link case, as Qt reports a link whose target is missing as not
    // existing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.taken();
        // The long name shows the byte budget: 78 syllables of 3 bytes, 15 for the stamp and 4 for
        // ".mp3" make 253. Adding " (2)" would make 257, over 255, so one syllable goes and the
        // result is 254.
        EXPECT_EQ(QFileInfo(files.createRecordFilePath(c.name)).fileName(), c.chosen);
    }

    // A recording being written to a name takes it before its file appears.
    const QString writing = QStringLiteral("점심") + stamp + QStringLiteral(".mp3");
    // createRecordFilePath() creates no file, so only this mark keeps a second recording off the
    // name.
    DesktopFileManager::WritingMark mark = files.markBeingWritten(files.createRecordFilePath(writing));
    EXPECT_EQ(QFileInfo(files.createRecordFilePath(writing)).fileName(), QStringLiteral("점심") + stamp + QStringLiteral(" (2).mp3"));
    // Giving up the mark frees the name again, since no file was ever written under it.
    mark.reset();
    EXPECT_EQ(QFileInfo(files.createRecordFilePath(writing)).fileName(), writing);
}

// Each row feeds one raw name to safeFileName(). Separators, quotes, braces and control characters
// become underscores, blanks and dots around the stem are trimmed, and Windows device names get a
// leading underscore in either case. An empty stem becomes a default word. Two limits then apply
// together: 100 characters for the stem with its stamp, and 255 UTF-8 bytes for the whole name.
TEST(DesktopFileManagerName, ARecordingNameBecomesOneSafeReadableFileName)
{
    struct Case
    {
        QString name;
        QString safe;
    };
    const QString stamp = QStringLiteral("_20261214090000");
    // Three code points of 3 bytes each, so one visible syllable costs 9 bytes: 26 of them with
    // stamp and extension make 253, and a 27th would make 262.
    const QString decomposed = QStringLiteral("\u1112\u1161\u11AB"); // 한
    const Case cases[] = {
        {QStringLiteral("아침의 클래식_20261214090000.mp3"), QStringLiteral("아침의 클래식_20261214090000.mp3")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("____etc_passwd")},
        {QStringLiteral("C:\\Windows\\x.mp3"), QStringLiteral("C__Windows_x.mp3")},
        {QStringLiteral("음악\"}:std{dst='x'}.mp3"), QStringLiteral("음악___std_dst__x__.mp3")},
        {QStringLiteral("a\nb\tc.mp3"), QStringLiteral("a_b_c.mp3")},
        {QStringLiteral("  .hidden. .mp3"), QStringLiteral("hidden.mp3")},
        {QStringLiteral("CON.mp3"), QStringLiteral("_CON.mp3")},
        {QStringLiteral("lpt1"), QStringLiteral("_lpt1")},
        {QStringLiteral(".mp3"), QStringLiteral("녹음.mp3")},
        {QString(), QStringLiteral("녹음")},
        {QString(150, QLatin1Char('x')) + QStringLiteral(".mp3"), QString(100, QLatin1Char('x')) + QStringLiteral(".mp3")},
        // A long name keeps its time stamp and fits in 255 bytes: 100 characters of
        // Korean would be 300.
        {QString(150, QLatin1Char('x')) + stamp, QString(85, QLatin1Char('x')) + stamp},
        {QString(120, QChar(0xAC00)) + stamp + QStringLiteral(".mp3"), QString(78, QChar(0xAC00)) + stamp + QStringLiteral(".mp3")},
        {QString(120, QChar(0xAC00)) + stamp, QString(80, QChar(0xAC00)) + stamp},
        // Decomposed syllables (three jamo each, as some file systems store them) are never
        // cut apart.
        {decomposed.repeated(40) + stamp + QStringLiteral(".mp3"), decomposed.repeated(26) + stamp + QStringLiteral(".mp3")},
        {QStringLiteral("긴 이름 ") + QString(100, QChar(0xAC00)), QStringLiteral("긴 이름 ") + QString(81, QChar(0xAC00))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString safe = DesktopFileManager::safeFileName(c.name);
        EXPECT_EQ(safe.toStdString(), c.safe.toStdString());
        // The limit is in bytes, not characters: 80 syllables and the 15-byte stamp reach exactly
        // 255.
        EXPECT_LE(safe.toUtf8().size(), 255);
    }
}

TEST(DesktopVideoPlayer, IdsAreNewAndTheViewIsEmptyUntilAFrameArrives)
{
    // A set drops repeats, so 500 entries at the end mean 500 different ids. Independent random
    // draws from this range would more likely than not collide.
    QSet<int> ids;
    for (int i = 0; i < 500; ++i) {
        const int id = DesktopVideoPlayer::idGenerator();
        EXPECT_TRUE(id >= 2 && id <= 99998) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 500);

    fakes::FakeMediaPlayer player(1, {});
    DesktopVideoPlayer view(&player);
    EXPECT_EQ(view.sizeHint(), QSize(0, 0));
    // A null image counts as no frame, so the size hint stays empty.
    player.setFrame(QImage(0, 0, QImage::Format_RGB32));
    EXPECT_EQ(view.sizeHint(), QSize(0, 0));
    QImage frame(320, 180, QImage::Format_RGB32);
    frame.fill(Qt::red);
    player.setFrame(frame);
    EXPECT_EQ(view.sizeHint(), QSize(320, 180));

    // Centred at the video's aspect ratio.
    view.resize(400, 400);
    // The 320x180 frame grows to 400x225 in the square view and covers roughly y 88 to 312. The
    // point at y 200 is therefore inside the picture, while y 50 lies in the band above it.
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(200, 200), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(200, 50), QColor(Qt::red));
}

TEST(MediaStore, NeverRefusesOnTheDesktop)
{
    EXPECT_FALSE(runTask(MediaStore().isStorageAccessDenied()));
}

} // namespace
