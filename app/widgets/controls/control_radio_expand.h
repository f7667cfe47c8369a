#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class DisableWidget;
class OnairProgramProvider;
class PlayerProvider;

// The time-machine strip of the floating bottom panel, shown while the radio plays 15 s or
// more behind live: "START" (back to the start of the programme being heard), 30 s back,
// 30 s forward, and "LIVE". A white strip 40 high with rounded top corners; "START" and
// "LIVE" are greyed out and deaf while the player loads or buffers, the steps take every press.
class RadioExpandControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kRadius = 20;
    static constexpr qint64 kStepMs = 30000;
    static constexpr auto kBackAsset = "assets/images/ic_onair/ic_back.png";
    static constexpr auto kForwardAsset = "assets/images/ic_onair/ic_forward.png";

    RadioExpandControl(PlayerProvider &player, OnairProgramProvider &onair, QWidget *parent = nullptr);

    // The real start of the programme being heard on the current channel, in ms since the
    // epoch, on the day before for one that began before midnight: the limit of START and of
    // the 30 s steps.
    qint64 programStart() const;
    bool isDisabledState() const;

    QAbstractButton *startButton() const { return m_start; }
    QAbstractButton *backButton() const { return m_back; }
    QAbstractButton *forwardButton() const { return m_forward; }
    QAbstractButton *liveButton() const { return m_live; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followPlayer();

    PlayerProvider &m_player;
    OnairProgramProvider &m_onair;
    QWidget *m_row = nullptr;
    DisableWidget *m_disable = nullptr;
    QAbstractButton *m_start = nullptr;
    QAbstractButton *m_back = nullptr;
    QAbstractButton *m_forward = nullptr;
    QAbstractButton *m_live = nullptr;
};
