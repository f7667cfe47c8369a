/*
 * Shows one banner at a time and cross-fades between two layers, the current and the previous one.
 * Construction, a new list and each timer tick all lead to build, which has showBanner exchange
 * the layers and then arms a single-shot timer; its tick steps the index and calls build again.
 * The pictures are loaded by hidden child views, which the hash of kept pictures and the layers
 * both point to, so a view may be deleted only when neither needs it. Showing the strip starts the
 * rotation and hiding it stops it.
 */
#include "app/widgets/controls/control_banner.h"

#include "app/controllers/reports.h"
#include "app/managers/manager_goto.h"
#include "app/models/model_goto_link.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/outside_open.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

constexpr auto kTag = "ControlBanner";

// The picture fitted inside area, centred.
QRectF containedRect(QSizeF picture, const QRectF &area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // A 200 × 50 picture in a 386 × 53 area is limited by the height: it becomes 212 × 53 and
    // starts 87 from the area's left.
    const QSizeF fitted = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

QPainterPath rounded(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, ControlBanner::kRadius, ControlBanner::kRadius);
    return path;
}

} // namespace

bool BannerIndexGenerater::moveNext()
{
    // With three banners the position runs 0, 1, 2, 0. A length of 0 or 1 stays at 0.
    ++m_current;
    if (m_current >= m_length)
        m_current = 0;
    return true;
}

// Both managers are borrowed from the context as plain pointers, so they must outlive the strip.
ControlBanner::ControlBanner(const toolkit::AppContext &context, QList<ModelSubBanner> banners, QWidget *parent)
    : QWidget(parent)
    , m_gotoManager(&context.get<GotoManager>())
    , m_dialogs(&context.get<DialogPresenter>())
{
    setObjectName(QStringLiteral("controlBanner"));
    setCursor(Qt::PointingHandCursor);
    // Its white fills it whole: a frame of the cross-fade draws nothing that lies beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(kHeight);
    m_banners = std::move(banners);
    build();
}

ControlBanner::~ControlBanner()
{
    // The timer's and the fade's callbacks capture this, so both are stopped before the members
    // go.
    m_rotation.cancel();
    m_fade.stop();
}

void ControlBanner::setBanners(QList<ModelSubBanner> banners)
{
    // The panel hands the list over on every change of the live data; only a new list is a
    // new rotation, or a frequent refresh would hold the first banner for ever.
    if (banners == m_banners)
        return;
    m_banners = std::move(banners);
    build();
    // Runs after build, when the layers have already moved on to the new list and tell which
    // pictures are still on screen.
    dropUnlistedPictures();
}

void ControlBanner::dropUnlistedPictures()
{
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        const QString &path = it.key();
        const bool listed = std::any_of(m_banners.begin(), m_banners.end(), [&](const ModelSubBanner &b) { return b.adverURL == path; });
        // An unlisted picture that is still fading out is spared here. It stays in the hash until
        // the next changed list clears it.
        const bool shown = it.value() && (it.value() == m_current.view || it.value() == m_previous.view);
        if (listed || shown) {
            ++it;
            continue;
        }
        if (it.value())
            it.value()->deleteLater();
        it = m_pictures.erase(it);
    }
}

int ControlBanner::secondsShown(int time)
{
    return time > 0 ? time : ModelSubBanner{}.time;
}

QRect ControlBanner::pictureArea(int width)
{
    // At a width of 400 this is x 7, width 386, height 53: the inset lies at both sides and below,
    // with none above. Widths under 14 give an empty area.
    return QRect(kInset, 0, std::max(0, width - 2 * kInset), kHeight - kInset);
}

void ControlBanner::build()
{
    m_rotation.cancel();
    const int count = int(m_banners.size());
    // Replacing the generator together with the index keeps m_indexShown inside the list whenever
    // the list has entries. A tick finds the length unchanged, so its step is kept.
    if (!m_generator || m_generator->length() != count) {
        m_indexShown = 0;
        m_generator.emplace(count);
    }
    if (m_banners.isEmpty()) {
        dropLayer(m_previous);
        dropLayer(m_current);
        update();
        return;
    }
    showBanner(m_banners.at(m_indexShown));
    armRotation();
}

