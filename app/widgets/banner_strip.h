#pragma once

#include "app/controllers/banner_rotator.h"
#include "app/models/model_sub_banner.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/scheduler.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// The block of a rotator's banner: the label "광고 영역" (at labelScale of the text size),
// the banner's picture centred with 5 px above and below, a divider under it and, for the
// music schedule, one above the label too. Absent (hidden) while there are no banners. Until
// its first picture is ready, the picture's band shows the placeholder ground, and where its
// picture failed the same ground with the no-picture mark in its middle.
class BannerStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPictureHeight = 60;

    BannerStrip(BannerRotator *rotator, double labelScale = 1.0, bool dividerAbove = false, QWidget *parent = nullptr);

    BannerRotator *rotator() const { return m_rotator.data(); }
    QLabel *label() const { return m_label; }
    // The picture shown (one that failed is kept hidden, its band showing the ground); a next
    // one replaces it once it is ready.
    RoziziImageView *picture() const { return m_picture.data(); }
    // The picture's address shown, empty without banners.
    QString pictureShown() const { return m_shownPath; }
    // Where the picture's band lies in the strip (its ground while none is shown yet).
    QRect pictureBand() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QPointer<BannerRotator> m_rotator;
    QLabel *m_label;
    QWidget *m_pictureBox;
    QVBoxLayout *m_pictureLayout;
    QPointer<RoziziImageView> m_picture;
    QPointer<RoziziImageView> m_nextPicture; // while it is being made ready
    QString m_shownPath;
};
