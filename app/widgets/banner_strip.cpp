#include "app/widgets/banner_strip.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/tiles/list_divider.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BannerStrip::BannerStrip(BannerRotator *rotator, double labelScale, bool dividerAbove, QWidget *parent)
    : QWidget(parent)
    , m_rotator(rotator)
    , m_label(new QLabel(u"광고 영역"_s))
    , m_pictureBox(new QWidget)
    , m_pictureLayout(new QVBoxLayout(m_pictureBox))
{
    setObjectName(u"bannerStrip"_s);
    setCursor(Qt::PointingHandCursor);
    m_label->setObjectName(u"bannerLabel"_s);
    m_label->setTextFormat(Qt::PlainText);
    QFont font = m_label->font();
    font.setPixelSize(qMax(1, qRound(RoziziTheme::textStyle(ThemeText::caption).pixelSize * labelScale)));
    m_label->setFont(font);
    m_label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; }"));
    m_label->setContentsMargins(16, 6, 16, 0);
    m_pictureLayout->setContentsMargins(0, 5, 0, 5);
    m_pictureBox->setFixedHeight(kPictureHeight + 10);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (dividerAbove)
        layout->addWidget(listDivider(u"bannerDivider"_s));
    layout->addWidget(m_label);
    layout->addWidget(m_pictureBox);
    layout->addWidget(listDivider(u"bannerDivider"_s));
    if (rotator)
        connect(rotator, &BannerRotator::changed, this, &BannerStrip::rebuild);
    rebuild();
}

void BannerStrip::rebuild()
{
    const std::optional<ModelSubBanner> banner = m_rotator ? m_rotator->current() : std::nullopt;
    setVisible(banner.has_value());
    const QString path = banner ? banner->adverURL : QString();
    if (path == m_shownPath && (m_picture || m_nextPicture || !banner))
        return;
    m_shownPath = path;
    // A next picture not ready yet gives way to the newer one.
    delete m_nextPicture;
    if (!banner) {
        if (m_picture)
            m_picture->deleteLater();
        return;
    }
    RoziziImageView::Options options;
    options.path = path;
    options.fit = BoxFit::contain;
    options.height = kPictureHeight;
    auto *picture = new RoziziImageView(options, m_pictureBox);
    picture->setObjectName(u"bannerPicture"_s);
    picture->setFixedHeight(kPictureHeight);
    picture->hide();
    m_nextPicture = picture;
    // The picture shown stays until the next one is ready (read from the cache and decoded
    // on a worker): the strip never shows blank between two pictures.
    picture->whenReady([this, picture] {
        if (m_nextPicture != picture)
            return;
        if (m_picture) {
            m_picture->hide();
            m_picture->deleteLater();
        }
        m_picture = picture;
        m_nextPicture = nullptr;
        // One that failed stays hidden: the band's ground stands in for it, not a box of the
        // mark's size.
        if (picture->state() == RoziziImageView::State::picture) {
            m_pictureLayout->addWidget(picture, 0, Qt::AlignCenter);
            picture->show();
        }
        update(pictureBand()); // the ground gives way, or shows the mark
    });
}

QRect BannerStrip::pictureBand() const
{
    return m_pictureBox->geometry().marginsRemoved(m_pictureLayout->contentsMargins());
}

void BannerStrip::paintEvent(QPaintEvent *)
{
    // While the first picture loads its band is not left empty: the placeholder ground the
    // other pictures show while they load; where the picture failed, the same ground across
    // the band with the no-picture mark.
    const bool failed = m_picture && m_picture->state() == RoziziImageView::State::error;
    if (m_picture && !failed)
        return;
    QPainter painter(this);
    const QRect band = pictureBand();
    painter.fillRect(band, RoziziImageView::kNoImageColor);
    if (failed)
        RoziziImageView::drawNoPictureMark(painter, band, devicePixelRatioF());
}

void BannerStrip::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_rotator && m_pictureBox->geometry().contains(event->position().toPoint()))
        m_rotator->tap(this);
}