void ControlBanner::armRotation()
{
    m_rotation.cancel();
    // A hidden strip arms nothing, which includes the build in the constructor; showEvent arms the
    // timer later.
    if (m_banners.isEmpty() || !isVisible())
        return;
    // Widened to 64 bits before the multiplication, so a very long time in seconds cannot
    // overflow. The timer fires once, and the build after each tick arms it with the next banner's
    // own time.
    const qint64 ms = qint64(secondsShown(m_banners.at(m_indexShown).time)) * 1000;
    m_rotation = platform::scheduler().singleShot(
        ms, [this] { onTick(); }, this);
}

void ControlBanner::onTick()
{
    if (!m_generator)
        return;
    m_generator->moveNext();
    m_indexShown = m_generator->current();
    build();
}

RoziziImageView *ControlBanner::loadPicture(const QString &path)
{
    // A picture kept from an earlier round is shown again; one that failed is tried again.
    QPointer<RoziziImageView> &kept = m_pictures[path];
    if (kept && kept->state() != RoziziImageView::State::error)
        return kept;
    // A failed view that a layer still holds is left alone. Once its place in the hash is taken
    // below, dropLayer sees that it is no longer kept and deletes it.
    if (kept && kept != m_current.view && kept != m_previous.view)
        kept->deleteLater();
    RoziziImageView::Options options;
    options.path = path;
    options.fit = BoxFit::contain;
    // The view only loads the picture; the strip draws it with its corners and fade.
    auto *view = new RoziziImageView(options, this);
    view->hide();
    // The view is hidden and paints nothing itself, so the strip has to repaint when loading ends
    // or fails.
    connect(view, &RoziziImageView::stateChanged, this, [this] { update(shownPictureArea()); });
    kept = view;
    return view;
}

void ControlBanner::dropLayer(Layer &layer)
{
    // Its picture stays kept for the banner's next round; one no longer kept goes.
    if (layer.view && m_pictures.value(layer.picture) != layer.view)
        layer.view->deleteLater();
    layer = Layer{};
}

void ControlBanner::showBanner(const ModelSubBanner &banner)
{
    // The link decides what counts as the same banner. A strip with a single banner comes here on
    // every tick, so it never fades into itself.
    if (m_current.view && m_current.link == banner.linkURL) {
        // The same banner: its picture is swapped in place, without a fade.
        if (m_current.picture != banner.adverURL) {
            dropLayer(m_current);
            m_current = Layer{loadPicture(banner.adverURL), banner.linkURL, banner.adverURL, {}, 0};
            update(shownPictureArea());
        }
        return;
    }
    const bool fade = m_current.view && isVisible();
    // A new list can arrive in the middle of a fade; the layer still fading out is released before
    // its slot is filled again.
    dropLayer(m_previous);
    // loadPicture runs before the exchange, while m_current still holds the outgoing view, so a
    // failed view still on screen is not deleted under it.
    m_previous = std::exchange(m_current, Layer{loadPicture(banner.adverURL), banner.linkURL, banner.adverURL, {}, 0});
    if (!fade) {
        dropLayer(m_previous);
        m_fade.set(1.0, {});
        update(shownPictureArea());
        return;
    }
    // Starts with only the previous banner visible. When the fade ends the previous layer is
    // dropped, and from then on paintEvent draws the current one fully opaque.
    m_fade.set(0.0, {});
    m_fade.run(
        1.0, kFadeMs, [this](double) { update(shownPictureArea()); }, [this] {
        dropLayer(m_previous);
        update(shownPictureArea()); });
}

