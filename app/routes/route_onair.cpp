/*
 * Lays the on-air pages, a title overlay and the channel tabs on top of one another and keeps them
 * in step with the current programme. Changes from the programme provider, the stations and the
 * settings end in the overlay's refresh(), which rebuilds its content only when something it draws
 * has changed; page changes only fade the overlay. The overlay must exist before those signals are
 * connected, as their handlers use it directly. Programme changes and controller changes also arm
 * a delayed look for a waiting link, while a tap on a channel page starts the coroutine that opens
 * the programme's home.
 */
#include "app/routes/route_onair.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_onair.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_goto.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_station.h"
#include "app/models/model_goto_link.h"
#include "app/models/model_program.h"
#include "app/models/model_utils.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/program_home_opener.h"
#include "app/routes/route_onair_podcast.h"
#include "app/routes/route_program_home.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_floating_bottom_panel_padding.h"
#include "app/widgets/controls/control_onair_appbar.h"
#include "app/widgets/controls/control_pager.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/panels/panel_onair_channel.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr auto kTag = "RouteOnair";

} // namespace

const QString RouteOnair::kNoProgramHomeMessage = QStringLiteral("프로그램 홈이\n존재하지 않습니다.");

// The programme on air on the current channel, over every channel page: its title picture
// (one eighth of the screen high) or its name, and under it the home mark of a programme
// with a home. It takes no touches; it fades out on the podcast page.
class RouteOnair::Title : public QWidget
{
public:
    Title(OnairProgramProvider &onair, StationManager &stations, QWidget *parent)
        : QWidget(parent)
        , m_onair(onair)
        , m_stations(stations)
    {
        setObjectName(QStringLiteral("onairTitle"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(this);
        // The padding is read once, here, and lifts the whole title block by that much. The
        // stretch above the slot takes up the spare height, so a taller name or picture grows
        // upwards and its foot stays put.
        layout->setContentsMargins(0, 0, 0, static_cast<int>(RouteOnairController::getBottomPadding(0.0, 0.0)));
        layout->setSpacing(0);
        layout->addStretch(1);
        // The slot is a layout of its own so that keepClearOfLiveIcons() can narrow the picture or
        // name without touching the home mark.
        m_slot = new QVBoxLayout;
        m_slot->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(m_slot);
        layout->addSpacing(kTitleGap);
        auto *homeRow = new QWidget(this);
        // The row keeps its height while the mark inside is hidden; without it the title would
        // jump down whenever a programme has no home.
        homeRow->setFixedHeight(kHomeMarkSize);
        auto *row = new QHBoxLayout(homeRow);
        row->setContentsMargins(0, 0, 0, 0);
        RoziziImageView::Options home;
        home.path = QString::fromLatin1(kHomeMarkAsset);
        home.width = kHomeMarkSize;
        home.height = kHomeMarkSize;
        home.fit = BoxFit::contain;
        m_homeMark = new RoziziImageView(home, homeRow);
        m_homeMark->setObjectName(QStringLiteral("onairHomeMark"));
        row->addWidget(m_homeMark, 0, Qt::AlignCenter);
        layout->addWidget(homeRow);
        // The fade starts at fully shown, so a first setShown(true) returns at once and only the
        // podcast page sets off an animation.
        m_fade.set(1.0, {});
    }

    // Shows the programme on air now; a title already shown stays as it is.
    void refresh()
    {
        const ModelProgram &program = m_onair.onairProgram();
        const int channel = m_stations.currentChannelIndex();
        const QString tag = titleTag(channel, program.bgMainObj);
        const bool simple = AppManager::isSimpleMode;
        // Integer division: 800 high gives 100 and so does 803, which rebuilds nothing, while 808
        // gives 101 and does. The result is at least 1, and 96 without a parent.
        const int pictureHeight = std::max(1, parentWidget() ? parentWidget()->height() / 8 : 96);
        // Compares against the values of the previous refresh, so it has to come before the
        // members below are overwritten. Anything new that affects the drawing belongs in this
        // comparison, or its change will not show until something else changes too.
        const bool same = m_shown && tag == m_tag && program.imgTitle == m_program.imgTitle && program.pName == m_program.pName
                          && program.useHome == m_program.useHome && simple == m_simple && pictureHeight == m_pictureHeight;
        m_program = program;
        m_tag = tag;
        m_simple = simple;
        m_pictureHeight = pictureHeight;
        setProperty("heroTag", tag);
        // Set before both early returns, so the mark follows the programme in simple mode as well.
        // Only the value 1 shows it.
        m_homeMark->setVisible(program.useHome == 1);
        if (same)
            return;
        m_shown = true;
        // Deleting the content also clears the QPointer, so simple mode leaves it null and the
        // next rebuild deletes nothing.
        delete m_content;
        if (simple)
            return; // simple mode shows no title
        // The name stands in for the title picture until the picture is drawn: while it
        // loads, and for good when it cannot be drawn.
        auto *name = new QLabel(program.pName, this);
        name->setObjectName(QStringLiteral("onairTitleName"));
        // Plain text keeps a name containing angle brackets from being read as markup.
        name->setTextFormat(Qt::PlainText);
        name->setAlignment(Qt::AlignCenter);
        name->setWordWrap(true);
        name->setMargin(8);
        QFont font = name->font();
        font = RoziziTheme::font(ThemeText::hero, font);
        name->setFont(font);
        name->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
        if (program.imgTitle.isEmpty()) {
            m_content = name;
            m_slot->addWidget(name);
            return;
        }
        auto *box = new QWidget(this);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        RoziziImageView::Options options;
        options.path = ModelUtils::roziziImageProgramUrlParser(program.imgTitle);
        options.height = pictureHeight;
        options.fit = BoxFit::contain;
        options.overBackground = true;
        auto *picture = new RoziziImageView(options, box);
        picture->setObjectName(QStringLiteral("onairTitlePicture"));
        // The name becomes the box's child, so that deleting m_content later removes picture and
        // name together.
        name->setParent(box);
        column->addWidget(picture, 0, Qt::AlignHCenter);
        column->addWidget(name);
        const auto follow = [picture, name] {
            const bool drawn = picture->state() == RoziziImageView::State::picture;
            picture->setVisible(drawn);
            name->setVisible(!drawn);
        };
        // Called once by hand because the signal reports only later changes, and the name has to
        // be visible from the start if the picture is not drawn yet.
        follow();
        // With the box as context, the connection ends when the box is deleted, before the
        // captured pointers could be used again.
        connect(picture, &RoziziImageView::stateChanged, box, follow);
        m_content = box;
        m_slot->addWidget(box);
    }

    // Fades in (channel pages) or out (the podcast page) in 300 ms.
    void setShown(bool shown)
    {
        const double target = shown ? 1.0 : 0.0;
        if (m_fade.value() == target && !m_fade.isRunning())
            return;
        // A finished fade-out leaves the widget hidden, so it must be shown again before a fade-in
        // can be seen.
        show();
        m_fade.run(target, kTitleFadeMs, [this](double value) { applyOpacity(value); }, {});
    }

    double opacity() const { return m_fade.value(); }

    // Keeps the title clear of the floating live panel's icons where they stand beside it: as
    // far in from both sides as the icons reach in from the right, so that a wide title
    // picture is fitted into the width they leave and stays centred.
    void keepClearOfLiveIcons()
    {
        ControlFloatingBottomPanelPadding *padding = ControlFloatingBottomPanelPadding::of(this);
        if (!padding)
            return;
        // This method runs on each show and resize and on each metrics change; the flag keeps it
        // from adding another connection every time.
        if (!m_followsLiveIcons) {
            m_followsLiveIcons = true;
            connect(padding, &ControlFloatingBottomPanelPadding::metricsChanged, this, [this] { keepClearOfLiveIcons(); });
        }
        const QRect icons = padding->metrics().liveIcons;
        int room = 0;
        if (!icons.isEmpty()) {
            const QRect here(mapFrom(padding, icons.topLeft()), icons.size());
            // The band the title takes: from the top of its slot to the foot of the home mark.
            const int top = m_slot->geometry().top();
            const int bottom = m_homeMark->parentWidget()->geometry().bottom();
            // Only icons overlapping this band in height take room. With a width of 400 and icons
            // starting at 340, room is 400 - 340 + 8 = 68 on both sides, leaving 264 for the
            // title.
            if (here.top() <= bottom && here.bottom() >= top)
                room = std::max(0, width() - here.left() + kIconsGap);
        }
        // Unchanged margins are not set again, which spares a new layout pass.
        if (m_slot->contentsMargins().left() == room)
            return;
        m_slot->setContentsMargins(room, 0, room, 0);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        keepClearOfLiveIcons();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The layout is brought up to the new size first; otherwise the slot and home row
        // positions read below could still be those of the old size.
        layout()->activate();
        keepClearOfLiveIcons();
    }

private:
    static constexpr int kIconsGap = 8;

    // Both ends avoid the opacity effect: at 1 it is removed, at 0 the widget is hidden. In
    // between, one effect is created on first need and reused for the following steps; the widget
    // owns it.
    void applyOpacity(double value)
    {
        if (value >= 1.0) {
            setGraphicsEffect(nullptr); // no off-screen drawing while fully shown
            show();
            return;
        }
        if (value <= 0.0) {
            hide();
            return;
        }
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(value);
    }

    OnairProgramProvider &m_onair;
    StationManager &m_stations;
    QVBoxLayout *m_slot = nullptr;
    QPointer<QWidget> m_content;
    RoziziImageView *m_homeMark = nullptr;
    // This and the next two values, with m_pictureHeight, are what the last refresh saw, kept for
    // its comparison.
    ModelProgram m_program;
    QString m_tag;
    bool m_simple = false;
    // Set at the first build and never cleared, even when simple mode draws nothing; it has
    // nothing to do with setShown() or the fade.
    bool m_shown = false;
    int m_pictureHeight = 0;
    bool m_followsLiveIcons = false;
    toolkit::RouteTransition m_fade;
};

// Children stack in the order they are made: pager, then title, then tabs on top.
RouteOnair::RouteOnair(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(context.get<RouteOnairController>())
{
    setObjectName(QStringLiteral("RouteOnair"));
    OnairProgramProvider &onair = context.get<OnairProgramProvider>();
    StationManager &stations = context.get<StationManager>();

    m_pager = new ControlPager(m_controller.tabController(), this);
    // The page in view is made now, the others on the next turns: the main screen comes
    // up after one page, not after all of them with their pictures.
    for (int channel = 0; channel < RouteOnairController::kChannelCount; ++channel) {
        // The page may be made after this constructor has returned. The captured reference binds
        // to the provider itself, which therefore has to live until then.
        m_pager->addPage([this, channel, &onair](QWidget *pager) -> QWidget * {
            return new PanelOnairChannel(
                channel, onair, [this](int pid) { toolkit::fireAndForget(openProgramHome(pid), QString::fromLatin1(kTag)); }, pager);
        });
    }
    // The context is captured by value, because the parameter may be gone by the time the page is
    // made.
    m_pager->addPage([context](QWidget *pager) -> QWidget * { return new RouteOnairPodcast(context, pager); });

    m_title = new Title(onair, stations, this);
    m_appBar = new ControlOnairAppbar(m_controller, this);

    connect(&onair, &toolkit::ChangeNotifier::changed, this, [this] {
        m_title->refresh();
        built();
    });
    connect(&stations, &toolkit::ChangeNotifier::changed, m_title, [this] { m_title->refresh(); });
    // Simple mode is read from AppManager inside refresh(), so a settings change only has to
    // trigger it.
    connect(&context.get<AppSettingManager>(), &toolkit::ChangeNotifier::changed, m_title, [this] { m_title->refresh(); });
    connect(&m_controller, &toolkit::ChangeNotifier::changed, this, [this] {
        onPageChanged();
        built();
    });
    connect(&m_controller.tabController(), &PagerController::indexChanged, this, &RouteOnair::onPageChanged);
    // The signals tell only of changes, so the starting state is applied by hand. The height used
    // here may not be final; resizeEvent() refreshes again.
    m_title->refresh();
    onPageChanged();
    built();
}

// Null when the page at that index is not a channel page, such as the podcast page at
// kChannelCount.
PanelOnairChannel *RouteOnair::channelPage(int channel) const
{
    return qobject_cast<PanelOnairChannel *>(m_pager->page(channel));
}

QWidget *RouteOnair::titleOverlay() const
{
    return m_title;
}

// The numbers are joined without a separator: channel 2 with bgMainObj 7 gives "oiht27". refresh()
// compares the tag, so a change in either number rebuilds the title.
QString RouteOnair::titleTag(int channel, int bgMainObj)
{
    return QStringLiteral("oiht%1%2").arg(channel).arg(bgMainObj);
}

void RouteOnair::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pager->setGeometry(rect());
    m_title->setGeometry(rect());
    m_appBar->setGeometry(0, 0, width(), ControlOnairAppbar::kHeight);
    // The picture's height derives from this widget's height, so a resize can call for a new
    // picture.
    m_title->refresh();
}

void RouteOnair::onPageChanged()
{
    m_title->setShown(m_controller.isInRadioIndex());
}

void RouteOnair::built()
{
    // Every check armed runs, also when several are armed within the second.
    platform::scheduler().singleShot(
                             kPendingLinkDelayMs, [this] { followPendingLink(); }, this)
        .detach();
}

void RouteOnair::followPendingLink()
{
    GotoManager *links = &m_context.get<GotoManager>();
    // While the page is out of view the link is left untouched, and a check armed by a later
    // change looks again.
    if (links->link().isEmpty() || !isVisible())
        return;
    toolkit::fireAndForget(links->goto_(this, ModelGotoLink::fromScheme(links->link())), QString::fromLatin1(kTag));
}

QCoro::Task<void> RouteOnair::openProgramHome(int pid)
{
    // The home opens asynchronously, and the controller may be destroyed meanwhile. The guarded
    // pointer makes floatsHere answer false then, and it asks for the panel's state when called,
    // not now.
    QPointer<RouteOnairController> controller(&m_controller);
    auto floatsHere = [controller] { return controller && controller->panelFloatsHere(); };
    auto opening = ProgramHomeOpener::open(QPointer<QWidget>(this), m_context, m_programHomes, pid, floatsHere);
    co_await std::move(opening);
}
