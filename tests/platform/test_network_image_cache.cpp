/*
 * Runs the picture cache against a fake HTTP server, a temporary folder and virtual time, and
 * judges it by what can be seen from outside: the bytes it answers, the requests that reached the
 * server, the files in the folder and the addresses in its JSON index. Most tests go through
 * fetch(), which also lets the disk work that follows settle, so files can be checked right after
 * it. Moving the virtual time makes pictures stale and brings on the delayed index write. A second
 * cache on the same folder stands for the next start of the program.
 */
#include "platform/network_image_cache.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

using testing_support::LogCapture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// 604,800,000 ms. The tests meet it in two roles: the age at which a copy is fetched again, and
// the time without use after which a picture is deleted.
constexpr qint64 kWeekMs = 7LL * 24 * 60 * 60 * 1000;

QByteArray png(QColor color)
{
    return testing_support::pngBytes(color);
}

// The picture, once what follows from it on the disk thread (its file, its entry) is done.
std::optional<QByteArray> fetch(platform::NetworkImageCache &cache, QUrl url, platform::ImageRequestHeaders headers = {})
{
    std::optional<QByteArray> bytes = runTask(cache.getFile(std::move(url), std::move(headers)));
    // Disk work and event loop hand over to each other: a finished disk job may post a result
    // that, once processed, queues the next job. One round could stop halfway, so there are three.
    for (int i = 0; i < 3; ++i) {
        cache.waitForDisk();
        QCoreApplication::processEvents();
    }
    return bytes;
}

// What one test needs, with nothing shared between tests. The virtual time is the first member, so
// it is in place before the server starts and goes last. Caches are made after the fixture and so
// are gone before its folder and server are.
struct Fixture
{
    fakes::VirtualTime time;
    QTemporaryDir dir;
    fakes::FakeHttpServer server;

    Fixture()
    {
        server.listen();
        server.route(QStringLiteral("/a.png"), fakes::FakeReply::bytes(png(Qt::red), "image/png"));
        server.route(QStringLiteral("/b.png"), fakes::FakeReply::bytes(png(Qt::green), "image/png"));
        server.route(QStringLiteral("/c.png"), fakes::FakeReply::bytes(png(Qt::blue), "image/png"));
    }

    // Each call makes a new cache on the same folder. The folder is not created here; that is left
    // to the cache.
    std::unique_ptr<platform::NetworkImageCache> cache(int maxObjects = 1000)
    {
        return std::make_unique<platform::NetworkImageCache>(
            platform::ImageCacheConfig{QStringLiteral("key"), kWeekMs, maxObjects, dir.path() + QStringLiteral("/images")});
    }

    QUrl url(const QString &path) const { return QUrl(server.origin().toString() + path); }
    QString folder() const { return dir.path() + QStringLiteral("/images"); }
    // Counts the index as well, once it is written: two pictures and key.json make three.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files); }
    // The addresses the index on disk lists.
    QStringList indexed() const
    {
        // A missing index gives the same empty list as one without objects, so an empty result
        // alone does not tell which it was.
        QFile index(folder() + QStringLiteral("/key.json"));
        if (!index.open(QIODevice::ReadOnly))
            return {};
        QStringList urls;
        for (const QJsonValue &object : QJsonDocument::fromJson(index.readAll())[QStringLiteral("objects")].toArray())
            urls.append(QUrl(object[QStringLiteral("url")].toString()).path());
        // Sorted, so that comparisons do not depend on the order in which the cache lists its
        // objects.
        urls.sort();
        return urls;
    }
    qsizetype requests(const QString &path) const { return server.requestsTo(path).size(); }
};

TEST(NetworkImageCache, AFreshCopyServesWithoutARequestAndAStaleOneIsFetchedAgain)
{
    Fixture f;
    auto cache = f.cache();
    const platform::ImageRequestHeaders headers{{"user-agent", "Rozizi/3/100/0"}};
    auto first = fetch(*cache, f.url(QStringLiteral("/a.png")), headers);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, png(Qt::red));
    EXPECT_EQ(f.server.requestsTo(QStringLiteral("/a.png")).value(0).header("user-agent"), QByteArray("Rozizi/3/100/0"));

    // The copy is now 604,799,999 ms old and still fresh. The single millisecond added further
    // down makes it exactly a week old, which already counts as stale.
    f.time.clock.add(kWeekMs - 1);
    EXPECT_EQ(fetch(*cache, f.url(QStringLiteral("/a.png"))), first);
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);

    f.time.clock.add(1);
    EXPECT_EQ(fetch(*cache, f.url(QStringLiteral("/a.png"))), first);
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 2);

    // A stale copy whose refresh fails still serves.
    f.server.route(QStringLiteral("/a.png"), fakes::FakeReply::text("gone", 500));
    // The refresh above started a new week, so a whole one must pass again. The third request
    // shows that a refresh was tried before the old copy was served.
    f.time.clock.add(kWeekMs);
    EXPECT_EQ(fetch(*cache, f.url(QStringLiteral("/a.png"))), first);
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 3);
}