void ControlBanner::setHeightFactor(double factor)
{
    m_heightFactor = std::clamp(factor, 0.0, 1.0);
    setFixedHeight(qRound(kHeight * m_heightFactor));
    // The size hint changes with the factor, so the surrounding layout is told to ask again.
    updateGeometry();
    update();
}

QSize ControlBanner::sizeHint() const
{
    return QSize(QWIDGETSIZE_MAX, qRound(kHeight * m_heightFactor));
}

QRect ControlBanner::shownPictureArea() const
{
    // The strip grows from its bottom edge: its content keeps to the bottom.
    return pictureArea(width()).translated(0, height() - kHeight);
}

void ControlBanner::onTap()
{
    if (m_banners.isEmpty())
        return;
    // During a fade the index already names the incoming banner, so a tap then acts on that one.
    const ModelSubBanner banner = m_banners.at(m_indexShown);
    const QUrl url(banner.linkURL);
    if (platform::urlLauncher().canLaunch(url)) {
        Reports::adverAction(Reports::AdverAction::click, banner.adverID);
        toolkit::fireAndForget(outside::openPage(*m_dialogs, this, url), QString::fromLatin1(kTag));
        return;
    }
    toolkit::fireAndForget(m_gotoManager->goto_(this, ModelGotoLink::fromScheme(banner.linkURL)), QString::fromLatin1(kTag));
}

void ControlBanner::paintLayer(QPainter &painter, Layer &layer, const QRect &area)
{
    if (!layer.view)
        return;
    switch (layer.view->state()) {
    case RoziziImageView::State::loading:
        // Its ground while it loads, never an empty band.
        painter.fillPath(rounded(area), RoziziImageView::kNoImageColor);
        return;
    case RoziziImageView::State::picture: {
        const QImage &image = layer.view->image();
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(area.size()) * ratio).toSize();
        // The prepared image holds for one source picture, one pixel size and one ratio; a change
        // in any of them draws it again.
        if (layer.drawnFrom != image.cacheKey() || layer.drawn.size() != pixels || layer.drawn.devicePixelRatio() != ratio) {
            // Scaling the picture smoothly and clipping it to rounded corners is the costly
            // part: done once, not on every frame of a fade.
            layer.drawn = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            // Set before the painter opens, so the drawing below works in logical units.
            layer.drawn.setDevicePixelRatio(ratio);
            layer.drawn.fill(Qt::transparent);
            QPainter drawing(&layer.drawn);
            drawing.setRenderHints(painter.renderHints());
            const QRectF target = containedRect(image.deviceIndependentSize(), QRectF(QPointF(0, 0), area.size()));
            // The corners are cut on the fitted picture, not on the area, so a narrower picture is
            // rounded too.
            drawing.setClipPath(rounded(target));
            drawing.drawImage(target, image);
            drawing.end();
            layer.drawnFrom = image.cacheKey();
        }
        painter.drawImage(area.topLeft(), layer.drawn);
        return;
    }
    case RoziziImageView::State::error:
        painter.fillPath(rounded(area), RoziziImageView::kNoImageColor);
        RoziziImageView::drawNoPictureMark(painter, area, devicePixelRatioF());
        return;
    }
}

void ControlBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect area = shownPictureArea();
    // At t = 0.25 the previous banner is painted at 0.75 and the current one at 0.25 over the
    // white. With no previous layer the fade's value is ignored.
    const double t = m_previous.view ? m_fade.value() : 1.0;
    if (m_previous.view) {
        painter.setOpacity(1.0 - t);
        paintLayer(painter, m_previous, area);
    }
    painter.setOpacity(t);
    paintLayer(painter, m_current, area);
}

void ControlBanner::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A press dragged off the strip and released outside does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onTap();
}

void ControlBanner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The time left before hiding is not kept: the banner gets its full time again.
    armRotation();
}

void ControlBanner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_rotation.cancel();
    // A fade under way is finished at once, so the strip comes back with the current banner alone.
    if (m_previous.view) {
        m_fade.set(1.0, {});
        dropLayer(m_previous);
    }
}
