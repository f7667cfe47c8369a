#include "platform/network_image_cache.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using testing_support::runTask;

namespace {

constexpr qint64 kWeekMs = 7LL * 24 * 60 * 60 * 1000;

QByteArray png(QColor color)
{
    return testing_support::pngBytes(color);
}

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

    std::unique_ptr<platform::NetworkImageCache> cache(int maxObjects = 1000)
    {
        return std::make_unique<platform::NetworkImageCache>(
            platform::ImageCacheConfig{QStringLiteral("key"), kWeekMs, maxObjects, dir.path() + QStringLiteral("/images")});
    }

    QUrl url(const QString &path) const { return QUrl(server.origin().toString() + path); }
    qsizetype requests(const QString &path) const { return server.requestsTo(path).size(); }
};

TEST(NetworkImageCache, AFreshCopyServesWithoutARequestAndAStaleOneIsFetchedAgain)
{
    Fixture f;
    auto cache = f.cache();
    const platform::ImageRequestHeaders headers{{"user-agent", "Rozizi/3/100/0"}};
    auto first = runTask(cache->getFile(f.url(QStringLiteral("/a.png")), headers));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, png(Qt::red));
    EXPECT_EQ(f.server.requestsTo(QStringLiteral("/a.png")).value(0).header("user-agent"), QByteArray("Rozizi/3/100/0"));

    f.time.clock.add(kWeekMs - 1);
    EXPECT_EQ(runTask(cache->getFile(f.url(QStringLiteral("/a.png")))), first);
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);

    f.time.clock.add(1);
    EXPECT_EQ(runTask(cache->getFile(f.url(QStringLiteral("/a.png")))), first);
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 2);

    // A stale copy whose refresh fails still serves.
    f.server.route(QStringLiteral("/a.png"), fakes::FakeReply::text("gone", 500));
    f.time.clock.add(kWeekMs);
    EXPECT_EQ(runTask(cache->getFile(f.url(QStringLiteral("/a.png")))), first);
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 3);
}

TEST(NetworkImageCache, TheLeastRecentlyUsedPicturesGoBeyondTheLimit)
{
    Fixture f;
    auto cache = f.cache(2);
    runTask(cache->getFile(f.url(QStringLiteral("/a.png"))));
    f.time.clock.add(1000);
    runTask(cache->getFile(f.url(QStringLiteral("/b.png"))));
    f.time.clock.add(1000);
    runTask(cache->getFile(f.url(QStringLiteral("/a.png")))); // a is used again
    f.time.clock.add(1000);
    runTask(cache->getFile(f.url(QStringLiteral("/c.png"))));
    EXPECT_EQ(cache->objectCount(), 2);
    // Two pictures and the index are left in the folder.
    EXPECT_EQ(QDir(f.dir.path() + QStringLiteral("/images")).entryList(QDir::Files).size(), 3);
    runTask(cache->getFile(f.url(QStringLiteral("/a.png"))));
    runTask(cache->getFile(f.url(QStringLiteral("/b.png"))));
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);
    EXPECT_EQ(f.requests(QStringLiteral("/b.png")), 2);
}

TEST(NetworkImageCache, TheIndexOutlivesTheRunAndABrokenOneStartsEmpty)
{
    Fixture f;
    runTask(f.cache()->getFile(f.url(QStringLiteral("/a.png"))));
    auto again = f.cache();
    EXPECT_EQ(runTask(again->getFile(f.url(QStringLiteral("/a.png")))), png(Qt::red));
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);
    again.reset();

    QFile index(f.dir.path() + QStringLiteral("/images/key.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("{not json");
    index.close();
    EXPECT_EQ(f.cache()->objectCount(), 0);
}

TEST(NetworkImageCache, OnlyWebAddressesAreFetchedAndFailuresGiveNothing)
{
    Fixture f;
    auto cache = f.cache();
    QFile local(f.dir.path() + QStringLiteral("/http_picture.png"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(png(Qt::red));
    local.close();
    for (const QString &address : {QUrl::fromLocalFile(local.fileName()).toString(), QStringLiteral("ftp://127.0.0.1/a.png"),
                                   QStringLiteral("http:/a.png"), QStringLiteral("/upload/img_new/http_a.png"), QString()}) {
        EXPECT_FALSE(runTask(cache->getFile(QUrl(address))).has_value()) << qPrintable(address);
    }
    EXPECT_TRUE(f.server.requests().isEmpty());

    f.server.route(QStringLiteral("/empty.png"), fakes::FakeReply::bytes({}, "image/png"));
    EXPECT_FALSE(runTask(cache->getFile(f.url(QStringLiteral("/missing.png")))).has_value()); // 404
    EXPECT_FALSE(runTask(cache->getFile(f.url(QStringLiteral("/empty.png")))).has_value());
    EXPECT_EQ(cache->objectCount(), 0);
}

TEST(NetworkImageCache, RequestsForOneAddressShareOneDownload)
{
    Fixture f;
    auto cache = f.cache();
    auto one = cache->getFile(f.url(QStringLiteral("/a.png")));
    auto two = cache->getFile(f.url(QStringLiteral("/a.png")));
    EXPECT_EQ(runTask(std::move(one)), png(Qt::red));
    EXPECT_EQ(runTask(std::move(two)), png(Qt::red));
    EXPECT_EQ(f.requests(QStringLiteral("/a.png")), 1);
}

} // namespace
