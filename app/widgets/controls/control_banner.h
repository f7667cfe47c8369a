#pragma once

#include "app/models/model_sub_banner.h"
#include "platform/scheduler.h"
#include "toolkit/route_transition.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class DialogPresenter;
class GotoManager;
class RoziziImageView;

namespace toolkit {
class AppContext;
}

// The position shown in a strip of banners: moveNext steps to the next one and wraps to the
// first after the last.
class BannerIndexGenerater
{
public:
    explicit BannerIndexGenerater(int length)
        : m_length(length)
    {
    }

    int length() const { return m_length; }
    int current() const { return m_current; }
    bool moveNext();

private:
    int m_length;
    int m_current = 0;
};

// The rotating advertising strip of the floating bottom panel: a white band 60 high showing
// one banner picture at a time, each for its own seconds, cross-fading between banners with
// different links. A tap opens a web link in the browser (reporting the click) and hands
// anything else to the in-app links. It rotates only while shown; its height follows the
// panel's advertising animation (setHeightFactor), growing from its bottom edge.
class ControlBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static constexpr int kInset = 7;
    static constexpr int kRadius = 20;
    static constexpr int kFadeMs = 300;

    // banners should hold at least one banner; an empty strip shows the white band only.
    ControlBanner(const toolkit::AppContext &context, QList<ModelSubBanner> banners, QWidget *parent = nullptr);
    ~ControlBanner() override;

    const QList<ModelSubBanner> &banners() const { return m_banners; }
    // A list of another length starts again at the first banner; one of the same length keeps
    // the position. The same list again changes nothing.
    void setBanners(QList<ModelSubBanner> banners);

    int indexShown() const { return m_indexShown; }
    const BannerIndexGenerater *generator() const { return m_generator ? &*m_generator : nullptr; }
    bool isRotating() const { return m_rotation.isActive(); }

    // 0 closed to 1 open.
    double heightFactor() const { return m_heightFactor; }
    void setHeightFactor(double factor);

    // How long a banner with this time stays: a time of 0 or less gets the model's default.
    static int secondsShown(int time);
    // Where the picture goes in a strip of this width (before the height factor).
    static QRect pictureArea(int width);

    // A tap on the banner shown.
    void onTap();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Layer
    {
        QPointer<RoziziImageView> view;
        QString link;
        QString picture;
        // The picture as drawn (fitted, corners rounded) at the strip's pixels, so that a
        // frame of the cross-fade only lays it down.
        QImage drawn;
        qint64 drawnFrom = 0; // the cache key of the picture it was drawn from
    };

    void build();
    void armRotation();
    void onTick();
    void showBanner(const ModelSubBanner &banner);
    RoziziImageView *loadPicture(const QString &path);
    void dropLayer(Layer &layer);
    void paintLayer(QPainter &painter, Layer &layer, const QRect &area);
    // Drops the kept pictures of banners no longer in the list.
    void dropUnlistedPictures();
    QRect shownPictureArea() const;

    GotoManager *m_gotoManager;
    DialogPresenter *m_dialogs;
    QList<ModelSubBanner> m_banners;
    std::optional<BannerIndexGenerater> m_generator;
    platform::ScheduledTimer m_rotation;
    int m_indexShown = 0;
    double m_heightFactor = 1.0;
    Layer m_current;
    Layer m_previous;
    // The pictures loaded, by address: a banner that comes round again is not loaded and
    // decoded again.
    QHash<QString, QPointer<RoziziImageView>> m_pictures;
    toolkit::RouteTransition m_fade; // 0 the previous banner, 1 the current one
};
