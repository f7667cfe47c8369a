/*
 * Builds a radio page that layers channel pictures, programme title, progress, play button,
 * volume, tabs and an exit button over one another. One pager controller, started at the current
 * station, is shared by the pages, the tab buttons and the simple-mode controller. Changes in the
 * radio controller redraw the play button and progress, while station and on-air changes refresh
 * the title. Sizes come from the panel's width and height, so a resize restyles the tabs first and
 * then places the children. Work that waits runs in coroutines, which check that their objects
 * still exist before going on.
 */
#include "app/widgets/panels/panel_simple_mode.h"

#include "app/controllers/controller_panel_simple.h"
#include "app/controllers/controller_radio_player.h"
#include "app/controllers/reports.h"
#include "app/desktop/desktop_window_size.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "app/managers/station_info.h"
#include "app/models/model_utils.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "app/widgets/controls/control_pager.h"
#include "app/widgets/controls/radio_busy_indicator.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_quit.h"
#include "platform/app_control.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "PanelSimpleMode";
// One tab and one picture per channel.
constexpr int kChannels = 3;

// One channel's picture, cover fit, decoded on a worker thread at the size it is drawn (a
// window-sized photograph decoded whole and scaled at every paint would hold the window).
// Dark until its first decode comes; after a resize the picture held is drawn scaled until
// the new one comes.
class ChannelPicture : public QWidget
{
public:
    // Drops the leading ":/" of a resource path, because the decoder is handed the path without
    // it: ":/assets/images/simple_fm.jpg" is kept as "assets/images/simple_fm.jpg". Other paths
    // are kept unchanged.
    ChannelPicture(const QString &path, QWidget *parent)
        : QWidget(parent)
        , m_path(path.startsWith(QLatin1String(":/")) ? path.mid(2) : path)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    // Starts a decode for a new, non-empty size. Going from 400x800 to an empty size and back to
    // 400x800 starts nothing, since the recorded size still matches.
    void resizeEvent(QResizeEvent *) override
    {
        if (size().isEmpty() || size() == m_decodingFor)
            return;
        // Recorded before the decode starts, because decode() compares its own box with this to
        // tell whether its result is still wanted.
        m_decodingFor = size();
        toolkit::fireAndForget(decode(size()), QString::fromLatin1(kTag));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_picture.isNull()) {
            painter.fillRect(rect(), RoziziTheme::color(ThemeColor::windowDark));
            return;
        }
        // Scales until both sides cover the widget, then centres. A 1000x1000 picture in a 400x800
        // widget becomes 800x800 with its left edge at -200, so 200 pixels are clipped on either
        // side.
        const QSizeF scaled = QSizeF(m_picture.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture, QRectF(m_picture.rect()));
    }

private:
    // Members are read before the wait; afterwards the widget may be gone, so the guard is tested
    // first and m_decodingFor second. The box is passed by value, which keeps the requested size
    // unchanged while the widget is resized.
    QCoro::Task<void> decode(QSize box)
    {
        QPointer<ChannelPicture> self(this);
        auto decoding = RoziziImageView::decodeAssetCovering(m_path, box, devicePixelRatioF());
        QImage picture = co_await std::move(decoding);
        if (!self || box != m_decodingFor)
            co_return; // gone, or resized again meanwhile: the newer decode brings its picture
        m_picture = std::move(picture);
        update();
    }

    QString m_path;
    QSize m_decodingFor;
    QImage m_picture;
};

// Black at 54 % at the top edge to transparent at a fifth of the height.
class TopShade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient ends exactly where the filled rectangle ends, so no edge shows: at a height
        // of 600 both stop at 120. The transparent end colour is black with zero alpha.
        QLinearGradient gradient(0, 0, 0, height() * 0.2);
        gradient.setColorAt(0, RoziziTheme::color(ThemeColor::black54));
        gradient.setColorAt(1, QColor(Qt::transparent));
        painter.fillRect(QRectF(0, 0, width(), height() * 0.2), gradient);
    }
};

// The progress of the programme being heard: a bar that only shows the position (a white
// track in 120 steps, no thumb), or the player's moving busy line while the stream loads.
class SimpleProgress : public QWidget
{
public:
    // The busy line stands this far in from either side.
    static constexpr int kBusyInset = 8;