TEST(NetworkImageCache, TheLeastRecentlyUsedPicturesGoBeyondTheLimit)
{
    Fixture f;
    auto cache = f.cache(2);
    // Last uses by the clock: a at 0, b at 1000, a again at 2000, c at 3000. With room for two, c
    // pushes out b, although a was fetched earlier.
    fetch(*cache, f.url(QStringLiteral("/a.png")));
    f.time.clock.add(1000);
    fetch(*cache, f.url(QStringLiteral("/b.png")));
    f.time.clock.add(1000);
    fetch(*cache, f.url(QStringLiteral("/a.png"))); // a is used again
    f.time.clock.add(1000);
    fetch(*cache, f.url(QStringLiteral("/c.png")));
    EXPECT_EQ(cache->objectCount(), 2);
    // Two pictures and the index are left in the folder.
    f.time.advance(platform::NetworkImageCache::kIndexWriteDelayMs);
    cache->waitForDisk();
    EXPECT_EQ(f.files().size(), 3);
    // The order counts. Fetching b again pushes out another picture, and if it came first that
    // would be a, last used before c; a would then need a second request.
    fetch(*cache, f.url(QStringLiteral("/a.png")));
    fetch(*cache, f.url(QStringLiteral("/b.png")));
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);
    EXPECT_EQ(f.requests(QStringLiteral("/b.png")), 2);
}

