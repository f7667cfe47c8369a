// Texts laid over pictures while the picture is held (the server never answers) or failed
// (the server has none): the on-air programme's name in the place of its title picture, the
// programme home's name in the place of its title picture, and the white channel tabs over the
// podcast tab's banner. Each stays present and legible; a picture that is drawn takes its place.
#include "app/managers/manager_program_info_data.h"
#include "app/widgets/controls/control_onair_appbar.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/panels/panel_onair_channel.h"
#include "platform/network_image_cache.h"
#include "testkit/fake_http_server.h"
#include "tests/app/routes/live_main_screen.h"
#include "tests/app/routes/ui_shell.h"
#include "tests/support/reachability.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_images.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using live_testing::LiveMainScreen;
using program_data_testing::koreaMs;

namespace {

enum class PictureServed {
    held,
    failed,
    drawn
};

const char *nameOf(PictureServed answer)
{
    switch (answer) {
    case PictureServed::held: return "held";
    case PictureServed::failed: return "failed";
    case PictureServed::drawn: return "drawn";
    }
    return "";
}

const QString kProgrammeName = QStringLiteral("저녁 여섯 시 팝 차트");

// The relative luminance of a colour (the contrast formula's).
double luminance(const QColor &c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The contrast of white letters with the ground under area (logical, in the picture): the
// ground is the median of its pixels, the letters being the lesser part of them.
double whiteContrastOver(const QImage &image, const QRect &area)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels = QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize()) & image.rect();
    std::vector<double> values;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            values.push_back(luminance(image.pixelColor(x, y)));
    }
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return 1.05 / (values[values.size() / 2] + 0.05);
}

// The main screen whose programme on air, the programme's home and the podcast banner show
// pictures that the server answers as the case says.
class PictureScreen
{
public:
    PictureScreen(QSize page, PictureServed answer)
    {
        RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
            platform::ImageCacheConfig{QStringLiteral("labelsOverPictures"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
        const auto reply = [answer](Qt::GlobalColor colour) {
            switch (answer) {
            case PictureServed::held: return fakes::FakeReply::never();
            case PictureServed::failed: return fakes::FakeReply::text("not found", 404);
            case PictureServed::drawn: break;
            }
            return fakes::FakeReply::bytes(testing_support::pngBytes(colour, QSize(360, 96)), "image/png");
        };
        screen = std::make_unique<LiveMainScreen>(
            koreaMs(12, 30), [&](fakes::FakeHttpServer &server) {
                const QString title = server.origin().toString() + QStringLiteral("/upload/img_new/title.png");
                server.route(QStringLiteral("/upload/img_new/title.png"), reply(Qt::darkBlue));
                // The podcast tab's banner without banners of the day: the placeholder programme's.
                server.route(QStringLiteral("/img/img_11003.jpg"), reply(Qt::darkRed));
                server.route(program_data_testing::kProgramPath, [title](const fakes::RecordedRequest &request) {
                    const int ch = program_data_testing::intQuery(request, "ch");
                    QJsonObject program = program_data_testing::program(ch, 100 + ch, kProgrammeName, 0, 2359);
                    program.insert(QStringLiteral("Img_Title"), title);
                    program.insert(QStringLiteral("UseHome"), 1);
                    return fakes::FakeReply::json(QJsonDocument(QJsonObject{{"ProgramList", QJsonArray{program}}}).toJson(QJsonDocument::Compact));
                });
                QJsonObject home = program_data_testing::program(1, 101, kProgrammeName, 0, 2359);
                home.insert(QStringLiteral("Img_Title"), title);
                home.insert(QStringLiteral("UseHome"), 1);
                server.route(QStringLiteral("/50/01/GetInfo_Program_Item.asp"), fakes::FakeReply::json(QJsonDocument(home).toJson(QJsonDocument::Compact)));
            },
            page);
        // Long enough for a picture answered at once to be drawn.
        settle();
    }
    ~PictureScreen() { RoziziImageView::setCacheForTesting(nullptr); }

    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            screen->services.settle(100);
            QCoreApplication::processEvents();
        }
    }
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        for (T *found : screen->main->window()->findChildren<T *>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }
    QRect inWindow(const QWidget *widget) const { return screen->inWindow(widget); }
    QImage shot() const { return screen->manager.grab().toImage(); }

