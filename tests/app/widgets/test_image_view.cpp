#include "app/managers/manager_auth.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/app_config.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_time.h"
#include "tests/app/widgets/picture_host.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testing_support::waitUntil;

namespace {

QByteArray png(QColor color)
{
    return testing_support::pngBytes(color, QSize(20, 10));
}

// A broadcaster's picture server and another one, the application's cache in a temporary
// folder, the device data known.
struct Fixture
{
    fakes::VirtualTime time;
    fakes::FakeHttpServer broadcaster;
    fakes::FakeHttpServer elsewhere;
    std::optional<picture_testing::PictureHost> host;

    Fixture()
    {
        broadcaster.listen();
        host.emplace(broadcaster.origin());
        elsewhere.listen();
        for (auto *server : {&broadcaster, &elsewhere}) {
            server->route(QStringLiteral("/upload/img_new/red.png"), fakes::FakeReply::bytes(png(Qt::red), "image/png"));
            server->route(QStringLiteral("/upload/img_new/blue.png"), fakes::FakeReply::bytes(png(Qt::blue), "image/png"));
            server->route(QStringLiteral("/upload/img_new/broken.png"), fakes::FakeReply::bytes("not a picture", "image/png"));
        }
    }

    static QString at(const fakes::FakeHttpServer &server, const QString &path) { return server.origin().toString() + path; }

    static bool loaded(const RoziziImageView &view)
    {
        return waitUntil([&] { return view.state() != RoziziImageView::State::loading; });
    }
};

TEST(RoziziImageView, PathsDecideBetweenAssetsAndNetworkPicturesAndNothingElseIsRead)
{
    Fixture f;
    // A real picture on disk whose path contains "http": never read from the file system.
    const QString local = f.host->dir.path() + QStringLiteral("/http_local.png");
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png(Qt::red));
    file.close();

    struct Case
    {
        QString path;
        bool network;
        RoziziImageView::State state;
    };
    const QList<Case> cases{
        {QStringLiteral("assets/images/ic_dialog/ic_question.png"), false, RoziziImageView::State::picture},
        {QStringLiteral("assets/images/ic_dialog/ic_missing.png"), false, RoziziImageView::State::error},
        {QString(), false, RoziziImageView::State::error},
        {local, true, RoziziImageView::State::error},
        {QUrl::fromLocalFile(local).toString(), true, RoziziImageView::State::error},
        {QStringLiteral("/upload/img_new/http_photo.png"), true, RoziziImageView::State::error},
        {Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png")), true, RoziziImageView::State::picture},
        // A record without its picture's name: the folder is never asked for.
        {Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/")), true, RoziziImageView::State::error},
        {Fixture::at(f.broadcaster, QStringLiteral("/upload/img_cs_event/")), true, RoziziImageView::State::error},
        {Fixture::at(f.broadcaster, QString()), true, RoziziImageView::State::error},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RoziziImageView::isNetworkPath(c.path), c.network) << qPrintable(c.path);
        RoziziImageView view({.path = c.path, .width = 30});
        ASSERT_TRUE(Fixture::loaded(view));
        EXPECT_EQ(view.state(), c.state) << qPrintable(c.path);
    }
    EXPECT_EQ(f.broadcaster.requests().size(), 1);
}

// A row built anew (a list refreshed, a page shown again) shows the picture its box showed
// before at once, from the pixels kept decoded: no blank frame where the same picture was. A
// view of another box, of another picture, or one whose box follows its layout, loads it as a
// first view does.
TEST(RoziziImageView, AViewBuiltAgainShowsThePictureItsBoxShowedBeforeAtOnce)
{
    Fixture f;
    const QString red = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png"));
    const QString blue = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/blue.png"));
    {
        RoziziImageView first({.path = red, .fit = BoxFit::cover, .width = 40, .height = 40});
        ASSERT_TRUE(Fixture::loaded(first));
        ASSERT_EQ(first.state(), RoziziImageView::State::picture);
    }
    const qsizetype asked = f.broadcaster.requests().size();
    struct Case
    {
        const char *what;
        RoziziImageView::Options options;
        bool atOnce;
        QColor colour;
    };
    const Case cases[] = {
        {"the same box", {.path = red, .fit = BoxFit::cover, .width = 40, .height = 40}, true, Qt::red},
        {"the same box, drawn as a silhouette", {.path = red, .fit = BoxFit::cover, .width = 40, .height = 40, .color = Qt::white}, true, Qt::white},
        {"the same box, fitted otherwise", {.path = red, .fit = BoxFit::contain, .width = 40, .height = 40}, true, Qt::red},
        {"a box of another size", {.path = red, .fit = BoxFit::cover, .width = 60, .height = 60}, false, Qt::red},
        {"a box that follows the layout", {.path = red, .fit = BoxFit::cover}, false, Qt::red},
        {"another picture in the same box", {.path = blue, .fit = BoxFit::cover, .width = 40, .height = 40}, false, Qt::blue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RoziziImageView view(c.options);
        EXPECT_EQ(view.state() == RoziziImageView::State::picture, c.atOnce);
        ASSERT_TRUE(Fixture::loaded(view));
        ASSERT_EQ(view.state(), RoziziImageView::State::picture);
        EXPECT_EQ(view.image().pixelColor(view.image().rect().center()), c.colour);
    }
    // Only the other picture was asked for; the rest came from memory or the disk cache.
    EXPECT_EQ(f.broadcaster.requests().size(), asked + 1);
}

// A picture filling the width of a column is as high as its aspect makes it, also where the
// column is taller than the view that scrolls it (it gets its least height there).
TEST(RoziziImageView, TheApplicationsPicturesAreKeptInTheUsersOwnCacheLocation)
{
    RoziziImageView::setCacheForTesting(nullptr);
    EXPECT_EQ(RoziziImageView::cacheConfig().config().folder,
              QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pcxufdFwzlwEdp"));
    RoziziImageView::setCacheForTesting(nullptr);
}

TEST(RoziziImageView, APictureFillingTheWidthKeepsItsAspect)
{
    Fixture f;
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    scroll.setFrameShape(QFrame::NoFrame);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new RoziziImageView({.path = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png")),
                                      .fit = BoxFit::fitWidth});
    layout->addWidget(view);
    auto *below = new QWidget;
    below->setFixedHeight(600);
    layout->addWidget(below);
    scroll.setWidget(column);
    scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll.resize(300, 400);
    scroll.show();
    ASSERT_TRUE(Fixture::loaded(*view));
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return view->width() == 300;
    }));
    EXPECT_EQ(view->height(), 150); // 20 × 10
}