    SimpleProgress(RadioPlayerController &radio, QWidget *parent)
        : QWidget(parent)
        , m_radio(&radio)
        , m_busy(new RadioBusyIndicator(RadioBusyIndicator::Shape::line, this))
    {
        setObjectName(QStringLiteral("라디오 컨트롤러 슬라이드바"));
        m_busy->setObjectName(QStringLiteral("simpleBusyLine"));
        m_busy->setColor(Qt::white);
        connect(&radio, &RadioPlayerController::changed, this, &SimpleProgress::follow);
        // Sets the busy line's visibility at once, without waiting for the controller's first
        // change signal.
        follow();
    }

    // A controller that has been destroyed counts as idle, so the answer is then false.
    bool isBusy() const
    {
        const PlayerProcessingState state = m_radio ? m_radio->playerProcessingState() : PlayerProcessingState::idle;
        return state == PlayerProcessingState::loading || state == PlayerProcessingState::buffering;
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // A width of 300 gives a line of 284 starting at 8. Below 16 the width is held at 0
        // instead of turning negative.
        m_busy->setGeometry(kBusyInset, 0, std::max(0, width() - 2 * kBusyInset), height());
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_radio || isBusy())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double y = height() / 2.0;
        const RadioProgessValue value = m_radio->progressValue();
        const double span = double(value.end - value.start);
        // An empty or reversed time range gives an empty bar and avoids dividing by zero. The
        // conversion to double comes before the division, so the fraction isn't lost to integer
        // arithmetic.
        double fraction = span > 0 ? double(value.current - value.start) / span : 0.0;
        // Clamping holds a position before the start at 0 and one past the end at full width.
        // Rounding goes down: 1000 of 3600 is 33.3 steps, drawn as 33/120, or 27.5 % of the width.
        fraction = std::floor(std::clamp(fraction, 0.0, 1.0) * 120.0) / 120.0; // 120 divisions
        painter.setPen(Qt::NoPen);
        painter.setBrush(RoziziTheme::color(ThemeColor::white35));
        painter.drawRoundedRect(QRectF(0, y - 2, width(), 4), 2, 2);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(0, y - 2, width() * fraction, 4), 2, 2);
    }
    // Only shows: no seeking in simple mode.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    // Accepted like the press, since Qt hands an ignored mouse event on to the parent widget.
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }

private:
    void follow()
    {
        // The line moves only while it is shown.
        m_busy->setVisible(isBusy());
        // Needed on position changes too, and when loading starts or ends, because paintEvent
        // leaves the track out while busy.
        update();
    }

    // Guarded because the controller belongs to the panel, not to this widget, and can be
    // destroyed first.
    QPointer<RadioPlayerController> m_radio;
    RadioBusyIndicator *m_busy;
};

} // namespace

const QString PanelSimpleMode::kExitText = QStringLiteral("간편모드 종료");

// The order matters: the constructor adds one page per path, so a path's position is its page
// index, and showsPicture() uses that index as the channel. The list must keep kChannels entries,
// matching the pager controller's count.
const QStringList &PanelSimpleMode::pictures()
{
    static const QStringList paths{QStringLiteral(":/assets/images/simple_mfm.jpg"), QStringLiteral(":/assets/images/simple_fm.jpg"),
                                   QStringLiteral(":/assets/images/simple_vove7.jpg")};
    return paths;
}

// False until the page's first decode has delivered a picture, and also when the page is not a
// ChannelPicture.
bool PanelSimpleMode::showsPicture(int channel) const
{
    const auto *picture = dynamic_cast<const ChannelPicture *>(m_pager->page(channel));
    return picture && picture->showsPicture();
}

