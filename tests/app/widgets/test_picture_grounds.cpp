// Every picture slot, on the screens that show it as the listener meets them, shows its ground
// while its picture is on its way (the server has not answered) and where the picture failed:
// never a white gap, and never a box of the no-picture mark's size in a larger slot.
#include "app/managers/manager_healty_check_service.h"
#include "app/managers/manager_program_info_data.h"
#include "app/models/model_sub_banner.h"
#include "app/routes/route_event.h"
#include "app/routes/route_my.h"
#include "app/routes/route_onair_podcast.h"
#include "app/widgets/banner_strip.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/panels/panel_tab_music_schedule.h"
#include "app/widgets/tiles/tile_event.h"
#include "tests/app/widgets/podcasts/podcast_fixture.h"
#include "tests/app/widgets/schedule/schedule_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace podcast_testing;
using fakes::FakeReply;

namespace {

const QString kAdverBanners = QStringLiteral("/InfoCache_Adver_Banner.asp");

enum class Arrives {
    never, // the picture's server takes the request and never answers
    failed // it answers 404
};

bool isPicture(const QString &path)
{
    static const QRegularExpression picture(QStringLiteral("\\.(png|jpe?g|gif)$"), QRegularExpression::CaseInsensitiveOption);
    return picture.match(path).hasMatch();
}

// Where a slot shows: the widget that draws it, its rectangle in that widget and the picture
// view in it (none while a strip's first picture is made ready out of sight).
struct Shown
{
    QWidget *widget = nullptr;
    QRect rect;
    RoziziImageView *view = nullptr;
};

Shown viewSlot(RoziziImageView *view)
{
    return view && view->isVisible() ? Shown{view, view->rect(), view} : Shown{};
}

Shown stripSlot(BannerStrip *strip)
{
    return strip && strip->isVisible() ? Shown{strip, strip->pictureBand(), strip->picture()} : Shown{};
}

// The first picture view under holder that is shown, with that name when one is given.
RoziziImageView *firstView(QWidget *holder, const QString &name = {})
{
    for (RoziziImageView *view : holder ? holder->findChildren<RoziziImageView *>() : QList<RoziziImageView *>{}) {
        if (view->isVisible() && !view->size().isEmpty() && (name.isEmpty() || view->objectName() == name))
            return view;
    }
    return nullptr;
}

// The screens on the fake server with the stand-in's data, its pictures on their way or
// failing as the case says; the advertising server's banners all one picture of it.
class PictureGroundTest : public PodcastTest
{
public:
    void SetUp() override
    {
        PodcastTest::SetUp();
        programs = std::make_unique<ProgramInfoDataManager>(sockets, polling, health);
        context.provide<ProgramInfoDataManager>(programs.get());
        ModelSubBanner banner;
        banner.adverID = 1;
        banner.adverURL = server.origin().toString() + QStringLiteral("/ad/banner_1.png");
        banner.linkURL = QStringLiteral("https://www.example.org/1");
        server.route(kAdverBanners, FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("Banner"), QJsonArray{banner.toJson()}}}).toJson()));
        QJsonObject song{{QStringLiteral("SongProgPK"), 1}, {QStringLiteral("SongID"), QStringLiteral("101")}, {QStringLiteral("Title"), QStringLiteral("노래")}, {QStringLiteral("Image"), server.origin().toString() + QStringLiteral("/pictures/song_101.png")}};
        server.route(schedule_testing::kSongList,
                     FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("Result"), QStringLiteral("SUC")}}},
                                                               {QStringLiteral("SongList"), QJsonArray{song}}})
                                         .toJson()));
    }
    void TearDown() override
    {
        window.reset();
        programs.reset();
        RoziziImageView::setCacheForTesting(nullptr);
        PodcastTest::TearDown();
    }

    // Pictures from now on never answer or fail; every other path answers from the stand-in's
    // data, its servers' addresses filled in as this server's.
    void picturesArrive(Arrives arrives)
    {
        RoziziImageView::setCacheForTesting(std::make_shared<platform::NetworkImageCache>(
            platform::ImageCacheConfig{QStringLiteral("groundTest"), 7LL * 24 * 3600 * 1000, 100, cacheDir.path()}));
        server.setFallback([arrives, origin = server.origin().toString().toUtf8()](const fakes::RecordedRequest &request) {
            if (isPicture(request.path))
                return arrives == Arrives::never ? FakeReply::never() : FakeReply::text("not found", 404);
            for (const char *folder : {"appData", "statistics"}) {
                QFile file(personal_data_testing::standinData(QLatin1String(folder) + request.path + QStringLiteral(".json")));
                if (file.open(QIODevice::ReadOnly))
                    return FakeReply::json(QString::fromUtf8(file.readAll()).replace(QRegularExpression(QStringLiteral("\\{\\{[a-zA-Z]+\\}\\}")), QString::fromUtf8(origin)).toUtf8());
            }
            return FakeReply::text("not found", 404);
        });
    }
    bool picturesAsked() const
    {
        const QList<fakes::RecordedRequest> requests = server.requests();
        return std::any_of(requests.cbegin(), requests.cend(), [](const fakes::RecordedRequest &request) { return isPicture(request.path); });
    }

    // What the window shows at the four sides of the slot's part in sight, 4 px in (inside a
    // rounded corner's or a circle's outline, beside the no-picture mark in its middle), the
    // slot scrolled into sight first.
    QList<QColor> sides(const Shown &slot)
    {
        for (QWidget *holder = slot.widget->parentWidget(); holder; holder = holder->parentWidget()) {
            auto *area = qobject_cast<QScrollArea *>(holder);
            if (!area || !area->widget())
                continue;
            const int top = slot.widget->mapTo(area->widget(), slot.rect.topLeft()).y();
            area->verticalScrollBar()->setValue(top - std::max(0, area->viewport()->height() - slot.rect.height()) / 2);
        }
        settle();
        QRect r(slot.widget->mapTo(window.get(), slot.rect.topLeft()), slot.rect.size());
        for (QWidget *holder = slot.widget; holder && holder != window.get(); holder = holder->parentWidget())
            r &= QRect(holder->mapTo(window.get(), QPoint(0, 0)), holder->size());
        EXPECT_GE(r.height(), slot.rect.height() * 3 / 4) << "the slot is out of sight";
        const QImage shot = window->grab().toImage();
        QList<QColor> colours;
        for (const QPoint &point : {QPoint(r.left() + 4, r.center().y()), QPoint(r.center().x(), r.top() + 4), QPoint(r.right() - 4, r.center().y()),
                                    QPoint(r.center().x(), r.bottom() - 4)})
            colours.append(shot.pixelColor((QPointF(point) * shot.devicePixelRatio()).toPoint()));
        return colours;
    }

    HealtyCheckService health{[] { return false; }};
    std::unique_ptr<ProgramInfoDataManager> programs;
    QTemporaryDir cacheDir;
};