TEST(NetworkImageCache, TheIndexOutlivesTheRunAndABrokenOneStartsEmpty)
{
    Fixture f;
    // The temporary cache goes at the end of this statement with no virtual time passed, so the
    // index the next cache reads was written as this one went.
    fetch(*f.cache(), f.url(QStringLiteral("/a.png")));
    auto again = f.cache();
    EXPECT_EQ(fetch(*again, f.url(QStringLiteral("/a.png"))), png(Qt::red));
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);
    // Gone before the index is spoiled, as a cache that goes may still write its own index over
    // it.
    again.reset();

    QFile index(f.dir.path() + QStringLiteral("/images/key.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("{not json");
    index.close();
    EXPECT_EQ(f.cache()->objectCount(), 0);
}

TEST(NetworkImageCache, PicturesAreKeptOnlyInAFolderOfTheUsersOwnClosedToOthers)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Every right of group and others. Together with ownerOnly it forms the mask for the final
    // check of the folder's rights.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One state of the folder before the cache starts. A refusal is the text expected in the log;
    // it also decides how many requests and files are expected.
    struct Case
    {
        const char *name;
        // Prepares the folder (it and its parent are missing before).
        std::function<void(const QString &folder, const QString &elsewhere)> prepare;
        const char *refusal; // nullptr: the folder is used
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"missing: created for the user alone", [](const QString &, const QString &) {}, nullptr},
        {"made by the user for the user alone",
         [&](const QString &folder, const QString &) {
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(QFile::setPermissions(folder, ownerOnly));
         },
         nullptr},
        {"open to other users",
         [&](const QString &folder, const QString &) {
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(QFile::setPermissions(folder, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                           | QFileDevice::ReadOther | QFileDevice::ExeOther));
         },
         "is open to other users"},
        {"belongs to another user",
         [&](const QString &folder, const QString &) {
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(QFile::setPermissions(folder, ownerOnly));
             // Giving a file away takes root, hence needsRoot on this case: other users skip it
             // instead of failing.
             ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
         },
         "belongs to another user", true},
        {"a link to a private folder",
         [&](const QString &folder, const QString &elsewhere) {
             ASSERT_TRUE(QDir().mkpath(elsewhere));
             ASSERT_TRUE(QFile::setPermissions(elsewhere, ownerOnly));
             // Only the parent is made: QFile::link() fails if something already exists under the
             // link's own name.
             ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
             ASSERT_TRUE(QFile::link(elsewhere, folder));
         },
         "is not a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can give a folder to another user
        Fixture f;
        const QString folder = f.dir.path() + QStringLiteral("/cache/images");
        const QString elsewhere = f.dir.path() + QStringLiteral("/elsewhere");
        c.prepare(folder, elsewhere);
        if (c.refusal) {
            // Pictures and an index planted there are neither served nor removed.
            QFile planted(folder + QStringLiteral("/planted"));
            ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
            planted.write(png(Qt::black));
            planted.close();
            QFile index(folder + QStringLiteral("/key.json"));
            ASSERT_TRUE(index.open(QIODevice::WriteOnly));
            // Lists the black picture under the address of a.png with a very distant validTill. A
            // cache that used this index could answer black without a request; the red picture and
            // the two requests below show that it did not.
            index.write(QJsonDocument(QJsonObject{{QStringLiteral("objects"),
                                                   QJsonArray{QJsonObject{{QStringLiteral("url"), f.url(QStringLiteral("/a.png")).toString()},
                                                                          {QStringLiteral("file"), QStringLiteral("planted")},
                                                                          {QStringLiteral("validTill"), 1e15},
                                                                          {QStringLiteral("touched"), 0.0}}}}})
                            .toJson());
            index.close();
        }
        // For a refused folder this is the planted picture and index, and the list must be the
        // same afterwards.
        const QStringList before = QDir(folder).entryList(QDir::Files);
        LogCapture log;
        {
            // The log capture starts before the cache, so it also hears what the constructor
            // reports. The inner block ends the cache before the folder is looked at, which covers
            // anything written as it goes.
            platform::NetworkImageCache cache(platform::ImageCacheConfig{QStringLiteral("key"), kWeekMs, 1000, folder});
            // The second round tells whether the first picture was kept: one request in all if it
            // was, two if not. A refused folder costs the keeping only, as both rounds still
            // answer the picture.
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(fetch(cache, f.url(QStringLiteral("/a.png"))), png(Qt::red));
                f.time.advance(platform::NetworkImageCache::kIndexWriteDelayMs);
                cache.waitForDisk();
            }
            EXPECT_EQ(f.requests(QStringLiteral("/a.png")), c.refusal ? 2 : 1);
        }
        if (c.refusal) {
            // Once for the cache, not once for each of the two pictures.
            EXPECT_EQ(log.count(QStringLiteral("pictures are not kept")), 1);
            EXPECT_TRUE(log.contains(QLatin1String(c.refusal)));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
        } else {
            EXPECT_EQ(log.count(QStringLiteral("pictures are not kept")), 0);
            // Qt also reports the current user's rights as separate bits; the mask leaves those
            // out of the comparison.
            EXPECT_EQ(QFileInfo(folder).permissions() & (ownerOnly | others), ownerOnly);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2); // the picture and the index
        }
    }
}