PanelSimpleMode::PanelSimpleMode(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("PanelSimpleMode"));
    setFocusPolicy(Qt::StrongFocus);
    auto &stations = context.get<StationManager>();
    auto &player = context.get<PlayerProvider>();
    auto &onair = context.get<OnairProgramProvider>();

    Logger::debug(kTag, QStringLiteral("simplemode view count"));
    const int channel = stations.currentChannelIndex();
    Reports::screenAccessOn(channel, onair.onairProgramOn(channel).pid, Reports::simpleMode);
    // A player in another mode than live radio is moved to the station here. The constructor
    // doesn't wait for the task to finish.
    if (player.mode() != PlayerMode::radioStreaming)
        toolkit::fireAndForget(player.onStationChange(), QString::fromLatin1(kTag));

    // Created before the controller and the pager, which both take a reference to it. Starting at
    // the current channel makes the first page match the station.
    m_tabs = new PagerController(kChannels, channel, this);
    m_controller = new PanelSimpleController(stations, *m_tabs, this);
    m_radio = new RadioPlayerController(context, this);

    m_pager = new ControlPager(*m_tabs, this);
    m_pager->setObjectName(QStringLiteral("simplePages"));
    for (const QString &path : pictures())
        m_pager->addPage(new ChannelPicture(path, m_pager));

    m_progress = new SimpleProgress(*m_radio, this);
    m_play = new QToolButton(this);
    m_play->setObjectName(QStringLiteral("simplePlayButton"));
    m_play->setAutoRaise(true);
    // The buttons take no focus, so a click leaves the keyboard focus with the panel, where Escape
    // is handled.
    m_play->setFocusPolicy(Qt::NoFocus);
    m_play->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));

    ControlDesktopVolumeSlider::Settings volume;
    volume.audioHandler = player.audioHandler();
    volume.activeColor = RoziziTheme::color(ThemeColor::white80);
    volume.inactiveColor = RoziziTheme::color(ThemeColor::textSubtitle, 204);
    volume.thumbColor = RoziziTheme::color(ThemeColor::white95);
    volume.isAlwaysShowVolume = true;
    m_volume = new ControlDesktopVolumeSlider(volume, this);

    m_shade = new TopShade(this);
    // The shade covers the whole panel and is stacked above the pager, play button and volume
    // slider created before it. Without this attribute it would take their clicks.
    m_shade->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_appbar = new QWidget(this);
    m_appbar->setObjectName(QStringLiteral("simpleAppbar"));
    // Bounded by both counts: five stations still give three tabs, matching the three pages, and
    // two stations give two tabs without reading past the list.
    for (int i = 0; i < STATION_INFOS().size() && i < kChannels; ++i) {
        auto *tab = new QPushButton(STATION_INFOS().at(i).stationName, m_appbar);
        tab->setObjectName(QStringLiteral("simpleTab%1").arg(i));
        tab->setFlat(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setCursor(Qt::PointingHandCursor);
        // A click moves the shared pager controller and doesn't touch the station here. The index
        // is captured by value, as the loop variable is gone by the time of the click.
        connect(tab, &QPushButton::clicked, this, [this, i] { m_tabs->animateTo(i); });
        m_tabButtons.append(tab);
    }

    m_exit = new QPushButton(kExitText, this);
    m_exit->setObjectName(QStringLiteral("simpleExitButton"));
    m_exit->setFocusPolicy(Qt::NoFocus);
    m_exit->setCursor(Qt::PointingHandCursor);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(leave(m_context.get<AppSettingManager>(), platform::windowManager()), QString::fromLatin1(kTag));
    });

    connect(m_play, &QToolButton::clicked, m_radio, &RadioPlayerController::onClickPlayBtn);
    connect(m_radio, &RadioPlayerController::changed, this, &PanelSimpleMode::updatePlayButton);
    connect(m_tabs, &PagerController::indexChanged, this, &PanelSimpleMode::updateTabs);
    connect(&onair, &OnairProgramProvider::changed, this, &PanelSimpleMode::updateTitlePicture);
    connect(&stations, &StationManager::changed, this, &PanelSimpleMode::updateTitlePicture);
    // The signals report later changes, so the first state is set by hand. This first call places
    // the children before the title label and picture exist, which is why placeChildren() tests
    // those two for null.
    updateTabs();
    updatePlayButton();
    updateTitlePicture();
}

PanelSimpleMode::~PanelSimpleMode()
{
    // Done in the destructor's body, while the pager controller and the other children still
    // exist; Qt deletes them afterwards.
    m_controller->dispose();
}

// Stores the setting first and resizes the window once that has finished. No panel member is used,
// so the wait doesn't depend on a panel staying alive. The window manager is guarded and may
// vanish meanwhile, which skips the resize; the settings are a plain reference and must outlive
// the call.
QCoro::Task<void> PanelSimpleMode::enter(AppSettingManager &settings, platform::IWindowManager &windowManager)
{
    QPointer<platform::IWindowManager> window(&windowManager);
    co_await settings.setSimpleModeWithBuild(true);
    if (window)
        DesktopWindowSize::setKDesktopWindowSize(*window, true);
}

