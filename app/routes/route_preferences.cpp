/*
 * Builds the preferences screen as one scrolling column of titled rows and connects the rows to
 * the services behind them. The constructor fills the controls with current values, then connects
 * them; later edits go mostly through a shared controller, while volume goes to the player's audio
 * handler. Controller and opacity signals lead back into the controls, so changes made elsewhere
 * show up here. Taps on the e-mail, stop-time and start-up rows launch coroutines that are not
 * waited for, so whatever they use after a suspension must not depend on this screen still
 * existing.
 */
#include "app/routes/route_preferences.h"

#include "app/controllers/controller_route_preferences.h"
#include "app/desktop/desktop_window_opacity_manager.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_station.h"
#include "app/managers/station_info.h"
#include "app/navigation/dialog_icon.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_desktop_volume_slider.h"
#include "app/widgets/controls/control_multi_state_switch.h"
#include "app/widgets/controls/control_switches.h"
#include "app/widgets/copy_to_clipboard.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_stopper_time.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "platform/app_config.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/wheel_guard.h"

#include <QAbstractSlider>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Takes bare style declarations and wraps them in a QLabel selector, so callers must pass no
// selector of their own. Plain text format keeps markup characters in the text from being rendered
// as rich text.
QLabel *preferenceLabel(const QString &text, const QString &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return label;
}

// The background is tied to the object name, so it colours the bar itself and is not handed down
// to the label inside it.
QWidget *header(const QString &title)
{
    auto *bar = new QWidget;
    bar->setFixedHeight(30);
    bar->setAutoFillBackground(true);
    bar->setObjectName(QStringLiteral("preferenceHeader"));
    bar->setStyleSheet(RoziziTheme::sheet(u"#preferenceHeader { background: @surfaceMuted; }"));
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(15, 0, 15, 0);
    line->addWidget(preferenceLabel(title, RoziziTheme::sheet(u"color: @textMeta; @bodyBold;")));
    return bar;
}

QLabel *greyText(const QString &text)
{
    return preferenceLabel(text, RoziziTheme::sheet(u"color: @textMeta; @caption;"));
}

// A row: the title at the left, right at the right. A row that takes taps is a flat button.
QWidget *row(const QString &title, QWidget *right, bool tappable = false)
{
    // Callers that pass tappable as true cast the returned widget back to QPushButton to connect
    // clicked, so the two must change together.
    QWidget *box = tappable ? new QPushButton : new QWidget;
    // With the margins of 8 above and 8 below, a row at this minimum leaves 40 pixels for its
    // content.
    box->setMinimumHeight(56);
    if (tappable) {
        box->setCursor(Qt::PointingHandCursor);
        box->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; text-align: left; }"));
    }
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(15, 8, 15, 8);
    QLabel *name = preferenceLabel(title, RoziziTheme::sheet(u"color: black; @titleSemibold;"));
    // The title lets the pointer through, so a press on the text lands on the row's button.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(name);
    line->addStretch();
    // Only in a tappable row is the right widget passed over by the mouse. In a plain row it may
    // be a slider or a switch, which has to receive the presses itself.
    if (tappable)
        right->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(right);
    return box;
}

} // namespace

