#include "app/desktop/desktop_file_manager.h"
#include "app/managers/manager_app.h"
#include "app/models/model_record.h"
#include "app/navigation/outside_open.h"
#include "app/navigation/rozizi_navigator_state.h"
#include "app/routes/route_desktop_all_menu_storage.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/tiles/tile_record.h"
#include "platform/media_engine/media_duration.h"
#include "platform/platform_services.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/fresh_process_state.h"
#include "tests/support/scripted_opener.h"
#include "tests/support/test_config.h"
#include "tests/support/test_helpers.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using testing_support::UiShell;
using testing_support::waitUntil;

namespace {

// Reads no audio: every file lasts lengthMs unless it is named in unreadable.
class FakeDurations final : public platform::IMediaDurationReader
{
public:
    // The reader registers itself for as long as it lives, so it must be constructed before the
    // code that asks for durations runs and be destroyed after it.
    FakeDurations() { platform::installMediaDurationReader(this); }
    ~FakeDurations() override { platform::installMediaDurationReader(nullptr); }

    QCoro::Task<std::optional<qint64>> durationOf(QString path) override
    {
        // Noted before the unreadable check, so a failed attempt is recorded as well; the refresh
        // test depends on that.
        asked.append(QFileInfo(path).fileName());
        if (unreadable.contains(QFileInfo(path).fileName()))
            co_return std::nullopt;
        co_return lengthMs;
    }

