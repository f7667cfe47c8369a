#include "app/routes/route_onair.h"

#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_player_provider.h"
#include "app/managers/manager_program_info_data.h"
#include "app/managers/manager_station.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "RouteOnair";

QLabel *plainLabel(const QString &name, int pointSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // server texts are never rich text
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

RouteOnair::RouteOnair(const toolkit::AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("RouteOnair"));
    StationManager &stations = context.get<StationManager>();
    PlayerProvider &player = context.get<PlayerProvider>();
    ProgramInfoDataManager &programs = context.get<ProgramInfoDataManager>();
    OnairProgramProvider &onair = context.get<OnairProgramProvider>();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addStretch(1);
    m_channel = plainLabel(QStringLiteral("mainChannel"), 14, false, this);
    m_program = plainLabel(QStringLiteral("mainProgram"), 20, true, this);
    m_song = plainLabel(QStringLiteral("mainSong"), 13, false, this);
    m_play = new QPushButton(this);
    m_play->setObjectName(QStringLiteral("mainPlay"));
    m_play->setIconSize(QSize(40, 40));
    m_play->setFixedSize(64, 64);
    m_play->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_channel);
    layout->addWidget(m_program);
    layout->addWidget(m_song);
    layout->addWidget(m_play, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(&stations, &toolkit::ChangeNotifier::changed, this, &RouteOnair::updateChannel);
    connect(&onair, &toolkit::ChangeNotifier::changed, this, &RouteOnair::updateProgram);
    connect(&programs, &toolkit::ChangeNotifier::changed, this, &RouteOnair::updateSong);
    connect(&player, &toolkit::ChangeNotifier::changed, this, &RouteOnair::updatePlayButton);
    connect(m_play, &QPushButton::clicked, this, &RouteOnair::onPlayPause);
    updateChannel();
    m_showsPause = !player.isPlaying(); // forces the first update
    updatePlayButton();
}

void RouteOnair::updateChannel()
{
    m_channel->setText(m_context.get<StationManager>().currentChannelInfo().stationName);
    // The programme on air tells only of new programmes, not of another channel chosen, and
    // the programme data drops the earlier channel's song without telling.
    updateProgram();
    updateSong();
}

void RouteOnair::updateProgram()
{
    m_program->setText(m_context.get<OnairProgramProvider>().onairProgram().pName);
}

void RouteOnair::updateSong()
{
    const std::optional<ModelSong> &song = m_context.get<ProgramInfoDataManager>().onairSong();
    if (!song) {
        m_song->clear();
        return;
    }
    const QString separator = song->artist.isEmpty() || song->title.isEmpty() ? QString() : QStringLiteral(" - ");
    m_song->setText(song->artist + separator + song->title);
}

void RouteOnair::updatePlayButton()
{
    // The player notifies on every tick: the button changes only with the state.
    const bool playing = m_context.get<PlayerProvider>().isPlaying();
    if (playing == m_showsPause)
        return;
    m_showsPause = playing;
    m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void RouteOnair::onPlayPause()
{
    PlayerProvider &player = m_context.get<PlayerProvider>();
    toolkit::fireAndForget(player.isPlaying() ? player.pause() : player.play(), QString::fromLatin1(kTag));
}