RoutePreferences::RoutePreferences(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_goto(context.get<GotoManager>())
    , m_controller(std::make_shared<RoutePreferencesController>(context.get<StationManager>(), context.get<AppSettingManager>()))
{
    // One list on white: the plain rows and the space below the last one too, not only the
    // rows that take taps.
    auto *list = new QWidget;
    list->setAutoFillBackground(true);
    QPalette ground = list->palette();
    ground.setColor(QPalette::Window, Qt::white);
    list->setPalette(ground);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 66);
    column->setSpacing(0);

    // 정보
    column->addWidget(header(QStringLiteral("정보")));
    // The row below takes ownership of the label through its layout; the member is only a pointer
    // for later access.
    m_version = greyText(AuthManager::appVer());
    m_version->setObjectName(QStringLiteral("versionText"));
    column->addWidget(row(QStringLiteral("버전정보"), m_version));
    m_emailRow = row(QStringLiteral("이메일"), greyText(platform::config().helpDeskEmail), true);
    m_emailRow->setObjectName(QStringLiteral("emailRow"));
    // The cast holds because the row was made with tappable true.
    connect(static_cast<QPushButton *>(m_emailRow), &QPushButton::clicked, this,
            [this] { toolkit::fireAndForget(copyEmail(), tag()); });
    column->addWidget(m_emailRow);

    // 일반
    column->addWidget(header(QStringLiteral("일반")));
    // Volume does not pass through m_controller: the slider is given the player's audio handler
    // directly.
    ControlDesktopVolumeSlider::Settings volume;
    volume.audioHandler = context.get<PlayerProvider>().audioHandler();
    volume.activeColor = RoziziTheme::color(ThemeColor::accent);
    volume.inactiveColor = RoziziTheme::color(ThemeColor::trackInactive);
    volume.backgroundColor = Qt::white;
    volume.thumbColor = RoziziTheme::color(ThemeColor::accent);
    volume.isAlwaysShowVolume = true;
    auto *volumeSlider = new ControlDesktopVolumeSlider(volume);
    volumeSlider->setObjectName(QStringLiteral("preferencesVolume"));
    // The page scrolls: a wheel passing over a slider scrolls it and changes nothing.
    if (auto *track = volumeSlider->findChild<QAbstractSlider *>())
        toolkit::takeWheelOnlyWithFocus(track);
    column->addWidget(row(QStringLiteral("음량"), volumeSlider));

    // The names keep the order of STATION_INFOS(), so a position in the switch is a position in
    // that list: index 0 is its first station.
    QStringList channels;
    for (const ChannelInfo &channel : STATION_INFOS())
        channels.append(channel.stationName);
    // The switch callbacks hold their own share of the controller, so they can use it without
    // going through this screen.
    std::shared_ptr<RoutePreferencesController> preferences = m_controller;
    m_startChannel = new MultiStateSwitch(
        channels,
        [preferences](int index) -> QCoro::Task<void> {
            // Only the next start changes: the channel playing stays.
            preferences->setStartChannel(index);
            // Nothing is awaited here, but the co_return is what makes the lambda a coroutine and
            // so produces the Task it promises.
            co_return;
        },
        m_controller->startChannel());
    m_startChannel->setObjectName(QStringLiteral("startChannel"));
    column->addWidget(row(QStringLiteral("시작 채널"), m_startChannel));

    m_shortcut = new TwoStateSwitch(m_controller->keyboardShortcuts(), [preferences](bool value) -> QCoro::Task<std::optional<bool>> {
        preferences->setKeyboardShortcuts(value);
        co_return value;
    });
    m_shortcut->setObjectName(QStringLiteral("shortcutSwitch"));
    column->addWidget(row(QStringLiteral("탭 단축키 활성화"), m_shortcut));

    m_opacity = new QSlider(Qt::Horizontal);
    m_opacity->setObjectName(QStringLiteral("opacitySlider"));
    // The range comes before the value, because a slider clips its value to the current range:
    // with Qt's default of 0 to 99, a position of 100 would become 99.
    m_opacity->setRange(RoutePreferencesController::opacityMinimum(), RoutePreferencesController::opacityMaximum());
    // Set before valueChanged is connected, so showing the stored position does not count as a
    // move by the user.
    m_opacity->setValue(m_controller->opacityPosition());
    m_opacity->setMinimumWidth(200);
    toolkit::takeWheelOnlyWithFocus(m_opacity);
    // The handle is as tall as the groove plus its negative margins, 4 + 5 + 5 = 14 pixels. That
    // equals its width, and the radius of 7 makes it a circle.
    m_opacity->setStyleSheet(RoziziTheme::sheet(
        u"QSlider::groove:horizontal { height: 4px; background: @black12; border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: @accent; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: @accent; width: 14px; margin: -5px 0; border-radius: 7px; }"));
    connect(m_opacity, &QSlider::valueChanged, m_controller.get(), &RoutePreferencesController::moveOpacity);
    connect(&m_controller->opacity(), &DesktopWindowOpacityManager::changed, this, [this] {
        // Without the blocker, setValue would emit valueChanged and call moveOpacity again for a
        // change that came from the opacity manager.
        const QSignalBlocker quiet(m_opacity);
        m_opacity->setValue(m_controller->opacityPosition());
    });
    column->addWidget(row(QStringLiteral("불투명도"), m_opacity));

    // 정지 설정
    column->addWidget(header(QStringLiteral("정지 설정")));
    m_stopper = new TwoStateSwitch(m_controller->stopper().enabled, [preferences](bool value) -> QCoro::Task<std::optional<bool>> {
        // The captured pointer lives in the lambda object, not in the coroutine's frame, so it is
        // used only before the suspension. After it, only the parameter is read, which the frame
        // owns.
        auto enabling = preferences->enableStopper(value);
        co_await std::move(enabling);
        co_return value;
    });
    m_stopper->setObjectName(QStringLiteral("stopperSwitch"));
    column->addWidget(row(QStringLiteral("자동 정지 사용"), m_stopper));
    // Left empty here; showStopper() fills it at the end of the constructor.
    m_stopTime = greyText(QString());
    m_stopTime->setObjectName(QStringLiteral("stopTimeText"));
    m_stopTimeRow = row(QStringLiteral("정지 시각"), m_stopTime, true);
    m_stopTimeRow->setObjectName(QStringLiteral("stopTimeRow"));
    connect(static_cast<QPushButton *>(m_stopTimeRow), &QPushButton::clicked, this,
            [this] { toolkit::fireAndForget(editStopTime(), tag()); });
    column->addWidget(m_stopTimeRow);

    // 자동 실행
    column->addWidget(header(QStringLiteral("자동 실행")));
    m_startupRow = row(QStringLiteral("자동 실행 설정"), greyText(QStringLiteral("설정 앱에서 설정해주세요")), true);
    m_startupRow->setObjectName(QStringLiteral("startupRow"));
    connect(static_cast<QPushButton *>(m_startupRow), &QPushButton::clicked, this,
            [this] { toolkit::fireAndForget(explainStartup(), tag()); });
    column->addWidget(m_startupRow);
    // Takes up spare height when the window is taller than the list, so the rows stay together at
    // the top.
    column->addStretch();

    settingspage::build(this, QStringLiteral("환경설정"), settingspage::scrolling(list, kScrollStep));
    // Needs m_stopper and m_stopTime, so it can run only after both are made.
    showStopper();
    connect(m_controller.get(), &toolkit::ChangeNotifier::changed, this, &RoutePreferences::showStopper);
    // A link that opened this screen is followed only once.
    QPointer<GotoManager> links(&m_goto);
    // Queued, so the link is cleared once control returns to the event loop and not during
    // construction. If the screen is destroyed before then, the call is dropped, and the QPointer
    // covers the manager going first.
    QMetaObject::invokeMethod(
        this, [links] {
            if (links)
                links->clear();
        },
        Qt::QueuedConnection);
}

