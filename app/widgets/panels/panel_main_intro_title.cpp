/*
 * Builds a column of white texts, with the channel's name in a badge and an optional banner below.
 * A stretch at the top pushes everything to the bottom of the card. The labels themselves keep the
 * texts, and the getters read them back from there. randomBannerUrl needs no card and returns the
 * kind of value the constructor takes as its banner address. setOpacity fades the whole card,
 * children included, through one graphics effect.
 */
#include "app/widgets/panels/panel_main_intro_title.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "toolkit/bounded_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <random>

namespace {

constexpr int kBannerHeight = 60;
constexpr int kBannerRadius = 20;
constexpr int kBannerMargin = 20;
constexpr int kBadgeRadius = 15;

// The label comes back without a parent; the layout it is added to later gives it one. Its colour
// is set through the palette, on a copy of the label's own, so the other palette roles stay as
// they were.
QLabel *whiteText(const QString &text, ThemeText style, const QString &name)
{
    auto *label = new toolkit::BoundedLabel(text, 0); // server texts are never rich text
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(RoziziTheme::font(style, label->font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// The channel's name on a badge in the channel's colour (the palette's highlight).
class Badge final : public QWidget
{
public:
    // The layout makes the badge the label's parent and derives the badge's size from the text: a
    // text of 60 by 20 gives 98 by 34 with these margins.
    explicit Badge(QLabel *text)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(19, 7, 19, 7);
        layout->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawRoundedRect(QRectF(rect()), kBadgeRadius, kBadgeRadius);
    }
};

// A white box with rounded corners, its picture stretched over it.
class BannerBox final : public QWidget
{
public:
    // Takes the view over as its child. No layout manages the view, so resizeEvent has to fit it
    // to the box; only the height is fixed, and the width comes from the column.
    explicit BannerBox(RoziziImageView *view)
        : m_view(view)
    {
        setFixedHeight(kBannerHeight);
        view->setParent(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), kBannerRadius, kBannerRadius);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_view->setGeometry(rect());
    }

private:
    RoziziImageView *m_view;
};

} // namespace

PanelMainIntroTitle::PanelMainIntroTitle(QString channelName, QString programName, QString dispTime, std::optional<QString> bannerUrl,
                                         QWidget *parent)
    : QWidget(parent)
    , m_channel(whiteText(channelName, ThemeText::title, QStringLiteral("introChannel")))
    , m_program(whiteText(programName, ThemeText::introProgram, QStringLiteral("introProgram")))
    , m_time(whiteText(dispTime, ThemeText::introTime, QStringLiteral("introTime")))
    , m_bannerUrl(std::move(bannerUrl))
{
    setObjectName(QStringLiteral("PanelMainIntroTitle"));
    // This also covers the child widgets, so mouse events reach whatever lies under the card.
    setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The only stretch in the column takes all the spare height, which keeps the rest at the
    // bottom.
    column->addStretch(1);
    auto *badgeMargin = new QHBoxLayout;
    badgeMargin->setContentsMargins(10, 10, 10, 10);
    badgeMargin->addWidget(new Badge(m_channel), 0, Qt::AlignHCenter);
    column->addLayout(badgeMargin);
    m_program->setContentsMargins(20, 4, 20, 4);
    m_time->setContentsMargins(20, 0, 20, 4);
    column->addWidget(m_program);
    column->addWidget(m_time);
    // The parameter has been moved from, so only the member may be read here. An empty address
    // counts as no banner and leaves m_bannerView null.
    if (m_bannerUrl && !m_bannerUrl->isEmpty()) {
        RoziziImageView::Options options;
        options.path = *m_bannerUrl;
        options.fit = BoxFit::fill;
        // The same radius as the box's, so that the picture does not paint over the box's rounded
        // corners.
        options.cornerRadius = kBannerRadius;
        m_bannerView = new RoziziImageView(options);
        m_bannerView->setObjectName(QStringLiteral("introBanner"));
        auto *box = new BannerBox(m_bannerView);
        auto *margin = new QVBoxLayout;
        margin->setContentsMargins(kBannerMargin, kBannerMargin, kBannerMargin, kBannerMargin);
        margin->addWidget(box);
        column->addLayout(margin);
    } else {
        // Keeps 20 pixels free under the time. With a banner that part takes 100 pixels instead:
        // the box's 60 and a margin of 20 above and below.
        column->addSpacing(kBannerMargin);
    }
}

std::optional<QString> PanelMainIntroTitle::randomBannerUrl(const std::optional<QList<ModelSubBanner>> &banners)
{
    // An empty list has to leave here: the range below would otherwise run from 0 to -1, which the
    // distribution does not allow.
    if (!banners || banners->isEmpty())
        return std::nullopt;
    std::random_device seed;
    std::mt19937 source(seed());
    // Both ends are included, hence the minus one: three banners give an index of 0, 1 or 2.
    std::uniform_int_distribution<qsizetype> pick(0, banners->size() - 1);
    return banners->at(pick(source)).adverURL;
}

QString PanelMainIntroTitle::channelName() const
{
    return m_channel->text();
}

QString PanelMainIntroTitle::programName() const
{
    return m_program->text();
}

QString PanelMainIntroTitle::dispTime() const
{
    return m_time->text();
}

// Records the value, then keeps an effect only while the card is translucent. Going from 1.0 to
// 0.5 to 0.3 creates the effect at 0.5 and reuses it at 0.3; a return to 1.0 makes Qt delete it,
// so no pointer to it may be kept between calls.
void PanelMainIntroTitle::setOpacity(double opacity)
{
    m_opacity = opacity;
    if (opacity >= 1.0) {
        setGraphicsEffect(nullptr); // full opacity needs no render pass of its own
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}
