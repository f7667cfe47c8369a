#include "app/widgets/tiles/tile_program.h"

#include "app/controllers/program_subscription.h"
#include "app/managers/manager_app.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/sign_in_service.h"
#include "app/models/model_utils.h"
#include "app/navigation/screen_pages.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/two_state_button.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/kit/login_gate.h"
#include "app/widgets/tiles/list_divider.h"
#include "app/widgets/tiles/tile_song.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "TileProgram";
constexpr int kRowInset = 16;
constexpr int kCornerRadius = 8;
constexpr int kExpandIconSize = 30;
constexpr int kSongScrollStep = 80;
constexpr int kSongRowHeight = 75;

bool shown(const QPointer<QWidget> &widget)
{
    return widget && widget->isVisible();
}

// A change of the subscription whose outcome neither its answer nor a read-back told.
void tellUnsure(const QPointer<QWidget> &context)
{
    if (shown(context))
        toolkit::fireAndForget(showOnebuttonDialog(context, QString::fromUtf8(kUnsureWriteText)), QString::fromLatin1(kTag));
}

// A picture with rounded corners, and a badge kept at its bottom centre.
class RoundedPicture : public QWidget
{
public:
    RoundedPicture(const QString &path, int width, std::optional<int> height, QWidget *parent)
        : QWidget(parent)
    {
        RoziziImageView::Options options;
        options.path = path;
        options.fit = height ? BoxFit::cover : BoxFit::fitWidth;
        options.width = width;
        options.height = height;
        // Square while the picture loads, so the row keeps its tap area and does not jump.
        options.placeholder = QSize(width, height.value_or(width));
        options.cornerRadius = kCornerRadius;
        m_view = new RoziziImageView(options, this);
        m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // A label kept at the bottom centre of the picture.
    void setBadge(QLabel *badge)
    {
        m_badge = badge;
        placeBadge();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeBadge();
    }

private:
    void placeBadge()
    {
        if (!m_badge)
            return;
        m_badge->adjustSize();
        m_badge->move((width() - m_badge->width()) / 2, height() - m_badge->height());
        m_badge->raise();
    }

    RoziziImageView *m_view;
    QLabel *m_badge = nullptr;
};

// A tap area that draws nothing of its own and takes the size of what its layout holds (a push
// button would keep the height of an empty label, squeezing the picture to a strip).
class PictureTap final : public QAbstractButton
{
public:
    explicit PictureTap(QWidget *parent)
        : QAbstractButton(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override {}
};

// Opens the programme's home from a tile, not waited for.
void openHome(QWidget *tile, const toolkit::AppContext &context, int pid)
{
    toolkit::fireAndForget(context.get<ScreenPages>().openProgramHome(QPointer<QWidget>(tile), context, pid), QString::fromLatin1(kTag));
}

// The schedule's days are Korea's, whatever the machine's zone.
bool isToday(const QDateTime &day)
{
    return day.date() == AppManager::currentDate().date();
}

// One song of the expanded list: the shared song row with its heart and count, for the
// tile's programme and day.
QWidget *songRow(const toolkit::AppContext &context, const ModelSong &song, int pid, const QDateTime &day, QWidget *parent)
{
    TileSong::Options options;
    options.pid = pid;
    options.date = day.toString(QStringLiteral("yyyy-MM-dd"));
    options.showLike = true;
    options.showLikeCount = true;
    auto *row = new TileSong(context, std::make_shared<ModelSong>(song), options, parent);
    row->setObjectName(QStringLiteral("programSongRow"));
    row->setFixedHeight(kSongRowHeight - 1);
    return row;
}

} // namespace

const QString &TileProgram::defaultPicture()
{
    static const QString path = QStringLiteral("assets/images/img_program/img_program_default.png");
    return path;
}

const QString &TileProgram::noSongsText()
{
    static const QString text = QStringLiteral("선곡된 내용이 없습니다");
    return text;
}

int TileProgram::listHeightFor(int songs)
{
    if (songs <= 0)
        return kEmptyHeight;
    if (songs >= 5)
        return 306;
    return kSongRowHeight * songs + 6;
}

TileProgram::TileProgram(const toolkit::AppContext &context, ProgramTileData data, Callbacks callbacks,
                         std::function<void()> refresh, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_data(std::move(data))
    , m_callbacks(callbacks)
    , m_refresh(std::move(refresh))
    , m_subscription(std::make_unique<ProgramSubscription>(m_context))
{
    setObjectName(QStringLiteral("TileProgram"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The row's header and body go in empty and are filled where they stand: a widget moved
    // into another after its style sheet was set has the sheets of its whole subtree parsed
    // and applied again, which cost most of a schedule's first build.
    auto *header = new QWidget;
    auto *body = new QWidget;
    m_row = new ExpandableRow(header, body, this);
    buildHeader(header);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(kRowInset, 0, kRowInset, 8);
    m_row->setExpandable(bool(m_data.songs));
    connect(m_row, &ExpandableRow::expandedChanged, this, &TileProgram::onExpandedChanged);
    layout->addWidget(m_row);
    layout->addWidget(listDivider(QStringLiteral("programTileDivider"), this));
}

TileProgram::~TileProgram() = default;

AsyncContent *TileProgram::songBoxMade()
{
    if (m_songBox)
        return m_songBox;
    // Made at the first expansion: most rows are never opened.
    QWidget *body = m_row->body();
    m_songBox = new AsyncContent(nullptr, body);
    m_songBox->setObjectName(QStringLiteral("programSongBox"));
    m_songBox->setEmptyText(noSongsText());
    m_songBox->setStyleSheet(RoziziTheme::sheet(u"#programSongBox { background: white; border: 1px solid @lineLight; }"));
    body->layout()->addWidget(m_songBox);
    connect(m_songBox, &AsyncContent::retryRequested, this,
            [this] { toolkit::fireAndForget(loadSongs(), QString::fromLatin1(kTag)); });
    return m_songBox;
}

void TileProgram::buildHeader(QWidget *header)
{
    header->setObjectName(QStringLiteral("programTileHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(kRowInset, kRowInset, kRowInset, kRowInset);
    row->setSpacing(16);

    // The picture: a button of its own, so that its tap opens the home and does not expand the row.
    auto *picture = new PictureTap(header);
    picture->setObjectName(QStringLiteral("programPicture"));
    picture->setCursor(Qt::PointingHandCursor);
    auto *pictureLayout = new QVBoxLayout(picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(0);
    auto *image = new RoundedPicture(m_data.picture, kPictureWidth, std::nullopt, picture);
    pictureLayout->addWidget(image);
    m_image = image;
    m_picture = picture;
    connect(picture, &QAbstractButton::clicked, this, [this] { openHome(this, m_context, m_data.pid); });
    row->addWidget(picture, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    m_time = new QLabel(m_data.timeText, header);
    m_time->setObjectName(QStringLiteral("programTime"));
    m_time->setTextFormat(Qt::PlainText);
    m_time->setVisible(!m_data.timeText.isEmpty());
    showOnAirMarks();
    column->addWidget(m_time);
    // Two lines at most, the second ending in "…" when the name goes on.
    m_name = new toolkit::BoundedLabel(m_data.name, 2, header);
    m_name->setObjectName(QStringLiteral("programName"));
    m_name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @titleHeavy; }"));
    column->addWidget(m_name);
    if (m_data.subscribed) {
        const QPointer<TileProgram> self(this);
        auto turnOn = [self]() -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            auto asking = self->subscribe();
            co_return co_await std::move(asking);
        };
        auto turnOff = [self]() -> QCoro::Task<bool> {
            if (!self)
                co_return false;
            auto asking = self->cancel();
            co_return co_await std::move(asking);
        };
        m_subscribe = new TwoStateButton(*m_data.subscribed, QStringLiteral("구독중"), QStringLiteral("구독하기+"), turnOff,
                                         turnOn, header);
        m_subscribe->setObjectName(QStringLiteral("programSubscribe"));
        column->addWidget(m_subscribe, 0, Qt::AlignLeft);
        // A subscription changed on another screen (the programme's home, another row of it)
        // shows here at once.
        const MyDataManager &myData = m_context.get<MyDataManager>();
        connect(&myData.subscribedPrograms(), &toolkit::ChangeNotifier::changed, m_subscribe,
                [this, &myData] { m_subscribe->setState(myData.checkSubscribedPrograms(m_data.pid)); });
    }
    column->addStretch(1);
    row->addLayout(column, 1);

    if (m_data.songs) {
        m_expandIcon = new AssetIcon(QStringLiteral("assets/images/img_program/ic_expand_open.png"), QSize(kExpandIconSize, kExpandIconSize),
                                     std::nullopt, header);
        m_expandIcon->setObjectName(QStringLiteral("programExpandIcon"));
        row->addWidget(m_expandIcon, 0, Qt::AlignVCenter);
    }
}

bool TileProgram::isExpanded() const
{
    return m_row->isExpanded();
}

bool TileProgram::showsOnAir() const
{
    return m_data.onAir && isToday(m_data.day);
}

void TileProgram::setOnAir(bool onAir)
{
    m_data.onAir = onAir;
    showOnAirMarks();
}

void TileProgram::showOnAirMarks()
{
    const bool marks = showsOnAir();
    if (m_marksShown == marks)
        return;
    m_marksShown = marks;
    if (marks && !m_badge) {
        m_badge = new QLabel(QStringLiteral("ON-AIR"), m_image);
        m_badge->setObjectName(QStringLiteral("programOnAirBadge"));
        m_badge->setAlignment(Qt::AlignCenter);
        m_badge->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: white; background: @accent; @tinyBold;"
                                                  " padding: 1px 8px; border-top-left-radius: 6px; border-top-right-radius: 6px; }"));
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        static_cast<RoundedPicture *>(m_image)->setBadge(m_badge);
    }
    if (m_badge)
        m_badge->setVisible(marks);
    m_time->setStyleSheet(marks ? RoziziTheme::sheet(u"QLabel { color: @danger; @captionBold; }") : RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
}

void TileProgram::onExpandedChanged(bool expanded)
{
    if (m_expandIcon) {
        m_expandIcon->setPath(expanded ? QStringLiteral("assets/images/img_program/ic_expand_close.png")
                                       : QStringLiteral("assets/images/img_program/ic_expand_open.png"));
    }
    if (!expanded) {
        ++m_generation; // an answer still on its way is for a closed row
        m_loading = false;
        m_listHeight = kEmptyHeight;
        return;
    }
    toolkit::fireAndForget(loadSongs(), QString::fromLatin1(kTag));
}

QCoro::Task<void> TileProgram::loadSongs()
{
    if (!m_data.songs)
        co_return;
    const quint64 generation = ++m_generation;
    const QPointer<TileProgram> self(this);
    m_loading = true;
    songBoxMade()->show();
    m_songBox->setState(LoadState::loading);
    m_songBox->setFixedHeight(kEmptyHeight);
    const SongListLoader loader = m_data.songs;
    // The tile may be gone when the request fails: the log line takes nothing from it.
    const int pid = m_data.pid;
    std::optional<QList<ModelSong>> songs;
    try {
        auto loading = loader();
        songs = co_await std::move(loading);
    } catch (const std::exception &e) {
        Logger::warning(kTag, QStringLiteral("songs of %1 not loaded: ").arg(pid) + QString::fromUtf8(e.what()));
    }
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (!songs) {
        // The error stays until the row is expanded again (or retried).
        m_songBox->setState(LoadState::error);
        m_songBox->setFixedHeight(kErrorHeight);
        co_return;
    }
    showSongs(*songs);
}

void TileProgram::showSongs(const QList<ModelSong> &songs)
{
    m_songs = songs;
    m_listHeight = listHeightFor(int(songs.size()));
    m_songBox->setFixedHeight(m_listHeight);
    if (songs.isEmpty()) {
        m_songBox->setContent(nullptr);
        m_songBox->setState(LoadState::empty);
        return;
    }
    auto *scroll = new FastScrollArea(kSongScrollStep);
    scroll->setObjectName(QStringLiteral("programSongList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(15, 0, 0, 0);
    listLayout->setSpacing(0);
    for (qsizetype i = 0; i < songs.size(); ++i) {
        if (i > 0)
            listLayout->addWidget(listDivider(QStringLiteral("programSongDivider")));
        listLayout->addWidget(songRow(m_context, songs.at(i), m_data.pid, m_data.day, list));
    }
    listLayout->addStretch(1);
    scroll->setWidget(list);
    m_songBox->setContent(scroll);
    m_songBox->setState(LoadState::ready);
}

QCoro::Task<bool> TileProgram::subscribe()
{
    const QPointer<QWidget> context(this);
    const ProgramTileData data = m_data;
    const Callbacks callbacks = m_callbacks;
    const std::function<void()> refresh = m_refresh;
    MyDataManager *myData = &m_context.get<MyDataManager>();
    if (callbacks == Callbacks::profile) {
        SignInService *members = &m_context.get<SignInService>();
        if (!members->isSignin()) {
            // Ask, log in and stop: the button stays unsubscribed and the screen reloads.
            auto asking = LoginGate::orStop(context, members);
            co_await std::move(asking);
            // A tile gone meanwhile has no list to reload, and the service may be gone with
            // its window.
            if (!context)
                co_return false;
            if (members->isSignin() && refresh)
                refresh();
            co_return false;
        }
    }
    const ModelSubscribeProg entry{data.channel, data.pid, data.name, data.timeText, data.thumb};
    auto changing = m_subscription->change(entry, true);
    const WriteOutcome outcome = co_await std::move(changing);
    // Neither the answer nor the subscriptions read again told: the button stays as the list
    // holds it, and the listener hears that it is not sure.
    if (outcome == WriteOutcome::unknown) {
        tellUnsure(context);
        co_return myData->checkSubscribedPrograms(data.pid);
    }
    if (outcome != WriteOutcome::done)
        co_return false;
    if (callbacks == Callbacks::profile && shown(context)) {
        OnebuttonDialogOptions options;
        options.barrierDismissible = true;
        toolkit::fireAndForget(showOnebuttonDialog(context, QStringLiteral("구독 설정했습니다."), options), QString::fromLatin1(kTag));
    }
    co_return true;
}

QCoro::Task<bool> TileProgram::cancel()
{
    const QPointer<QWidget> context(this);
    const ProgramTileData data = m_data;
    const Callbacks callbacks = m_callbacks;
    MyDataManager *myData = &m_context.get<MyDataManager>();
    const ModelSubscribeProg entry{data.channel, data.pid, {}, {}, {}};
    auto changing = m_subscription->change(entry, false);
    const WriteOutcome outcome = co_await std::move(changing);
    if (outcome == WriteOutcome::unknown) {
        tellUnsure(context);
        co_return !myData->checkSubscribedPrograms(data.pid);
    }
    if (outcome != WriteOutcome::done)
        co_return false;
    if (callbacks == Callbacks::profile && shown(context)) {
        OnebuttonDialogOptions options;
        options.barrierDismissible = true;
        toolkit::fireAndForget(showOnebuttonDialog(context, QStringLiteral("구독 해제했습니다."), options), QString::fromLatin1(kTag));
    }
    co_return true;
}

namespace {

// What both programme tiles show of a programme.
ProgramTileData programmeData(int channel, int pid, const QString &timeText, const QString &name, const QString &thumb)
{
    ProgramTileData data;
    data.channel = channel;
    data.pid = pid;
    data.timeText = timeText;
    data.name = name;
    data.thumb = thumb;
    data.picture = thumb.isEmpty() ? TileProgram::defaultPicture() : ModelUtils::roziziImageProgramUrlParser(thumb);
    return data;
}

} // namespace

TileProgram *tileProgramProfile(int channel, const toolkit::AppContext &context, SongListLoader songs, QDateTime day, bool onAir,
                                const ModelProgram &program, std::function<void()> refresh, QWidget *parent)
{
    ProgramTileData data = programmeData(channel, program.pid, program.dispTime, program.pName, program.imgThumb);
    data.day = std::move(day);
    data.onAir = onAir;
    // The listener's subscriptions as held now, not as they were when the list was loaded.
    if (program.useHome == 1)
        data.subscribed = context.get<MyDataManager>().checkSubscribedPrograms(program.pid);
    if (program.music == 1)
        data.songs = std::move(songs);
    return new TileProgram(context, std::move(data), TileProgram::Callbacks::profile, std::move(refresh), parent);
}

TileProgram *tileMySubscribedProgram(const toolkit::AppContext &context, const ModelSubscribeProg &subscription)
{
    ProgramTileData data =
        programmeData(subscription.ch, subscription.pid, subscription.dispTime, subscription.progName, subscription.thumb);
    data.day = AppManager::currentDate();
    // The list is built again each time it shows: a programme unsubscribed since shows so,
    // and its button then subscribes again instead of cancelling a second time.
    data.subscribed = context.get<MyDataManager>().checkSubscribedPrograms(subscription.pid);
    return new TileProgram(context, std::move(data), TileProgram::Callbacks::subscription);
}

namespace {

// The square card: the picture over the name; a tap anywhere opens the home.
class SquareProgramTile : public QPushButton
{
public:
    static constexpr int kSide = 120;
    static constexpr int kNameLines = 2;

    SquareProgramTile(const toolkit::AppContext &context, const ModelSubscribeProg &subscription, QWidget *parent)
        : QPushButton(parent)
        , m_context(context)
        , m_pid(subscription.pid)
    {
        setObjectName(QStringLiteral("programSquare"));
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
        setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
        setFixedWidth(kSide + 10);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 10, 0);
        layout->setSpacing(6);
        auto *picture = new RoundedPicture(subscription.thumb.isEmpty() ? TileProgram::defaultPicture()
                                                                        : ModelUtils::roziziImageProgramUrlParser(subscription.thumb),
                                           kSide, kSide, this);
        picture->setFixedSize(kSide, kSide);
        layout->addWidget(picture);
        // Two lines at most, the second ending in "…" when the name goes on.
        auto *name = new toolkit::BoundedLabel(subscription.progName, kNameLines, this);
        name->setObjectName(QStringLiteral("programSquareName"));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setFixedWidth(kSide);
        name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @bodySemibold; }"));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(name);
        layout->addStretch(1);
        setMinimumHeight(layout->sizeHint().height());
        connect(this, &QPushButton::clicked, this, [this] { openHome(this, m_context, m_pid); });
    }

private:
    toolkit::AppContext m_context;
    int m_pid;
};

} // namespace

QAbstractButton *tileProgramSubscribeSquare(const toolkit::AppContext &context, const ModelSubscribeProg &subscription, QWidget *parent)
{
    return new SquareProgramTile(context, subscription, parent);
}
