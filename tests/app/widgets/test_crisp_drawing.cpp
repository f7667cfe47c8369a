// Rounded corners and icons as a HiDPI screen shows them. The ratio is the window's own: 1 in
// the ordinary run, 2 in the run of these suites under QT_SCALE_FACTOR=2 (tests/CMakeLists.txt).
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/rounded_clip.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/replies/tile_reply_normal_view.h"
#include "testkit/fake_http_server.h"
#include "tests/app/widgets/picture_host.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

using testing_support::waitUntil;

namespace {

// The ratio the run was started at: QT_SCALE_FACTOR scales every window.
qreal crispExpectedRatio()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

bool crispNear(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

// The window's ground around what a test places in it.
std::unique_ptr<QWidget> crispWindow(QColor ground)
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ground);
    window->setPalette(palette);
    window->resize(200, 160);
    return window;
}

// What the window shows, at its pixel ratio.
QImage crispShot(QWidget &window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.devicePixelRatio(), crispExpectedRatio());
    return shot;
}

// The device pixels of the corner square of side radius at the logical top-left (dx, dy: which
// corner, +1 going right/down from the left/top edge, -1 from the right/bottom one) that are
// neither the inside's colour nor the outside's: the partly covered ones of a smooth edge. A
// 1-bit mask leaves none.
int crispPartlyCovered(const QImage &shot, QRect box, int radius, bool right, bool bottom, QColor inside, QColor outside)
{
    const qreal ratio = shot.devicePixelRatio();
    const int side = qRound(radius * ratio);
    const int x0 = right ? qRound((box.right() + 1) * ratio) - side : qRound(box.left() * ratio);
    const int y0 = bottom ? qRound((box.bottom() + 1) * ratio) - side : qRound(box.top() * ratio);
    int partly = 0;
    for (int y = y0; y < y0 + side; ++y) {
        for (int x = x0; x < x0 + side; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (!crispNear(c, inside) && !crispNear(c, outside))
                ++partly;
        }
    }
    return partly;
}

QColor crispAt(const QImage &shot, QPointF logical)
{
    return shot.pixelColor((logical * shot.devicePixelRatio()).toPoint());
}

} // namespace

// A picture with round corners (a tile's, a thumbnail's, a circle's), the grey box of a picture
// that failed and the ground of one still loading: the corners' edge pixels are partly covered,
// the pixel at the very corner shows the window, the middle the picture.
TEST(RoundedCorners, PicturesAreCutThroughASmoothOutlineAtTheWindowsRatio)
{
    fakes::FakeHttpServer server;
    server.listen();
    picture_testing::PictureHost host(server.origin());
    server.route(QStringLiteral("/upload/img_new/black.png"), fakes::FakeReply::bytes(testing_support::pngBytes(Qt::black, QSize(120, 80)), "image/png"));
    server.route(QStringLiteral("/upload/img_new/held.png"), fakes::FakeReply::never());
    const auto at = [&](const char *path) { return server.origin().toString() + QLatin1String(path); };

    struct Case
    {
        const char *name;
        RoziziImageView::Options options;
        QColor inside;
        QColor outside;
        RoziziImageView::State state;
    };
    const Case cases[] = {
        {"picture", {.path = at("/upload/img_new/black.png"), .fit = BoxFit::cover, .width = 60, .height = 40, .cornerRadius = 8}, Qt::black, Qt::white, RoziziImageView::State::picture},
        {"no picture", {.path = at("/upload/img_new/none.png"), .width = 60, .height = 40, .cornerRadius = 8}, RoziziImageView::kNoImageColor, Qt::black, RoziziImageView::State::error},
        {"loading on its ground", {.path = at("/upload/img_new/held.png"), .width = 40, .height = 40, .cornerRadius = 20, .ground = QColor(Qt::black)}, Qt::black, Qt::white, RoziziImageView::State::loading},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor outside = c.outside;
        auto window = crispWindow(outside);
        auto *view = new RoziziImageView(c.options, window.get());
        view->move(20, 30);
        const QRect box(view->pos(), QSize(*c.options.width, *c.options.height));
        if (c.state != RoziziImageView::State::loading) {
            ASSERT_TRUE(waitUntil([&] { return view->state() == c.state; }));
        }
        const QImage shot = crispShot(*window);
        const int radius = qRound(c.options.cornerRadius);
        for (const auto &[right, bottom] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}})
            EXPECT_GT(crispPartlyCovered(shot, box, radius, right, bottom, c.inside, outside), 0) << "corner " << right << bottom;
        EXPECT_TRUE(crispNear(crispAt(shot, box.topLeft() + QPointF(0.25, 0.25)), outside));
        EXPECT_TRUE(crispNear(crispAt(shot, QPointF(box.left() + 2, box.center().y())), c.inside));
    }
}