    // 3723000 ms is 1 h (3600000) + 2 min (120000) + 3 s (3000), shown on a tile as 01:02:03.
    qint64 lengthMs = 3723000;
    QStringList unreadable;
    QStringList asked;
};

// Checks the two halves of the ordering separately: first the number taken from a name, then the
// sorted list. Both stay independent of the screen and of the disk.
TEST(RecordOrder, NewestFirstByTheStampAtTheEndOfTheName)
{
    // Only the file name is filled in, so the order can come from nothing else in the record.
    auto record = [](const char *name) {
        ModelRecord r;
        r.fileName = QString::fromUtf8(name);
        return r;
    };
    struct Case
    {
        const char *name;
        // Fourteen digits from year to second do not fit in 32 bits, hence the 64-bit type.
        qint64 stamp;
    };
    const Case stamps[] = {
        {"방송_20261215093000.mp3", 20261215093000},
        {"방송_2026121593000.mp3", 20261215093000},      // the hour with one digit
        {"20261215100000.mp3", 20261215100000},          // no "_": the whole name
        {"방송_녹음.mp3", 0},                            // no number
        {"방송_20261215093000 (2).mp3", 20261215093000}, // a name numbered because it was taken
    };
    for (const Case &c : stamps)
        EXPECT_EQ(RouteDesktopAllMenuStorage::stampOf(QString::fromUtf8(c.name)), c.stamp) << c.name;

    // Three of the five share the stamp 20261215093000, so the stamp alone cannot order them: the
    // copy marked (2) must come out ahead of the one-digit-hour name that precedes it here. The
    // name without a number has stamp 0 and sinks to the end.
    QList<ModelRecord> records{record("방송_녹음.mp3"), record("방송_2026121593000.mp3"), record("방송_20261215093000 (2).mp3"),
                               record("방송_20261215100000.mp3"), record("방송_20261215093000.mp3")};
    RouteDesktopAllMenuStorage::alignDatas(records);
    QStringList names;
    for (const ModelRecord &r : records)
        names.append(r.fileName);
    // Of one stamp, the name taken later is the newer.
    EXPECT_EQ(names, (QStringList{"방송_20261215100000.mp3", "방송_20261215093000 (2).mp3", "방송_2026121593000.mp3", "방송_20261215093000.mp3",
                                  "방송_녹음.mp3"}));
}

TEST(RecordTile, ShowsTheLengthAsHoursMinutesAndSeconds)
{
    // 59999 ms must give 59 seconds, not a minute: the part below a second is cut off, not
    // rounded. 36000000 ms is ten hours, and zero still prints all three fields.
    const std::pair<qint64, const char *> cases[] = {
        {3723000, "01:02:03"}, {59999, "00:00:59"}, {36000000, "10:00:00"}, {0, "00:00:00"}};
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(TileRecord::lengthText(ms), QString::fromLatin1(text)) << ms;
}

// Gives each test its own folders, preferences and shell. Members are built in the order declared
// and destroyed in reverse, which the fixture relies on: prefs takes its path from dir, durations
// is installed before the shell exists and removed after it is gone, and files refers to an object
// owned by the shell. Keep that order when adding members.
class RecordStorage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::installPreferences(&prefs);
        DesktopFileManager::setDocumentsFolderForTesting(documents.path());
        // Must follow the redirection of the documents folder, so that the manager starts up on
        // the temporary one.
        testing_support::runTask(files.initialize());
    }
    // Runs before the members are destroyed, so the installed preferences pointer is cleared while
    // prefs still exists.
    void TearDown() override
    {
        DesktopFileManager::setDocumentsFolderForTesting(std::nullopt);
        platform::installPreferences(nullptr);
    }

    // The size is in bytes and the content is not audio; the length shown comes from FakeDurations
    // whatever the size. The file is closed, and so flushed, when the helper returns. A failed
    // open ends only this helper, not the calling test.
    void write(const QString &name, qint64 size)
    {
        QFile file(QDir(files.savedRecordPath()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    // The push is started without waiting for its task, and settling then lets the page be built.
    // Returns null when the route on top is not a page route holding the storage screen.
    RouteDesktopAllMenuStorage *open()
    {
        const toolkit::AppContext context = shell.manager.appContext();
        toolkit::fireAndForget(shell.main->navigator()->push(new toolkit::PageRoute([context] { return new RouteDesktopAllMenuStorage(context); })), QStringLiteral("test"));
        shell.settle();
        auto *route = qobject_cast<toolkit::PageRoute *>(shell.main->navigator()->currentRoute());
        return route ? qobject_cast<RouteDesktopAllMenuStorage *>(route->page()) : nullptr;
    }
    static QStringList shownNames(const RouteDesktopAllMenuStorage *screen)
    {
        QStringList names;
        for (const ModelRecord &record : screen->shownRecords())
            names.append(record.fileName);
        return names;
    }
    void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        shell.settle();
    }

    testing_support::FreshProcessState processState;
    QTemporaryDir dir;
    QTemporaryDir documents;
    platform::Preferences prefs{dir.filePath(QStringLiteral("preferences.json"))};
    testing_support::ScopedConfig config;
    FakeDurations durations;
    fakes::FakeUrlLauncher launcher;
    UiShell shell;
    DesktopFileManager &files = shell.manager.providers().desktopFileManager();
};

// Of the six files three are expected. The one ending in .MP3 and the one ending in .mp3.txt are
// left out by name, and d because its length cannot be read, which must also leave a log line. The
// rest appear newest first: 15:00, 11:00, 10:00.
TEST_F(RecordStorage, ListsMp3FilesWhoseLengthCanBeReadShortOnesToo)
{
    write(QStringLiteral("a_20261215100000.mp3"), 100000);
    write(QStringLiteral("b_20261215110000.mp3"), 58000); // 5.8 s at 80 kbit/s
    write(QStringLiteral("c_20261215120000.MP3"), 200000);
    write(QStringLiteral("d_20261215130000.mp3"), 200000);
    write(QStringLiteral("e_20261215140000.mp3.txt"), 200000);
    write(QStringLiteral("f_20261215150000.mp3"), 200000);
    durations.unreadable = {QStringLiteral("d_20261215130000.mp3")};
    testing_support::LogCapture log;

    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() != LoadState::loading; }));
    EXPECT_EQ(shownNames(screen), (QStringList{"f_20261215150000.mp3", "b_20261215110000.mp3", "a_20261215100000.mp3"}));
    EXPECT_TRUE(log.lines.filter(QStringLiteral("d_20261215130000.mp3")).size() > 0);
    ASSERT_EQ(screen->tiles().size(), 3);
    EXPECT_EQ(screen->tiles().at(0)->lengthLabel()->text(), QStringLiteral("녹음길이 - 01:02:03"));
    // The row's mark is the application's note icon in its blue, not a text glyph.
    auto *note = screen->tiles().at(0)->findChild<QLabel *>(QStringLiteral("recordNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().isEmpty());
    const QImage icon = note->pixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    // One fully opaque pixel of exactly the accent colour is enough; partly transparent edge
    // pixels are passed over because their colour is not reliable. Both loops stop at the first
    // hit.
    bool blue = false;
    for (int y = 0; y < icon.height() && !blue; ++y) {
        for (int x = 0; x < icon.width() && !blue; ++x)
            blue = qAlpha(icon.pixel(x, y)) == 255 && QColor(icon.pixel(x, y)) == RoziziTheme::color(ThemeColor::accent);
    }
    EXPECT_TRUE(blue);

    // A file read once is not read again.
    durations.asked.clear();
    testing_support::runTask(screen->onRefresh());
    // The three lengths already known are reused, while the failure is not remembered: d is asked
    // for again, once.
    EXPECT_EQ(durations.asked, QStringList{"d_20261215130000.mp3"});
}

// Two marks are held on one path, and the file has to stay hidden until both are released. While
// hidden it is not even asked for its length.
TEST_F(RecordStorage, OnlyTheRecordingBeingWrittenIsLeftOutUntilItsRecorderLetsItGo)
{
    write(QStringLiteral("done_20261215100000.mp3"), 58000);
    write(QStringLiteral("now_20261215110000.mp3"), 300000);
    const QString writing = QDir(files.savedRecordPath()).filePath(QStringLiteral("now_20261215110000.mp3"));
    DesktopFileManager::WritingMark mark = files.markBeingWritten(writing);
    DesktopFileManager::WritingMark again = files.markBeingWritten(writing); // a second recorder on the same name

    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() != LoadState::loading; }));
    EXPECT_EQ(shownNames(screen), QStringList{"done_20261215100000.mp3"});
    EXPECT_FALSE(durations.asked.contains(QStringLiteral("now_20261215110000.mp3")));

    // Finished with no change to the folder after its last write: listed all the same.
    mark.reset();
    // Moves past the settling delay with the second mark still held, so an unchanged list here
    // means that releasing one of two marks is not enough.
    shell.time.advance(RouteDesktopAllMenuStorage::kSettleMs);
    shell.settle();
    EXPECT_EQ(shownNames(screen), QStringList{"done_20261215100000.mp3"});
    again.reset();
    EXPECT_FALSE(files.isBeingWritten(writing));
    // The clock is advanced on every poll because the list is read again asynchronously, so one
    // step might come too early. The released file then leads, its stamp of 11:00 being later than
    // 10:00.
    ASSERT_TRUE(waitUntil([&] {
        shell.time.advance(RouteDesktopAllMenuStorage::kSettleMs);
        return shownNames(screen) == QStringList{"now_20261215110000.mp3", "done_20261215100000.mp3"};
    }));
}