// Reads both values afresh from the controller, so it can be called at any time after construction
// and repeated without harm.
void RoutePreferences::showStopper()
{
    m_stopper->setValue(m_controller->stopper().enabled);
    m_stopTime->setText(m_controller->stopTimeText());
}

QCoro::Task<void> RoutePreferences::copyEmail()
{
    auto copying = copyToClipboard(this, platform::config().helpDeskEmail);
    co_await std::move(copying);
}

QCoro::Task<void> RoutePreferences::editStopTime()
{
    // Taken before the first suspension, since the screen may be destroyed while the dialog is
    // open.
    auto alive = lifeGuard();
    auto editing = showStopperTimeDialog(this, m_controller);
    co_await std::move(editing);
    // The order of the test matters: m_controller is a member, so it may be read only once alive
    // has shown that the screen still exists.
    if (!alive || !m_controller->warnsStopperOff())
        co_return;
    OnebuttonDialogOptions options;
    options.icon = DialogIcon::exclamation;
    auto warning = showOnebuttonDialog(this, QStringLiteral("\"자동 정지 사용\"을\n허용하여야 작동합니다."), options);
    co_await std::move(warning);
}

// No life guard is needed: this is used only to open the dialog, and what follows the wait touches
// no member.
QCoro::Task<void> RoutePreferences::explainStartup()
{
    OnebuttonDialogOptions options;
    options.icon = DialogIcon::exclamation;
    auto explaining = showOnebuttonDialog(this, QStringLiteral("[설정] - [앱] - [시작 프로그램]에서 자동 실행 여부를 선택할 수 있습니다."), options);
    co_await std::move(explaining);
    platform::IUrlLauncher &launcher = platform::urlLauncher();
    // Where the platform cannot open those settings, the explanation is all the user gets.
    if (launcher.canOpenStartupAppsSettings())
        launcher.openStartupAppsSettings();
}
