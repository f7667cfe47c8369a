#pragma once

#include "app/models/model_program.h"
#include "app/widgets/controls/rozizi_image_view.h"

#include <QCoroTask>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class OnairProgramProvider;

// One channel's page of the on-air screen: the programme on air on that channel over its
// background picture, its decorative object (1 to 3; other numbers show none), the DJ's
// picture standing at the bottom, and a shading from black at the top through clear to
// black under the panel. A programme with a home ("UseHome" 1) makes the whole page a tap
// area that opens it.
class PanelOnairChannel : public QWidget
{
    Q_OBJECT
public:
    // Where the DJ's picture stands on a screen of height h: the box it is contained in,
    // bottom-centred, and how far it is moved down (a share of the box's height).
    struct DjPictureLayout
    {
        int divisor = 4;
        double shift = 0.0;
        double spaceAbove = 0.0;
        double spaceBelow = 0.0;
    };

    static constexpr int kSmallScreenHeight = 700;

    // openHome runs on a tap, with the PID of the programme shown.
    PanelOnairChannel(int channel, OnairProgramProvider &onair, std::function<void(int pid)> openHome, QWidget *parent = nullptr);

    int channel() const { return m_channel; }
    const ModelProgram &program() const { return m_program; }
    bool isTappable() const { return m_program.useHome == 1; }

    static DjPictureLayout djPictureLayout(double screenHeight);
    static QString backgroundAsset(int bgMain);
    // Empty for numbers without an object picture.
    static QString objectAsset(int bgMainObj);
    // The shading's stops, each at least the one before it.
    static QList<double> shadingStops(double screenHeight, int bgGrad);

    // The layers of the programme shown, or those on their way while their pictures are
    // decoded (the ones shown before stay in view meanwhile).
    RoziziImageView *backgroundView() const { return newest().background.data(); }
    RoziziImageView *objectView() const { return newest().object.data(); }
    RoziziImageView *djView() const { return newest().dj.data(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class Shading;

    void onProgramsChanged();
    struct Layers
    {
        QPointer<RoziziImageView> background;
        QPointer<RoziziImageView> object;
        QPointer<RoziziImageView> dj;
    };

    void rebuild();
    void showNextLayers();
    void placeLayers();
    const Layers &newest() const { return m_next.background ? m_next : m_shown; }

    int m_channel;
    OnairProgramProvider &m_onair;
    std::function<void(int)> m_openHome;
    ModelProgram m_program;
    bool m_built = false;
    bool m_pressed = false;
    // Where the press began: a release farther than the drag distance ends a drag, not a tap.
    QPoint m_pressAt;
    Layers m_shown;
    Layers m_next;
    int m_generation = 0;
    QPointer<QWidget> m_shading;
};