TEST_F(RecordStorage, AnEmptyFolderShowsTheEmptyTextAndTheFolderButtonAsksTheLauncher)
{
    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::empty; }));
    EXPECT_EQ(screen->content()->findChild<QLabel *>(QStringLiteral("asyncEmpty"))->text(), QStringLiteral("녹음한 방송이 없습니다."));
    tap(screen->folderButton());
    EXPECT_EQ(launcher.openedFolders, QStringList{files.savedRecordPath()});
}

// With no program to open the folder the system's opener fails: the listener is told so, the
// log gets one line of it, and the window went on meanwhile.
TEST_F(RecordStorage, AFolderNothingCanOpenIsToldAndLoggedInOneLine)
{
    testing_support::FailingSystemOpener opener;
    testing_support::LogCapture log;
    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::empty; }));
    tap(screen->folderButton());
    OnebuttonDialog *told = nullptr;
    // The failure is reported some time after the click, so the shell is settled repeatedly until
    // the dialog is up. The pointer is kept outside the lambda for the checks below.
    ASSERT_TRUE(waitUntil([&] {
        shell.settle(100);
        told = qobject_cast<OnebuttonDialog *>(shell.modalContent());
        return told != nullptr;
    }));
    EXPECT_TRUE(testing_support::showsText(told, outside::kFolderNotOpened));
    EXPECT_EQ(QString::fromUtf8(opener.opened()), files.savedRecordPath());
    const QStringList lines = log.plainLines().filter(QLatin1String(testing_support::FailingSystemOpener::kLineEnd));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("could not open 녹음된 방송")));
    told->button()->click();
    shell.settle();
    EXPECT_EQ(shell.modalContent(), nullptr);
}

