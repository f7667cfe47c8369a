// The player bar in the gallery: live, in time-shift, and with its volume slider shown, each
// at the bottom of a window of the application's size, on the main screen's services (virtual
// time, the fake engine) with an hour's programme that publishes its songs and a song on air.
#include "tests/gallery/gallery_player_bar.h"

#include "app/managers/manager_program_info_data.h"
#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/control_radio_player.h"
#include "tests/app/controllers/radio_player_fixture.h"
#include "tests/gallery/gallery_picture.h"
#include "tests/gallery/gallery_variant.h"
#include "toolkit/page_route.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

#include <functional>

namespace gallery {

// save(window, "<screen>-<state>") writes what the window shows.
void renderPlayerBar(const std::function<void(QWidget *window, const QString &name)> &save)
{
    using radio_player_testing::koreaMs;
    // The three programmes join end to end over the day, their times written as HHMM. The clock
    // below starts at 10:40, inside the middle one (1000 to 1100), so that is the programme on
    // air, and the one marked as having music.
    const auto day = [](int ch) {
        QJsonObject morning = program_data_testing::program(ch, 501, QStringLiteral("굿모닝 라디오"), 1000, 1100);
        morning.insert(QStringLiteral("Music"), 1);
        return QJsonObject{{"ProgramList", QJsonArray{program_data_testing::program(ch, 500, QStringLiteral("새벽"), 0, 1000), morning,
                                                      program_data_testing::program(ch, 502, QStringLiteral("오후"), 1100, 2359)}}};
    };
    radio_player_testing::PlayingServices s(koreaMs(10, 40), 0, day);
    s.player().setVolume(0.6);
    s.programs().onReceiveOnairSongData(QJsonObject{{"Artist", QStringLiteral("가수")}, {"Title", QStringLiteral("아침의 노래")}}, 0, 0);

    // Stays null until the route builds its page, which sets it through the captured reference;
    // the hover further down relies on that having happened.
    ControlRadioPlayer *bar = nullptr;
    toolkit::Navigator *window = s.services.show([&bar, &s] {
        return new toolkit::PageRoute([&bar, &s] {
            auto *page = new QWidget;
            page->setAutoFillBackground(true);
            QPalette palette = page->palette();
            palette.setColor(QPalette::Window, QColor::fromRgb(0xEEEEEE));
            page->setPalette(palette);
            auto *layout = new QVBoxLayout(page);
            layout->setContentsMargins(10, 0, 10, 10);
            // The stretch takes all the spare height, which pushes the bar down to the window's
            // bottom margin.
            layout->addStretch(1);
            bar = new ControlRadioPlayer(s.services.context, true, page);
            layout->addWidget(bar);
            return page;
        });
    },
                                                 currentVariant().window);
    s.services.settle(1000);
    save(window, QStringLiteral("player_bar-live"));

    // 15 * 60 * 1000 ms is 15 minutes: from 10:40 back to about 10:25, still within the programme
    // that began at 10:00.
    s.behindLive(15 * 60 * 1000);
    s.services.settle(1000);
    save(window, QStringLiteral("player_bar-time_shift"));

    // The slider is brought out by a hover, made here as an enter event sent straight to the icon,
    // so no real pointer has to move. The bar is still behind live in this picture.
    QWidget *icon = bar->volume()->iconButton();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), icon->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(icon, &enter);
    // Waits out the whole fade and 100 ms more, or the slider would be caught half faded in.
    s.services.settle(ControlDesktopVolumeSlider::kFadeMs + 100);
    save(window, QStringLiteral("volume_slider-shown"));
}

void renderPlayerBarGallery(const QString &outDir)
{
    // With no state named, each picture counts as a loaded screen: it waits for the window to
    // settle, and an error or placeholder in it becomes a finding.
    renderPlayerBar([&outDir](QWidget *window, const QString &name) {
        gallery::savePicture(window, QDir(outDir).filePath(name + QStringLiteral(".png")));
    });
}

} // namespace gallery