struct Slot
{
    const char *name;
    std::function<QWidget *(PictureGroundTest &)> open;
    std::function<Shown(QWidget *screen)> find;
    // A slot whose failed picture gives way to a picture of its own (a song's default one).
    bool ownFallback = false;
};

RouteMy *my(QWidget *screen)
{
    return qobject_cast<RouteMy *>(screen);
}

} // namespace

TEST_F(PictureGroundTest, EverySlotShowsItsGroundWhileItsPictureComesAndWhereItFailed)
{
    const auto openMy = [](PictureGroundTest &t) -> QWidget * { return t.show<RouteMy>([&t] { return new RouteMy(t.context); }); };
    const auto openEvents = [](PictureGroundTest &t) -> QWidget * {
        BannerRotator::Sources banners;
        banners.shuffle = [](QList<ModelSubBanner> &) {};
        return t.show<RouteEvent>([&t, banners] { return new RouteEvent(t.gotoManager, t.context, banners); });
    };
    const auto openMusicSchedule = [](PictureGroundTest &t) -> QWidget * {
        return t.show<PanelTabMusicSchedule>([&t] { return new PanelTabMusicSchedule(t.context, kOnair, QStringLiteral("main"), false); });
    };
    const auto openPodcasts = [](PictureGroundTest &t) -> QWidget * {
        return t.show<RouteOnairPodcast>([&t] { return new RouteOnairPodcast(t.context); });
    };
    const Slot cases[] = {
        {"MY's advertising band", openMy, [](QWidget *screen) { return stripSlot(my(screen)->bannerStrip()); }},
        {"MY's subscribed programme", openMy, [](QWidget *screen) { return viewSlot(firstView(my(screen)->programs().rows)); }},
        {"MY's subscribed podcast", openMy, [](QWidget *screen) { return viewSlot(firstView(my(screen)->podcasts().rows)); }},
        {"MY's liked song", openMy, [](QWidget *screen) { return viewSlot(firstView(my(screen)->songs().rows, QStringLiteral("songPicture"))); }, true},
        {"an event's picture", openEvents, [](QWidget *screen) { return viewSlot(firstView(screen, QStringLiteral("eventThumb"))); }},
        {"the events' advertising band", openEvents, [](QWidget *screen) { return stripSlot(screen->findChild<BannerStrip *>()); }},
        {"the song list's advertising band", openMusicSchedule, [](QWidget *screen) { return stripSlot(screen->findChild<BannerStrip *>()); }},
        {"a song of the song list", openMusicSchedule, [](QWidget *screen) { return viewSlot(firstView(screen, QStringLiteral("songPicture"))); }, true},
        {"a podcast of the podcast tab", openPodcasts, [](QWidget *screen) { return viewSlot(firstView(screen, QStringLiteral("podcastSquareThumb"))); }},
    };
    const QColor ground = RoziziImageView::kNoImageColor;
    for (const Slot &slot : cases) {
        SCOPED_TRACE(slot.name);
        QSize heldSize;
        for (const Arrives arrives : {Arrives::never, Arrives::failed}) {
            SCOPED_TRACE(arrives == Arrives::never ? "its picture on its way" : "its picture failed");
            window.reset();
            server.clearRequests();
            picturesArrive(arrives);
            QWidget *screen = slot.open(*this);
            ASSERT_NE(screen, nullptr);
            Shown shown;
            const bool arrived = waitFor([&] {
                shown = slot.find(screen);
                if (!shown.widget)
                    return false;
                if (arrives == Arrives::never)
                    return picturesAsked() && (!shown.view || shown.view->state() == RoziziImageView::State::loading);
                return shown.view && shown.view->state() == RoziziImageView::State::error;
            });
            ASSERT_TRUE(arrived);
            if (arrives == Arrives::never) {
                heldSize = shown.rect.size();
                for (const QColor &colour : sides(shown))
                    EXPECT_EQ(colour, ground);
                continue;
            }
            // The slot keeps the box it had while its picture came.
            EXPECT_EQ(shown.rect.size(), heldSize);
            if (slot.ownFallback) {
                ASSERT_NE(shown.view->errorControl(), nullptr);
                EXPECT_EQ(shown.view->errorControl()->geometry(), shown.view->rect());
                continue;
            }
            for (const QColor &colour : sides(shown))
                EXPECT_EQ(colour, ground);
        }
    }
}
