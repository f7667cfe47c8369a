#pragma once

#include "app/models/model_program.h"
#include "app/models/model_song.h"
#include "app/models/model_subscribe_prog.h"
#include "toolkit/app_context.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AssetIcon;
class AsyncContent;
class ExpandableRow;
class ProgramSubscription;
class QLabel;
class TwoStateButton;

// Loads the songs a programme played on a tile's day; throws when they could not be had (no
// reply, or a reply without its result).
using SongListLoader = std::function<QCoro::Task<QList<ModelSong>>()>;

// What a programme tile shows, fixed when it is built but for whether it is on air.
struct ProgramTileData
{
    int channel = 0; // the channel the subscription is made on
    int pid = 0;
    QString timeText;               // "DispTime"
    QString name;                   // "PName"
    QString picture;                // a full image address or the default programme asset
    QDateTime day;                  // the day the row stands for
    bool onAir = false;             // on air now (the caller's word, kept up by setOnAir)
    std::optional<bool> subscribed; // the subscribe button's first state; none: no button
    QString thumb;                  // the picture as the server wrote it (kept in a new subscription)
    SongListLoader songs;           // none: the tile does not expand
};

// A programme row that expands to the songs it played on its day: the picture (which opens
// the programme's home), the air time, the name and the subscribe button, and at the right the
// expand icon when it has songs. Built by tileProgramProfile and tileMySubscribedProgram.
class TileProgram : public QWidget
{
    Q_OBJECT
public:
    // Which subscribe callbacks the button runs: the schedule's (login question, messages)
    // or the subscription list's (neither).
    enum class Callbacks {
        profile,
        subscription
    };

    static constexpr int kPictureWidth = 108;
    static constexpr int kEmptyHeight = 50;
    static constexpr int kErrorHeight = 110;
    static const QString &defaultPicture();
    static const QString &noSongsText();
    // The song box's height for a number of songs: 75 a song and 6, at most five songs' worth
    // (306); 50 for none.
    static int listHeightFor(int songs);

    TileProgram(const toolkit::AppContext &context, ProgramTileData data, Callbacks callbacks,
                std::function<void()> refresh = {}, QWidget *parent = nullptr);
    ~TileProgram() override;

    const ProgramTileData &data() const { return m_data; }
    ExpandableRow *row() const { return m_row; }
    QAbstractButton *pictureButton() const { return m_picture; }
    // Made when the row first shows as on air: null before, hidden while it is not.
    QLabel *onAirBadge() const { return m_badge; }
    QLabel *timeLabel() const { return m_time; }
    QLabel *nameLabel() const { return m_name; }
    TwoStateButton *subscribeButton() const { return m_subscribe; }
    AssetIcon *expandIcon() const { return m_expandIcon; }
    // Made at the first expansion: null before.
    AsyncContent *songBox() const { return m_songBox; }
    bool isExpanded() const;
    bool isLoading() const { return m_loading; }
    int listHeight() const { return m_listHeight; }
    const std::optional<QList<ModelSong>> &songs() const { return m_songs; }
    // Whether the on-air marks show: on air and the day is today by Korea's date.
    bool showsOnAir() const;
    // The programme went on or off air: the badge and the red time follow.
    void setOnAir(bool onAir);

private:
    void onExpandedChanged(bool expanded);
    QCoro::Task<void> loadSongs();
    void showSongs(const QList<ModelSong> &songs);
    QCoro::Task<bool> subscribe();
    QCoro::Task<bool> cancel();
    void buildHeader(QWidget *header);
    void showOnAirMarks();
    // The song box, made when first needed.
    AsyncContent *songBoxMade();

    toolkit::AppContext m_context;
    ProgramTileData m_data;
    Callbacks m_callbacks;
    std::function<void()> m_refresh;
    // What the subscribe button changes on the server.
    std::unique_ptr<ProgramSubscription> m_subscription;
    ExpandableRow *m_row = nullptr;
    QAbstractButton *m_picture = nullptr;
    QWidget *m_image = nullptr; // the rounded picture the badge lies on
    QLabel *m_badge = nullptr;
    std::optional<bool> m_marksShown;
    QLabel *m_time = nullptr;
    QLabel *m_name = nullptr;
    TwoStateButton *m_subscribe = nullptr;
    AssetIcon *m_expandIcon = nullptr;
    AsyncContent *m_songBox = nullptr;
    bool m_loading = false;
    int m_listHeight = 0;
    std::optional<QList<ModelSong>> m_songs;
    // Counts the expansions: a list answered for an earlier one is dropped.
    quint64 m_generation = 0;
};

// The programme tile of a schedule slot. channel: the list's channel (subscriptions are made
// on it); songs: the loader of the day's songs (used only when the programme publishes songs);
// refresh: called after a login made from the subscribe button. parent: where the tile goes (made
// there, it is not moved into its list afterwards).
TileProgram *tileProgramProfile(int channel, const toolkit::AppContext &context, SongListLoader songs, QDateTime day, bool onAir,
                                const ModelProgram &program, std::function<void()> refresh, QWidget *parent = nullptr);
// The programme tile of a subscription: subscribed (as MyDataManager holds it now), never on
// air, no songs, today.
TileProgram *tileMySubscribedProgram(const toolkit::AppContext &context, const ModelSubscribeProg &subscription);
// The small square card of a subscription (picture and name); a tap opens the programme's home.
QAbstractButton *tileProgramSubscribeSquare(const toolkit::AppContext &context, const ModelSubscribeProg &subscription,
                                            QWidget *parent = nullptr);