// A panel whose children fill it (the floating column, the slide player's panel): its mask
// keeps input and children to the whole pixels inside, and the edge under it draws the
// partly covered ones in the panel's ground; only the corners asked for are round.
TEST(RoundedCorners, APanelFilledByChildrenHasSmoothCornersAndTakesNoInputOutside)
{
    for (const auto corners : {rounded_clip::Corners::all, rounded_clip::Corners::top}) {
        SCOPED_TRACE(corners == rounded_clip::Corners::all ? "all" : "top");
        const QColor outside(Qt::black);
        auto window = crispWindow(outside);
        auto *panel = new QWidget(window.get());
        panel->setGeometry(20, 20, 120, 100);
        auto *child = new QWidget(panel); // paints the whole panel, corners included
        child->setAutoFillBackground(true);
        QPalette palette = child->palette();
        palette.setColor(QPalette::Window, Qt::white);
        child->setPalette(palette);
        child->setGeometry(panel->rect());
        auto *edge = new RoundedEdge(panel, Qt::white);
        edge->setShape(panel->rect(), 12, corners);
        const QImage shot = crispShot(*window);
        const QRect box = panel->geometry();
        EXPECT_GT(crispPartlyCovered(shot, box, 12, false, false, Qt::white, outside), 0);
        EXPECT_GT(crispPartlyCovered(shot, box, 12, true, false, Qt::white, outside), 0);
        EXPECT_EQ(crispPartlyCovered(shot, box, 12, false, true, Qt::white, outside) > 0, corners == rounded_clip::Corners::all);
        EXPECT_TRUE(crispNear(crispAt(shot, box.topLeft() + QPointF(0.25, 0.25)), outside));
        EXPECT_FALSE(panel->mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(panel->mask().contains(QPoint(12, 0)));
        EXPECT_EQ(panel->mask().contains(QPoint(0, 99)), corners == rounded_clip::Corners::top);
        // A press at the corner reaches what lies under the panel.
        EXPECT_EQ(window->childAt(box.topLeft() + QPoint(1, 1)), nullptr);

        // Moved and hidden with the panel; no edge once the panel is square.
        panel->move(30, 40);
        EXPECT_EQ(edge->geometry(), panel->geometry());
        panel->hide();
        EXPECT_FALSE(edge->isVisible());
        panel->show();
        EXPECT_TRUE(edge->isVisible());
        edge->clear();
        EXPECT_TRUE(panel->mask().isEmpty());
        EXPECT_FALSE(edge->isVisible());
    }
}

// The reply icons beside the reply counts (the MY tiles', the reply header's, the reply
// dialog's) and the other small icons are drawn from the asset's largest file at the window's
// ratio, never a 1× pixmap scaled up: what is drawn is that source at the box's device pixels.
TEST(AssetIcons, AnIconIsAsSharpAsItsSourceAtTheWindowsRatio)
{
    const QString reply = QStringLiteral("assets/images/ic_programhome/ic_reply.png");
    struct Case
    {
        const char *name;
        std::function<AssetIcon *(QWidget *)> make;
        QSize box;
        std::optional<QColor> tint;
    };
    const Case cases[] = {
        {"MY tile's", [&](QWidget *parent) { return new AssetIcon(reply, QSize(15, 15), std::nullopt, parent); }, QSize(15, 15), std::nullopt},
        {"reply dialog's, larger than the 1x asset", [&](QWidget *parent) { return new AssetIcon(reply, QSize(25, 25), std::nullopt, parent); }, QSize(25, 25), std::nullopt},
        {"reply header's",
         [](QWidget *parent) {
             QWidget *header = replyHeader(3, false, parent);
             header->move(0, 40);
             header->adjustSize();
             return header->findChild<AssetIcon *>(QStringLiteral("replyHeaderIcon"));
         },
         QSize(18, 18),
         RoziziTheme::color(ThemeColor::textHint)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = crispWindow(Qt::white);
        AssetIcon *icon = c.make(window.get());
        ASSERT_NE(icon, nullptr);
        crispShot(*window);
        ASSERT_TRUE(waitUntil([&] { return !icon->drawn().isNull(); }));
        const qreal ratio = crispExpectedRatio();
        const QPixmap drawn = icon->drawn();
        EXPECT_EQ(drawn.devicePixelRatio(), ratio);
        EXPECT_EQ(drawn.size(), c.box * ratio);
        QImage source = assetImage(icon->path(), 2.0);
        ASSERT_FALSE(source.isNull());
        if (c.tint)
            source = tintedImage(source, *c.tint);
        source.setDevicePixelRatio(1.0);
        const QImage expected = source.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage actual = drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int differing = 0;
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                const QColor a = actual.pixelColor(x, y);
                const QColor e = expected.pixelColor(x, y);
                if (!crispNear(a, e) || std::abs(a.alpha() - e.alpha()) > 8)
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// Bundled pictures shown through the picture view: at a ratio above 1 from their @2x files, so
// that every device pixel is one of the file's (a 1x file would be drawn twice its size, soft),
// and at the 1x file's logical size, so that nothing moves in the layout. An icon, a nine-patch
// (its @2x name goes before ".9"), a picture read at once and a large one decoded aside.
TEST(BundledPictures, AreDrawnFromTheFileOfTheWindowsRatioAtTheirOneTimesSize)
{
    struct Case
    {
        const char *path;
        bool decodeAside;
    };
    const Case cases[] = {
        {"assets/images/ic_dialog/ic_close.png", false},
        {"assets/images/ic_etc/img_no_img.9.png", false},
        {"assets/images/img_program/background/BG_2.jpg", false},
        {"assets/images/img_program/object/1.png", true},
    };
    const qreal ratio = crispExpectedRatio();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        const QImage oneTimes = assetImage(path);
        ASSERT_FALSE(oneTimes.isNull());
        const QSize logical = oneTimes.size();
        auto window = crispWindow(Qt::white);
        window->resize(logical.expandedTo(QSize(200, 160)));
        RoziziImageView::Options options;
        options.path = path;
        options.fit = BoxFit::none;
        options.alignment = Qt::AlignLeft | Qt::AlignTop;
        options.decodeAside = c.decodeAside;
        if (c.decodeAside) {
            options.width = logical.width();
            options.height = logical.height();
        }
        auto *view = new RoziziImageView(options, window.get());
        ASSERT_TRUE(waitUntil([&] { return view->state() == RoziziImageView::State::picture; }));
        view->adjustSize(); // as a layout would size it
        crispShot(*window);
        EXPECT_EQ(view->sizeHint(), logical);
        EXPECT_EQ(view->size(), logical);
        EXPECT_EQ(view->drawnRect(), QRectF(QPointF(0, 0), QSizeF(logical)));
        const qreal fileRatio = ratio > 1 ? 2.0 : 1.0;
        EXPECT_EQ(view->image().devicePixelRatio(), fileRatio);
        EXPECT_EQ(view->image().size(), logical * fileRatio);
        EXPECT_EQ(view->sourceSize(), logical * fileRatio);

        // What the window shows is the file's own pixels over the white ground.
        const QImage shot = crispShot(*window).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage file = assetImage(path, ratio);
        file.setDevicePixelRatio(1.0);
        const QSize pixels = (QSizeF(logical) * ratio).toSize();
        QImage expected(pixels, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(0, 0), pixels), file);
        }
        int differing = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (!crispNear(shot.pixelColor(x, y), expected.pixelColor(x, y)))
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}