// A view given only its height asks a layout for the picture's width at that height, but
// placed across a wider box it takes that box and draws its picture as its alignment says
// (a programme's title picture centred over its header), not at the box's left edge.
TEST(RoziziImageView, AViewGivenOnlyItsHeightTakesTheBoxItIsPlacedIn)
{
    Fixture f;
    QWidget header;
    header.resize(432, 200);
    auto *view = new RoziziImageView({.path = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png")),
                                      .fit = BoxFit::fitHeight,
                                      .height = 60,
                                      .alignment = Qt::AlignBottom | Qt::AlignHCenter},
                                     &header);
    header.show();
    ASSERT_TRUE(Fixture::loaded(*view));
    EXPECT_EQ(view->sizeHint(), QSize(120, 60)); // 20 × 10 at 60 high
    view->setGeometry(0, 100, 432, 60);
    EXPECT_EQ(view->geometry(), QRect(0, 100, 432, 60));
    EXPECT_EQ(view->drawnRect(), QRectF(156, 0, 120, 60));

    // In a row it keeps the picture's width at its height.
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *inRow = new RoziziImageView({.path = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png")), .height = 30});
    layout->addWidget(inRow);
    layout->addStretch(1);
    row.resize(400, 30);
    row.show();
    ASSERT_TRUE(Fixture::loaded(*inRow));
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return inRow->width() == 60;
    })) << inRow->width();
}