TEST(NetworkImageCache, OnlyWebAddressesAreFetchedAndFailuresGiveNothing)
{
    Fixture f;
    auto cache = f.cache();
    // The file exists and holds a real picture, so its refusal is not for want of a file. Its name
    // contains "http", which must not pass for a web address.
    QFile local(f.dir.path() + QStringLiteral("/http_picture.png"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(png(Qt::red));
    local.close();
    // A local file, another scheme, http without a host, a path without a scheme, and an empty
    // address. None of them may lead to a request.
    for (const QString &address : {QUrl::fromLocalFile(local.fileName()).toString(), QStringLiteral("ftp://127.0.0.1/a.png"),
                                   QStringLiteral("http:/a.png"), QStringLiteral("/upload/img_new/http_a.png"), QString()}) {
        EXPECT_FALSE(fetch(*cache, QUrl(address)).has_value()) << qPrintable(address);
    }
    EXPECT_TRUE(f.server.requests().isEmpty());

    // A successful answer without any bytes counts as a failure too, just like the 404 below.
    f.server.route(QStringLiteral("/empty.png"), fakes::FakeReply::bytes({}, "image/png"));
    EXPECT_FALSE(fetch(*cache, f.url(QStringLiteral("/missing.png"))).has_value()); // 404
    EXPECT_FALSE(fetch(*cache, f.url(QStringLiteral("/empty.png"))).has_value());
    EXPECT_EQ(cache->objectCount(), 0);
}

// Writing the index for every picture would stall the interface while a list fills: it is
// written once the changes have settled, and when the cache goes.
TEST(NetworkImageCache, TheIndexIsWrittenOnceAfterTheLastChange)
{
    using platform::NetworkImageCache;
    Fixture f;
    auto cache = f.cache();
    fetch(*cache, f.url(QStringLiteral("/a.png")));
    // One millisecond before the delay ends the index is still missing or empty; the next one
    // brings the write.
    f.time.advance(NetworkImageCache::kIndexWriteDelayMs - 1);
    EXPECT_EQ(f.indexed(), QStringList());
    f.time.advance(1);
    cache->waitForDisk();
    EXPECT_EQ(f.indexed(), (QStringList{"/a.png"}));

    // Each change starts the delay anew. The delay counted from b would end 1000 ms after c is
    // fetched, yet the index still lists a alone until the one counted from c is over.
    fetch(*cache, f.url(QStringLiteral("/b.png")));
    f.time.advance(NetworkImageCache::kIndexWriteDelayMs - 1000);
    fetch(*cache, f.url(QStringLiteral("/c.png")));
    f.time.advance(NetworkImageCache::kIndexWriteDelayMs - 1);
    EXPECT_EQ(f.indexed(), (QStringList{"/a.png"}));
    f.time.advance(1);
    cache->waitForDisk();
    EXPECT_EQ(f.indexed(), (QStringList{"/a.png", "/b.png", "/c.png"}));

    f.server.route(QStringLiteral("/d.png"), fakes::FakeReply::bytes(png(Qt::black), "image/png"));
    fetch(*cache, f.url(QStringLiteral("/d.png")));
    // No time has passed since d was fetched, so its entry can only come from the write made as
    // the cache goes. The file is read at once, so that write must be finished when reset()
    // returns.
    cache.reset();
    EXPECT_EQ(f.indexed(), (QStringList{"/a.png", "/b.png", "/c.png", "/d.png"}));
}

// Pictures unused for the stale period go with their files, in a run and at the next start;
// so do pictures that never reached the index.
TEST(NetworkImageCache, PicturesUnusedForTheStalePeriodAreDeleted)
{
    Fixture f;
    auto cache = f.cache();
    fetch(*cache, f.url(QStringLiteral("/a.png")));
    fetch(*cache, f.url(QStringLiteral("/b.png")));
    // Both pictures were last used at 0. b is used again at a week less the write delay; once that
    // delay has passed too, a has been unused for exactly a week and goes, while b was used one
    // delay ago and stays.
    f.time.advance(kWeekMs - platform::NetworkImageCache::kIndexWriteDelayMs);
    fetch(*cache, f.url(QStringLiteral("/b.png"))); // fresh: only its use is noted
    f.time.advance(platform::NetworkImageCache::kIndexWriteDelayMs);
    cache->waitForDisk();
    EXPECT_EQ(f.indexed(), (QStringList{"/b.png"}));
    EXPECT_EQ(f.files().size(), 2); // b and the index
    EXPECT_EQ(cache->objectCount(), 1);
    cache.reset();

    // Forty hexadecimal digits, the length of the names the cache gives its own files, but listed
    // in no index. That makes it an orphan to delete, while notes.txt, of another form, must stay.
    QFile orphan(f.folder() + QStringLiteral("/0123456789abcdef0123456789abcdef01234567"));
    ASSERT_TRUE(orphan.open(QIODevice::WriteOnly));
    orphan.write(png(Qt::red));
    orphan.close();
    QFile foreign(f.folder() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    // The week passes with no cache alive, so it is the next start that has to drop b.
    f.time.clock.add(kWeekMs);
    auto again = f.cache();
    EXPECT_EQ(again->objectCount(), 0);
    // The folder is listed without waitForDisk(), so this holds only if the cleaning is done by
    // the time objectCount() returns. The index stays, as do files that are not the cache's.
    EXPECT_EQ(f.files(), (QStringList{"key.json", "notes.txt"}));
    f.time.advance(platform::NetworkImageCache::kIndexWriteDelayMs);
    again->waitForDisk();
    EXPECT_EQ(f.indexed(), QStringList());
}

// A picture beyond the size limit fails alone and is never read whole: its download stops
// as soon as its announced length or the bytes received pass the limit.
TEST(NetworkImageCache, PicturesBeyondTheSizeLimitFailCleanly)
{
    using platform::NetworkImageCache;
    struct Case
    {
        const char *name;
        fakes::FakeReply reply;
        bool loaded;
    };
    const QByteArray limit(NetworkImageCache::kMaxPictureBytes, 'x');
    const QByteArray beyond(NetworkImageCache::kMaxPictureBytes + 1, 'x');
    // The third case announces no length, so only counting the received bytes can stop it. The
    // last announces 2 to the power of 40 bytes but sends one: it must fail on the announcement,
    // as the rest does not come.
    const Case cases[] = {
        {"at the limit", fakes::FakeReply::bytes(limit, "image/png"), true},
        {"one byte beyond", fakes::FakeReply::bytes(beyond, "image/png"), false},
        {"beyond, without a length", fakes::FakeReply::bytes(beyond, "image/png").declaring(-1), false},
        {"announced beyond, then stalling", fakes::FakeReply::bytes("x", "image/png").declaring(1LL << 40), false},
    };
    Fixture f;
    auto cache = f.cache();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference is the case's position, giving /big0.png to /big3.png. Each case
        // needs an address of its own: a kept picture would be served again and a failed one not
        // asked again.
        const QString path = QStringLiteral("/big%1.png").arg(&c - cases);
        f.server.route(path, c.reply);
        // Not through fetch(), whose wait is not limited here: a download that hangs should fail
        // this case after the given time.
        auto task = cache->getFile(f.url(path));
        // On virtual time the download's own time limit never ends a stalled transfer.
        ASSERT_TRUE(waitUntil([&] { return task.isReady(); }, 20000));
        const auto picture = runTask(std::move(task));
        EXPECT_EQ(picture.has_value(), c.loaded);
        if (picture) {
            EXPECT_EQ(picture->size(), limit.size());
        }
    }
    // Only the picture at the limit is kept.
    EXPECT_EQ(cache->objectCount(), 1);
    // The index is not among the files yet: no virtual time has passed since the picture was kept,
    // so its delayed write is still to come.
    EXPECT_EQ(f.files().size(), 1);
}

// A picture that many rows show and that fails is asked once, not once a row; after five
// minutes it is asked again. A kept copy past its freshness serves meanwhile.
TEST(NetworkImageCache, AFailedAddressIsNotAskedAgainForFiveMinutes)
{
    using platform::NetworkImageCache;
    Fixture f;
    auto cache = f.cache();
    const QUrl late = f.url(QStringLiteral("/late.png"));
    // Three rows ask one after the other, not at once, so it is the remembered failure that saves
    // the later requests, not a shared download.
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(fetch(*cache, late).has_value()); // 404
    EXPECT_EQ(f.requests(QStringLiteral("/late.png")), 1);
    EXPECT_EQ(fetch(*cache, f.url(QStringLiteral("/a.png"))), png(Qt::red)); // others are asked

    // From here on the server would answer. The failure one millisecond before the period ends
    // therefore comes from the cache's memory, as the unchanged request count confirms.
    f.server.route(QStringLiteral("/late.png"), fakes::FakeReply::bytes(png(Qt::green), "image/png"));
    f.time.advance(NetworkImageCache::kFailedRetryMs - 1);
    EXPECT_FALSE(fetch(*cache, late).has_value());
    EXPECT_EQ(f.requests(QStringLiteral("/late.png")), 1);
    f.time.advance(1);
    EXPECT_EQ(fetch(*cache, late), png(Qt::green));
    EXPECT_EQ(f.requests(QStringLiteral("/late.png")), 2);

    // Stale and its refresh failing: the old copy serves without a new request.
    f.time.advance(kWeekMs);
    f.server.route(QStringLiteral("/late.png"), fakes::FakeReply::text("down", 500));
    // The first of these two calls tries a refresh, the third request in all, and falls back on
    // the green copy. The second finds that failure remembered and serves the copy without a
    // fourth.
    EXPECT_EQ(fetch(*cache, late), png(Qt::green));
    EXPECT_EQ(fetch(*cache, late), png(Qt::green));
    EXPECT_EQ(f.requests(QStringLiteral("/late.png")), 3);
}

TEST(NetworkImageCache, RequestsForOneAddressShareOneDownload)
{
    Fixture f;
    auto cache = f.cache();
    auto one = cache->getFile(f.url(QStringLiteral("/a.png")));
    // Asked before the first task has been run to its end, so there is no kept copy to serve yet:
    // only joining the running download keeps the count at one. Both callers still get the bytes.
    auto two = cache->getFile(f.url(QStringLiteral("/a.png")));
    EXPECT_EQ(runTask(std::move(one)), png(Qt::red));
    EXPECT_EQ(runTask(std::move(two)), png(Qt::red));
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);
}

// A disk that does not answer holds the cache's own thread, never the caller's: a kept
// picture whose file blocks on reading (a pipe with no writer yet) leaves the event loop
// running, and is answered once the file gives its bytes.
TEST(NetworkImageCache, AFileThatBlocksOnReadingDoesNotHoldTheEventLoop)
{
    Fixture f;
    auto cache = f.cache();
    ASSERT_EQ(fetch(*cache, f.url(QStringLiteral("/a.png"))), png(Qt::red));
    // Forty question marks match names of exactly forty characters, which finds the picture and
    // leaves out key.json.
    const QStringList kept = QDir(f.folder()).entryList({QStringLiteral("????????????????????????????????????????")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString path = f.folder() + QLatin1Char('/') + kept.first();
    ASSERT_TRUE(QFile::remove(path));
    // Opening a pipe to read waits until someone opens it to write. Whichever thread reads the
    // picture now stands still until the writer below comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    auto task = cache->getFile(f.url(QStringLiteral("/a.png")));
    bool ticked = false;
    // Fires only when the event loop turns, so it shows that the caller's thread is not the one
    // waiting.
    QTimer::singleShot(0, [&] { ticked = true; });
    EXPECT_TRUE(waitUntil([&] { return ticked; }));
    EXPECT_FALSE(task.isReady());

    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    // Blue, while the server and the first fetch gave red: the answer can then only have come from
    // the file, not from memory or a new download.
    writer.write(png(Qt::blue));
    writer.close();
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); }));
    EXPECT_EQ(runTask(std::move(task)), png(Qt::blue));
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);
}

