#pragma once

#include "app/models/model_sub_banner.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class RoziziImageView;

// The title card over the main screen while its intro runs: the channel's name in a
// badge, the programme on air with its broadcast time and, when the channel has
// sub-banners, one of them, in a column at the bottom. It fades with the intro
// (setOpacity) and takes no touches.
class PanelMainIntroTitle : public QWidget
{
    Q_OBJECT
public:
    PanelMainIntroTitle(QString channelName, QString programName, QString dispTime, std::optional<QString> bannerUrl,
                        QWidget *parent = nullptr);

    // The address of one banner chosen uniformly at random (a new random source each call);
    // nothing without banners.
    static std::optional<QString> randomBannerUrl(const std::optional<QList<ModelSubBanner>> &banners);

    QString channelName() const;
    QString programName() const;
    QString dispTime() const;
    const std::optional<QString> &bannerUrl() const { return m_bannerUrl; }
    // The banner's picture; nullptr when the card has no banner.
    RoziziImageView *bannerView() const { return m_bannerView; }

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

private:
    QLabel *m_channel;
    QLabel *m_program;
    QLabel *m_time;
    std::optional<QString> m_bannerUrl;
    RoziziImageView *m_bannerView = nullptr;
    double m_opacity = 1.0;
};
