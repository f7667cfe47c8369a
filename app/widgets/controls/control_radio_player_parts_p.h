#pragma once

// Also included by: control_radio_player.cpp, control_radio_player_marquee.cpp, control_radio_player_track.cpp

#include "app/widgets/controls/control_player_icon_button.h"
#include "app/widgets/controls/radio_busy_indicator.h"
#include "platform/scheduler.h"
#include "toolkit/route_transition.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class RoziziImageView;
enum class ThemeText;

// Sets the widget's font to its own family at the theme's size of style, in logical pixels.
void setPixelFont(QWidget *widget, ThemeText style, bool bold);

// The play button: a ring in the bar's colour around a play symbol that turns into a pause
// symbol over 300 ms while the player plays, and back.
class RadioPlayButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;
    static constexpr qreal kBorderWidth = 2;
    static const QString kPlayIcon;
    static const QString kPauseIcon;

    RadioPlayButton(int diameter, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    const QColor &color() const { return m_color; }
    // Moves the symbol towards pause (playing) or play.
    void setPlaying(bool playing);
    bool showsPlaying() const { return m_playing; }
    // 0 the play symbol, 1 the pause symbol.
    double symbolValue() const { return m_symbol.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    bool m_playing = false;
    toolkit::RouteTransition m_symbol;
    PlayerIconCache m_playIcon;
    PlayerIconCache m_pauseIcon;
};

// The record button: a red dot in a grey ring. While a recording runs the dot fades in and
// out, a second each way; only the dot is repainted, and only while the button is shown.
// Disabled, the whole button is drawn in flat grey.
class RadioRecordButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kSize = 50;
    static constexpr int kRingSize = 30;
    static constexpr int kDotSize = 15;
    static constexpr int kBlinkMs = 1000; // each way
    static constexpr int kFrameMs = 50;
    static const QString kRingIcon;
    static const QString kDotIcon;

    explicit RadioRecordButton(QWidget *parent = nullptr);

    void setRecording(bool recording);
    bool isRecording() const { return m_recording; }
    bool isBlinking() const { return m_frames.isActive(); }
    // The dot's opacity: 1 when not recording, else fading between 0 and 1.
    qreal dotOpacity() const;
    // The dot's opacity elapsedMs into the blinking: 0 to 1 in a second, back in the next.
    static qreal blinkOpacity(qint64 elapsedMs);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateBlinking();
    QRect dotRect() const;

    bool m_recording = false;
    qint64 m_createdMs;
    int m_shownAlpha = 255;
    PlayerIconCache m_ringIcon;
    PlayerIconCache m_dotIcon;
    platform::ScheduledTimer m_frames;
};

// One line of bold text, scaled down when it is wider than the box.
class RadioTitleLabel : public QWidget
{
    Q_OBJECT
public:
    explicit RadioTitleLabel(QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // The scale the text is drawn at in a box of this width (at most 1).
    qreal scaleFor(qreal boxWidth) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// A network picture with corners rounded by 8, replaced when its address changes.
class RadioThumbnail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSize = 40;
    static constexpr int kRadius = 8;

    explicit RadioThumbnail(QWidget *parent = nullptr);

    const QString &path() const { return m_path; }
    void setPath(const QString &path);
    RoziziImageView *view() const;

private:
    QString m_path;
    QPointer<RoziziImageView> m_view;
};