TEST(RoziziImageView, TheUserAgentIsReadAtEachLoadAndGoesOnlyToTheBroadcaster)
{
    Fixture f;
    RoziziImageView first({.path = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png"))});
    ASSERT_TRUE(Fixture::loaded(first));
    EXPECT_EQ(first.state(), RoziziImageView::State::picture);
    const QByteArray before = f.broadcaster.requests().value(0).header("user-agent");
    EXPECT_EQ(before, QByteArray("Rozizi/3/") + AuthManager::appVer().toUtf8() + QByteArray("/0"));

    // The same picture again comes from the cache, without a second request.
    RoziziImageView again({.path = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png"))});
    ASSERT_TRUE(Fixture::loaded(again));
    EXPECT_EQ(again.state(), RoziziImageView::State::picture);
    EXPECT_EQ(f.broadcaster.requests().size(), 1);

    AuthManager::setUserNo(4321); // signed in
    RoziziImageView after({.path = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/blue.png"))});
    ASSERT_TRUE(Fixture::loaded(after));
    EXPECT_TRUE(f.broadcaster.requests().value(1).header("user-agent").endsWith("/4321"));

    RoziziImageView foreign({.path = Fixture::at(f.elsewhere, QStringLiteral("/upload/img_new/red.png"))});
    ASSERT_TRUE(Fixture::loaded(foreign));
    EXPECT_EQ(foreign.state(), RoziziImageView::State::picture);
    EXPECT_FALSE(f.elsewhere.requests().value(0).header("user-agent").startsWith("Rozizi/"));
}

TEST(RoziziImageView, AFailingPictureShowsTheErrorControlOrTheGreyNoPictureBox)
{
    Fixture f;
    RoziziImageView missing({.path = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/none.png")), .width = 40, .height = 30});
    RoziziImageView broken({.path = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/broken.png")),
                            .width = 40,
                            .height = 30,
                            .errorWidget = [] { return new QLabel(QStringLiteral("custom")); }});
    EXPECT_EQ(missing.size(), QSize(40, 30)); // the placeholder keeps the box while it loads
    ASSERT_TRUE(Fixture::loaded(missing));
    ASSERT_TRUE(Fixture::loaded(broken));
    EXPECT_EQ(missing.state(), RoziziImageView::State::error);
    ASSERT_NE(missing.errorControl(), nullptr);
    EXPECT_EQ(missing.errorControl()->size(), QSize(40, 30));
    const QImage shot = missing.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), RoziziImageView::kNoImageColor);
    bool drawn = false; // the no-picture asset inside the grey box
    for (int x = 0; x < shot.width(); ++x)
        drawn = drawn || shot.pixelColor(x, 15) != RoziziImageView::kNoImageColor;
    EXPECT_TRUE(drawn);
    auto *custom = qobject_cast<QLabel *>(broken.errorControl());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->text(), QStringLiteral("custom"));
}

TEST(RoziziImageView, FitColourAndShapeShapeTheDrawing)
{
    Fixture f;
    const QString red = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png")); // 20 x 10
    RoziziImageView circle({.path = red, .fit = BoxFit::fill, .width = 20, .height = 20, .shape = BoxShape::circle});
    RoziziImageView tinted({.path = red, .fit = BoxFit::fill, .width = 20, .height = 20, .color = QColor(Qt::blue)});
    RoziziImageView byWidth({.path = red, .width = 40});
    ASSERT_TRUE(Fixture::loaded(circle));
    ASSERT_TRUE(Fixture::loaded(tinted));
    ASSERT_TRUE(Fixture::loaded(byWidth));
    EXPECT_EQ(circle.grab().toImage().pixelColor(0, 0), QColor(Qt::red)); // not clipped to the circle
    EXPECT_EQ(tinted.grab().toImage().pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(byWidth.size(), QSize(40, 20)); // a given width keeps the picture's aspect ratio

    RoziziImageView contained({.path = red, .fit = BoxFit::contain, .width = 20, .height = 20});
    ASSERT_TRUE(Fixture::loaded(contained));
    const QImage shot = contained.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(10, 1), QColor(Qt::red)); // letterboxed above and below
}

// A network picture is decoded no larger than its fixed box needs (a large cover drawn small
// would hold megabytes while its tile lives), keeping its aspect and what each fit shows.
TEST(RoziziImageView, APictureIsDecodedAtTheSizeItsBoxNeeds)
{
    Fixture f;
    // 600 x 300: red on the left half, blue on the right.
    QImage wide(600, 300, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QPainter(&wide).fillRect(300, 0, 300, 300, Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    f.broadcaster.route(QStringLiteral("/upload/img_new/wide.png"), fakes::FakeReply::bytes(bytes, "image/png"));
    const QString large = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/wide.png"));
    const QString small = Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/red.png")); // 20 x 10

    struct Case
    {
        const char *what;
        RoziziImageView::Options options;
        QSize decoded;
        QSize view;
    };
    const Case cases[] = {
        {"cover in a square", {.path = large, .fit = BoxFit::cover, .width = 50, .height = 50}, QSize(100, 50), QSize(50, 50)},
        {"contain in a square", {.path = large, .fit = BoxFit::contain, .width = 50, .height = 50}, QSize(100, 50), QSize(50, 50)},
        {"a given width", {.path = large, .width = 60}, QSize(60, 30), QSize(60, 30)},
        {"a given height", {.path = large, .height = 40}, QSize(80, 40), QSize(80, 40)},
        {"a box of no size", {.path = large, .width = 0, .height = 0}, QSize(1, 1), QSize(0, 0)},
        {"its own pixels", {.path = large, .fit = BoxFit::none, .width = 50, .height = 50}, QSize(600, 300), QSize(50, 50)},
        {"no side given", {.path = large}, QSize(600, 300), QSize(600, 300)},
        {"smaller than its box", {.path = small, .fit = BoxFit::cover, .width = 40, .height = 40}, QSize(20, 10), QSize(40, 40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RoziziImageView view(c.options);
        ASSERT_TRUE(Fixture::loaded(view));
        ASSERT_EQ(view.state(), RoziziImageView::State::picture);
        EXPECT_EQ(view.image().size(), c.decoded);
        EXPECT_EQ(view.sizeHint(), c.view);
    }

    // A cover still shows the middle of the picture: its two halves meet in the middle.
    RoziziImageView cover({.path = large, .fit = BoxFit::cover, .width = 50, .height = 50});
    ASSERT_TRUE(Fixture::loaded(cover));
    const QImage shot = cover.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 25), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(45, 25), QColor(Qt::blue));

    // Without a fixed side the picture is decoded again at the size the view is drawn at,
    // larger when the view grows, smaller when it shrinks well below it, on a worker thread:
    // until the new one comes the view draws the picture it holds, scaled. The view still
    // asks for the picture's own size.
    RoziziImageView laidOut({.path = large, .fit = BoxFit::contain});
    ASSERT_TRUE(Fixture::loaded(laidOut));
    struct Step
    {
        QSize view;
        QSize decoded;
    };
    const Step steps[] = {
        {QSize(100, 50), QSize(100, 50)},
        {QSize(300, 150), QSize(300, 150)},
        {QSize(250, 125), QSize(300, 150)},
        {QSize(60, 30), QSize(60, 30)},
        {QSize(1000, 500), QSize(600, 300)},
    };
    for (const auto &step : steps) {
        laidOut.resize(step.view);
        QImage drawn = laidOut.grab().toImage();
        EXPECT_EQ(drawn.pixelColor(step.view.width() / 10, step.view.height() / 2), QColor(Qt::red)) << step.view.width();
        EXPECT_TRUE(waitUntil([&] { return laidOut.image().size() == step.decoded; })) << step.view.width();
        drawn = laidOut.grab().toImage();
        EXPECT_EQ(drawn.pixelColor(step.view.width() / 10, step.view.height() / 2), QColor(Qt::red)) << step.view.width();
        EXPECT_EQ(drawn.pixelColor(step.view.width() * 9 / 10, step.view.height() / 2), QColor(Qt::blue)) << step.view.width();
    }
    EXPECT_EQ(laidOut.sizeHint(), QSize(600, 300));

    // A view laid out but never drawn (its page scrolled away or left while the picture
    // arrives) holds the picture at its laid-out size, not whole: whether the picture comes
    // from the cache before the view is laid out, or from the network after.
    f.broadcaster.route(QStringLiteral("/upload/img_new/wide-uncached.png"), fakes::FakeReply::bytes(bytes, "image/png"));
    QWidget page;
    page.resize(200, 200);
    page.show();
    for (const QString &path : {large, Fixture::at(f.broadcaster, QStringLiteral("/upload/img_new/wide-uncached.png"))}) {
        SCOPED_TRACE(path.toStdString());
        RoziziImageView neverDrawn({.path = path, .fit = BoxFit::cover}, &page);
        // Outside the page, so never painted; only a little smaller than the picture, where
        // the margin that spares a resized window a decode at every step would keep it whole.
        neverDrawn.setGeometry(0, 1000, 500, 250);
        neverDrawn.show();
        ASSERT_TRUE(Fixture::loaded(neverDrawn));
        EXPECT_TRUE(waitUntil([&] { return neverDrawn.image().size() == QSize(500, 250); })) << neverDrawn.image().width();
        EXPECT_EQ(neverDrawn.sizeHint(), QSize(600, 300));
    }
}

} // namespace
