#pragma once

#include "platform/scheduler.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// The player bar's subtitle: one line that scrolls to the left without end at 50 logical
// pixels a second, the text repeated after a gap, its ends fading out over 5 % of the width.
// It moves only while it is shown, at a modest frame rate, by whole device pixels, and
// repaints only itself: the line is laid out once on its ground in a strip, so a frame is a
// copy of the strip's part in view (opaque on an opaque ground, so that nothing beneath it is
// drawn) and the ends laid over it.
class RadioSubtitleMarquee : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kPixelsPerSecond = 50;
    // 2.5 px a frame. A multiple of 50 ms, as the application's other paces are, so that the
    // frames and their ticks fall in the same wake-ups.
    static constexpr int kFrameMs = 50;
    static constexpr qreal kFadeFraction = 0.05;

    explicit RadioSubtitleMarquee(QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // The plain colour the line lies on. An opaque one makes the marquee opaque.
    void setGround(const QColor &ground);
    bool isScrolling() const { return m_frames.isActive(); }

    // The gap between two repetitions of a text of this many UTF-16 code units.
    static int gapFor(qsizetype length);
    // How far the text has moved after elapsedMs, in whole device pixels at this pixel ratio,
    // within one round of roundPixels.
    static int scrollPixels(qint64 elapsedMs, int roundPixels, qreal ratio);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Scrolls while shown with a text, stands still otherwise.
    void updateScrolling();
    void stop();
    void frame();
    bool onOpaqueGround() const { return m_ground.isValid() && m_ground.alpha() == 255; }
    // One round of the line: the text and the gap after it, in logical pixels.
    qreal roundLength();
    // The same in whole device pixels at the screen's ratio, at least one.
    int roundPixels(qreal ratio);
    // The line on its ground, as many rounds as cover the width and one round more, so that
    // any offset within a round is one copy. Drawn again after a change of text, font,
    // ground, size or pixel ratio.
    const QImage &strip();
    // Forgets what was drawn for the text, font or size there was.
    void forgetStrip();

    QString m_text;
    QColor m_ground; // invalid: whatever lies beneath shows through
    QImage m_strip;
    QImage m_layer; // the frame being composed off an opaque ground, kept between frames
    QImage m_ends;  // the ground fading in at both ends, on a plain ground
    QColor m_endsGround;
    qint64 m_startMs = 0;    // on the monotonic clock
    int m_offsetPixels = 0;  // how far the line has moved, in device pixels within a round
    qreal m_offsetRatio = 1; // the pixel ratio m_offsetPixels counts in: the last paint's
    qreal m_round = 0;       // text and gap, in logical pixels; 0 until measured
    platform::ScheduledTimer m_frames;
};