// The reverse of enter(), with the same order and guard. The exit button starts it, and the panel
// may be destroyed during the wait without harm to the rest of the coroutine.
QCoro::Task<void> PanelSimpleMode::leave(AppSettingManager &settings, platform::IWindowManager &windowManager)
{
    QPointer<platform::IWindowManager> window(&windowManager);
    co_await settings.setSimpleModeWithBuild(false);
    if (window)
        DesktopWindowSize::setKDesktopWindowSize(*window, false);
}

// Asks whether to quit, and on yes pauses the player before ending the application. While a
// question is open, further calls return at once, so pressing Escape twice doesn't stack two
// dialogs.
void PanelSimpleMode::onBackAction()
{
    if (m_quitAsked)
        return;
    m_quitAsked = true;
    // The panel is passed as a parameter rather than captured. Parameters are copied into the
    // coroutine's frame, whereas captures live in the lambda object, which is destroyed when
    // onBackAction() returns, possibly while the question is still open.
    auto ask = [](QPointer<PanelSimpleMode> self) -> QCoro::Task<void> {
        const QPointer<QWidget> context(self.data());
        const bool quit = co_await askToQuitApp(context, true);
        if (!self)
            co_return;
        // Cleared for either answer, so that a declined question can be asked again.
        self->m_quitAsked = false;
        if (!quit)
            co_return;
        // From here on the player is what must survive the wait, not the panel: once the pause is
        // done the application quits even if the panel has gone.
        QPointer<PlayerProvider> player = &self->m_context.get<PlayerProvider>();
        co_await player->pause();
        if (!player)
            co_return;
        platform::appControl().quit();
    };
    toolkit::fireAndForget(ask(QPointer<PanelSimpleMode>(this)), QString::fromLatin1(kTag));
}

void PanelSimpleMode::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason); // the back key reaches the page
}

void PanelSimpleMode::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        onBackAction();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelSimpleMode::updateTabs()
{
    // Font size and padding follow the width: at 400 the text is 28 and the padding 8. Before the
    // panel has a width, 300 stands in for it.
    const double w = width() > 0 ? width() : 300;
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        const bool selected = i == m_tabs->index();
        m_tabButtons.at(i)->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; padding: 0 %1px; color: %2; %3; "
                           "font-weight: %4; }")
                .arg(int(w * 0.02))
                .arg(selected ? QStringLiteral("white") : RoziziTheme::css(ThemeColor::white30))
                .arg(RoziziTheme::fontSizeCss(std::max(1, int(w * 0.07))))
                .arg(selected ? QStringLiteral("bold") : QStringLiteral("normal")));
    }
    // The selected tab is bold and the font follows the width, so the size hints may have changed
    // and the tab bar must be measured again.
    placeChildren();
}

void PanelSimpleMode::updatePlayButton()
{
    // The play symbol while nothing plays, pause while it plays.
    const bool playing = m_radio->isPlaying();
    // The player's symbols in white, from files as large as the largest window's button: only
    // ever scaled down to it.
    m_play->setIcon(assetIcon(playing ? QStringLiteral("assets/images/ic_player/ic_pause.png") : QStringLiteral("assets/images/ic_player/ic_play.png"),
                              QColor(Qt::white)));
    m_play->setToolTip(playing ? QStringLiteral("일시정지") : QStringLiteral("재생"));
}