// The first use reads the index and cleans the folder on the cache's own thread: an index
// that blocks on reading (a pipe with no writer yet) leaves the event loop running. Pictures
// asked for meanwhile wait for it: a kept one is then answered from the folder without a
// request, a new one downloaded once; an orphan goes as before.
TEST(NetworkImageCache, TheIndexIsReadAsideAndPicturesAskedMeanwhileWaitForIt)
{
    Fixture f;
    {
        // This cache must be gone before the index is read below, as its going is what writes it.
        auto first = f.cache();
        ASSERT_EQ(fetch(*first, f.url(QStringLiteral("/a.png"))), png(Qt::red));
    }
    const QString indexPath = f.folder() + QStringLiteral("/key.json");
    QFile written(indexPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray index = written.readAll();
    written.close();
    // Without this entry a.png would simply be downloaded again, and the test would not show that
    // a kept picture waits for its index.
    ASSERT_TRUE(index.contains("/a.png"));
    const QString orphan = f.folder() + QStringLiteral("/0123456789abcdef0123456789abcdef01234567");
    QFile planted(orphan);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    ASSERT_TRUE(QFile::remove(indexPath));
    // Takes the place of the index file, so reading it blocks until the writer below opens the
    // pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(indexPath).constData(), 0600), 0);

    auto cache = f.cache();
    // Both are asked while the index is still unread, when the cache cannot yet know that it has
    // the one and lacks the other. Neither may be ready before the index is.
    auto kept = cache->getFile(f.url(QStringLiteral("/a.png")));
    auto fresh = cache->getFile(f.url(QStringLiteral("/c.png")));
    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    EXPECT_TRUE(waitUntil([&] { return ticked; }));
    EXPECT_FALSE(kept.isReady());
    EXPECT_FALSE(fresh.isReady());

    QFile writer(indexPath);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    // The saved bytes unchanged, so the cache learns exactly what the first one had recorded.
    writer.write(index);
    writer.close();
    ASSERT_TRUE(waitUntil([&] { return kept.isReady() && fresh.isReady(); }));
    EXPECT_EQ(runTask(std::move(kept)), png(Qt::red));
    EXPECT_EQ(runTask(std::move(fresh)), png(Qt::blue));
    // The one request for a.png was made by the first cache; this one took the picture from the
    // folder.
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);
    EXPECT_EQ(f.requests(QStringLiteral("/c.png")), 1);
    EXPECT_FALSE(QFile::exists(orphan));
    // Waited for instead of checked at once, because the count may settle a little after both
    // tasks are ready.
    EXPECT_TRUE(waitUntil([&] { return cache->objectCount() == 2; }));
}

} // namespace
