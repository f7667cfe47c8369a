// The gallery's layout checks on planted pictures: each check must fail the fault it is for.
#include "app/widgets/controls/rozizi_image_view.h"
#include "testkit/fake_http_server.h"
#include "tests/app/widgets/picture_host.h"
#include "tests/gallery/gallery_layout_checks.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// A picture server with a 20 × 10 and a 600 × 300 picture, the application's cache in a
// temporary folder.
struct PictureServer
{
    fakes::FakeHttpServer server;
    std::optional<picture_testing::PictureHost> host;

    PictureServer()
    {
        server.listen();
        server.route(QStringLiteral("/upload/img_new/small.png"),
                     fakes::FakeReply::bytes(testing_support::pngBytes(Qt::red, QSize(20, 10)), "image/png"));
        server.route(QStringLiteral("/upload/img_new/large.png"),
                     fakes::FakeReply::bytes(testing_support::pngBytes(Qt::blue, QSize(600, 300)), "image/png"));
        host.emplace(server.origin());
    }

    QString at(const char *name) const { return server.origin().toString() + QStringLiteral("/upload/img_new/") + QLatin1String(name); }
};

bool mentionsStretch(const QStringList &faults)
{
    return std::any_of(faults.cbegin(), faults.cend(), [](const QString &fault) { return fault.contains(QLatin1String("stretched")); });
}

// A picture drawn more than 1.5 times its own pixels in either direction fails; one drawn at
// its size, smaller, or just 1.5 times, passes. The large picture is decoded down to its box,
// so only its own size tells how it is drawn.
TEST(GalleryLayoutChecks, APictureDrawnLargerThanOneAndAHalfTimesItsSourceFails)
{
    PictureServer pictures;
    struct Case
    {
        const char *what;
        const char *picture;
        BoxFit fit;
        QSize box;
        bool stretched;
    };
    const Case cases[] = {
        {"a thumbnail on a wide card", "small.png", BoxFit::cover, QSize(400, 200), true},
        {"covering a square four times its height", "small.png", BoxFit::cover, QSize(40, 40), true},
        {"filled higher only", "small.png", BoxFit::fill, QSize(20, 16), true},
        {"filled wider only", "small.png", BoxFit::fill, QSize(31, 10), true},
        {"just one and a half times", "small.png", BoxFit::fill, QSize(30, 15), false},
        {"at its own size", "small.png", BoxFit::cover, QSize(20, 10), false},
        {"contained in a large box", "small.png", BoxFit::scaleDown, QSize(400, 200), false},
        {"a large picture on a small card", "large.png", BoxFit::cover, QSize(50, 50), false},
        {"a large picture at its size", "large.png", BoxFit::cover, QSize(432, 216), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(432, 768);
        auto *view = new RoziziImageView({.path = pictures.at(c.picture), .fit = c.fit, .width = c.box.width(), .height = c.box.height()},
                                         &window);
        window.show();
        ASSERT_TRUE(testing_support::waitUntil([&] { return view->state() != RoziziImageView::State::loading; }));
        ASSERT_EQ(view->state(), RoziziImageView::State::picture);
        const QStringList faults = gallery::layoutFaults(&window);
        EXPECT_EQ(mentionsStretch(faults), c.stretched) << qPrintable(faults.join(QLatin1Char('\n')));
    }
}

} // namespace