    QTemporaryDir cacheDir;
    std::unique_ptr<LiveMainScreen> screen;
};

struct Place
{
    const char *name;
    // Brings the place into view by the listener's clicks.
    std::function<void(PictureScreen &)> open;
    // The picture's view and the text standing in for it (none for the tabs).
    const char *picture;
    const char *text;
};

} // namespace

// A table of the places, each with its picture held, failed and drawn, at both page sizes.
TEST(LabelsOverPictures, EachTextStaysPresentAndLegibleWhileItsPictureIsHeldOrFailed)
{
    const Place places[] = {
        {"on-air title", [](PictureScreen &) {}, "onairTitlePicture", "onairTitleName"},
        {"programme home title",
         [](PictureScreen &s) {
             PanelOnairChannel *page = s.find<PanelOnairChannel>(QString());
             ASSERT_NE(page, nullptr);
             EXPECT_EQ(reachability::click(page, QPoint(page->width() / 4, page->height() / 3)), QStringLiteral("ok"));
             EXPECT_TRUE(testing_support::waitUntil([&] {
                 s.screen->services.settle(0);
                 return s.find(QStringLiteral("PanelProgramHomeHeader")) != nullptr;
             }));
             s.settle();
         },
         "homeTitlePicture", "homeTitleName"},
        {"podcast tab's channel tabs",
         [](PictureScreen &s) {
             auto *bar = s.screen->main->findChild<ControlOnairAppbar *>();
             ASSERT_NE(bar, nullptr);
             EXPECT_EQ(reachability::click(bar->tab(3)), QStringLiteral("ok"));
             s.settle();
         },
         "podcastBannerImage", nullptr},
    };
    for (const QSize page : {QSize(432, 738), QSize(360, 610)}) {
        for (const Place &place : places) {
            for (const PictureServed answer : {PictureServed::held, PictureServed::failed, PictureServed::drawn}) {
                SCOPED_TRACE(std::string(place.name) + ", picture " + nameOf(answer) + " at " + std::to_string(page.height()));
                PictureScreen screen(page, answer);
                place.open(screen);
                // The picture's view, shown or not; a picture the server answers, once it came.
                const auto picture = [&] {
                    const QList<RoziziImageView *> views = screen.screen->main->window()->findChildren<RoziziImageView *>(QString::fromLatin1(place.picture));
                    return views.isEmpty() ? nullptr : views.constFirst();
                };
                if (answer != PictureServed::held) {
                    EXPECT_TRUE(testing_support::waitUntil([&] {
                        screen.screen->services.settle(0);
                        return picture() && picture()->state() != RoziziImageView::State::loading;
                    }));
                }
                screen.settle();
                const bool drawn = picture() && picture()->state() == RoziziImageView::State::picture && picture()->isVisible();
                EXPECT_EQ(drawn, answer == PictureServed::drawn);
                const QImage shot = screen.shot();
                if (place.text) {
                    auto *text = screen.find<QLabel>(QString::fromLatin1(place.text));
                    if (answer == PictureServed::drawn) {
                        EXPECT_EQ(text, nullptr) << "the name beside its drawn picture";
                        continue;
                    }
                    ASSERT_NE(text, nullptr) << "no name in the picture's place";
                    EXPECT_EQ(text->text(), kProgrammeName);
                    const QRect area = screen.inWindow(text);
                    EXPECT_TRUE(screen.screen->manager.rect().contains(area)) << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
                    EXPECT_GE(whiteContrastOver(shot, area), 3.0) << testing_support::UiShell::saveGrab(&screen.screen->manager, QStringLiteral("label_over_picture")).toStdString();
                } else {
                    // The white labels over the banner's top: on the picture when it is drawn,
                    // otherwise on a ground dark enough to read them.
                    auto *bar = screen.screen->main->findChild<ControlOnairAppbar *>();
                    ASSERT_NE(bar, nullptr);
                    const QRect band = screen.inWindow(bar);
                    EXPECT_GE(whiteContrastOver(shot, band), 3.0) << testing_support::UiShell::saveGrab(&screen.screen->manager, QStringLiteral("tabs_over_banner")).toStdString();
                }
            }
        }
    }
}