// Refreshes the name on every call but rebuilds the picture view just when its path differs.
// Frequent change signals therefore don't make a loaded picture start over. The first call builds
// the view even for an empty path.
void PanelSimpleMode::updateTitlePicture()
{
    const int channel = m_context.get<StationManager>().currentChannelIndex();
    const ModelProgram &program = m_context.get<OnairProgramProvider>().onairProgramOn(channel);
    const QString image = program.imgTitle;
    const QString path = ModelUtils::roziziImageProgramUrlParser(image);
    if (!m_titleName) {
        m_titleName = new QLabel(this);
        m_titleName->setObjectName(QStringLiteral("simpleTitleName"));
        // A name containing something like "<b>" is shown as written instead of being read as rich
        // text.
        m_titleName->setTextFormat(Qt::PlainText);
        m_titleName->setAlignment(Qt::AlignCenter);
        m_titleName->setWordWrap(true);
        m_titleName->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_titleName->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; background: transparent; @titleBold; }"));
    }
    // Set before the early return, because two programmes can share a picture path and still
    // differ in name.
    m_titleName->setText(program.pName);
    if (m_titlePicture && path == m_titlePath)
        return;
    m_titlePath = path;
    // Deleting the old view also ends its stateChanged connection, so the lambda holding its raw
    // pointer can't run afterwards.
    delete m_titlePicture;
    RoziziImageView::Options options;
    options.path = path;
    // Fitted to the box's height, and a picture wider than the window to its width, so that
    // wide title art is never cut at its ends.
    options.fit = BoxFit::contain;
    options.alignment = Qt::AlignTop | Qt::AlignHCenter;
    options.overBackground = true; // the channel's picture shows while it loads or where it failed
    m_titlePicture = new RoziziImageView(options, this);
    m_titlePicture->setObjectName(QStringLiteral("simpleTitlePicture"));
    m_titlePicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child added to a parent that is already visible stays hidden until shown.
    m_titlePicture->show();
    // The name stands in the picture's place while it loads and when it cannot be drawn.
    auto *picture = static_cast<RoziziImageView *>(m_titlePicture);
    // The label is the connection's context object, so the connection ends with either the label
    // or the picture view.
    const auto follow = [this, picture] { m_titleName->setVisible(picture->state() != RoziziImageView::State::picture); };
    follow();
    connect(picture, &RoziziImageView::stateChanged, m_titleName, follow);
    // Gives the new view its geometry and lifts the tab bar and exit button back above it, as a
    // new child is stacked on top.
    placeChildren();
}

void PanelSimpleMode::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateTabs();
}

// Works upwards from fixed fractions of the height. In a 400x800 panel the exit band starts at 720
// and the volume strip at 600. The play button is 80 square with its top at 512, the progress area
// starts at 376 and the title box at 120, 200 high. Title picture and name share their top and
// height, since one stands in for the other.
void PanelSimpleMode::placeChildren()
{
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0)
        return;
    m_pager->setGeometry(rect());
    m_shade->setGeometry(rect());

    // The exit band at the bottom, 10 % high, the volume strip from 75 % to 88 % of H, and the
    // column of title picture, progress and play button standing on the strip.
    const int exitHeight = int(h * 0.1);
    m_exit->setGeometry(0, int(h) - exitHeight, int(w), exitHeight);
    m_exit->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; font-weight: bold; %1; "
                                         "border: none; border-top-left-radius: 40px; border-top-right-radius: 40px; }")
                              .arg(RoziziTheme::fontSizeCss(std::max(1, int(w * 0.08)))));
    const int playSize = int(w * 0.2);
    const double bottom = h * 0.74;
    const double playTop = bottom - playSize;
    m_play->setGeometry(int((w - playSize) / 2), int(playTop), playSize, playSize);
    m_play->setIconSize(QSize(playSize, playSize));
    const double progressHeight = h * 0.1;
    const double progressTop = playTop - h * 0.07 - progressHeight;
    m_progress->setGeometry(int(w * 0.04), int(progressTop), int(w * 0.92), int(progressHeight));
    if (m_titlePicture)
        m_titlePicture->setGeometry(0, int(progressTop - h * 0.07 - h * 0.25), int(w), int(h * 0.25));
    if (m_titleName)
        m_titleName->setGeometry(int(w * 0.05), int(progressTop - h * 0.07 - h * 0.25), int(w * 0.9), int(h * 0.25));
    // At least 20 pixels high, so a low window keeps a usable strip: a height of 100 would
    // otherwise give 13.
    m_volume->setGeometry(int(w * 0.05), int(h * 0.75), int(w * 0.9), std::max(20, int(h * 0.13)));

    // Tabs are packed left to right at their hinted widths, in the bar's own coordinates. The
    // running sum then becomes the bar's width and centres it: hints of 90, 70 and 60 give 220,
    // placed at 90 in a panel 400 wide.
    int x = 0;
    int barHeight = 0;
    for (QPushButton *tab : m_tabButtons) {
        const QSize hint = tab->sizeHint();
        tab->setGeometry(x, 0, hint.width(), hint.height());
        x += hint.width();
        barHeight = std::max(barHeight, hint.height());
    }
    m_appbar->setGeometry(int((w - x) / 2), 0, x, barHeight);
    // Keeps the tabs and the exit button clickable and visible above the title picture, which may
    // have been created after them.
    m_appbar->raise();
    m_exit->raise();
}