// Uses two clocks: real waiting lets the folder watcher's events in, while the shell's clock
// stands still, so the list must remain empty. Only advancing that clock by the settling delay may
// bring the file in.
TEST_F(RecordStorage, ANewFileAppearsOnceTheFolderHasSettled)
{
    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->content()->state() == LoadState::empty; }));
    write(QStringLiteral("new_20261215100000.mp3"), 150000);
    QTest::qWait(300); // the watcher's events arrive
    EXPECT_TRUE(screen->shownRecords().isEmpty());
    ASSERT_TRUE(waitUntil([&] {
        shell.time.advance(RouteDesktopAllMenuStorage::kSettleMs);
        return shownNames(screen) == QStringList{"new_20261215100000.mp3"};
    }));
}

TEST_F(RecordStorage, DeletingARowAsksThenRemovesTheFileAndRefreshes)
{
    write(QStringLiteral("a_20261215100000.mp3"), 100000);
    write(QStringLiteral("b_20261215110000.mp3"), 100000);
    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == 2; }));

    // Refusal comes first, so both rows are still there for the pass that consents. The top row is
    // b, the newer one, which leaves a at the end.
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        TileRecord *first = screen->tiles().at(0);
        // Copied before the click, since the tile may no longer exist once the list has been
        // refreshed.
        const QString path = first->record().relativePath;
        tap(first->deleteButton());
        auto *dialog = shell.shownModal<TwobuttonDialog>();
        ASSERT_NE(dialog, nullptr);
        tap(consent ? dialog->firstButton() : dialog->secondButton());
        // After a refusal the count is already 2 and this passes at once; only the consenting pass
        // has a refresh to wait for.
        ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == (consent ? 1 : 2); }));
        EXPECT_EQ(QFile::exists(path), !consent);
    }
    EXPECT_EQ(shownNames(screen), QStringList{"a_20261215100000.mp3"});
}

// Shows a single tile as the page, with a counter in place of the list's refresh. A missing file
// must give no message, a path that cannot be removed must give one, and both must ask for a
// refresh exactly once.
TEST_F(RecordStorage, AFileAlreadyGoneCountsAsDeletedAndOneTheSystemKeepsIsSaidSo)
{
    const QString gone = dir.filePath(QStringLiteral("gone_20261215100000.mp3"));
    // A folder with something in it cannot be removed as a file, even by root.
    const QString kept = dir.filePath(QStringLiteral("kept_20261215110000.mp3"));
    ASSERT_TRUE(QDir().mkpath(kept + QStringLiteral("/inside")));
    for (const auto &[path, refused] : {std::pair{gone, false}, std::pair{kept, true}}) {
        SCOPED_TRACE(path.toStdString());
        int refreshed = 0;
        TileRecord *tile = nullptr;
        const toolkit::AppContext context = shell.manager.appContext();
        const ModelRecord record = ModelRecord::fromFile(0, path, 100000, 1000, 0);
        // The tile pointer and the counter are captured by reference, so the page must be popped
        // before this pass of the loop ends; the context and the record are copied.
        toolkit::fireAndForget(shell.main->navigator()->push(new toolkit::PageRoute([&, context, record] {
            tile = new TileRecord(context, record, [&refreshed] { ++refreshed; });
            return tile;
        })),
                               QStringLiteral("test"));
        shell.settle();
        ASSERT_NE(tile, nullptr);
        tap(tile->deleteButton());
        auto *question = shell.shownModal<TwobuttonDialog>();
        ASSERT_NE(question, nullptr);
        tap(question->firstButton());
        // Null when the deletion counted as done; the label search below then runs over an empty
        // list and said stays false.
        auto *message = qobject_cast<NobuttonDialog *>(shell.modalContent());
        EXPECT_EQ(message != nullptr, refused);
        bool said = false;
        for (const QLabel *label : message ? message->findChildren<QLabel *>() : QList<QLabel *>{})
            said = said || label->text() == QStringLiteral("파일을 삭제하지 못했습니다.");
        EXPECT_EQ(said, refused);
        // The list is read again either way, after the message.
        ASSERT_TRUE(waitUntil([&] {
            // Advances by the message's own closing time, since it has no button to press and the
            // refresh comes only after it.
            shell.settle(NobuttonDialog::kAutoCloseMs);
            return refreshed == 1;
        }));
        shell.main->navigator()->pop();
        shell.settle();
    }
    // The refused path must still be a folder, so the failed deletion did not take it away.
    EXPECT_TRUE(QFileInfo(kept).isDir());
}

} // namespace
