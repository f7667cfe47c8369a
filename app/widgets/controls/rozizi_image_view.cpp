#include "app/widgets/controls/rozizi_image_view.h"

#include "app/managers/manager_auth.h"
#include "app/utils/logger.h"
#include "app/widgets/controls/rounded_clip.h"
#include "app/widgets/controls/widget_utils.h"
#include "platform/app_config.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/run_aside.h"

#include <QBuffer>
#include <QCache>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kTag = "RoziziImageView";
constexpr qint64 kStalePeriodMs = 7LL * 24 * 60 * 60 * 1000;
constexpr int kMaxObjects = 1000;
const QString kCacheKey = QStringLiteral("pcxufdFwzlwEdp");

std::shared_ptr<platform::NetworkImageCache> &cacheSlot()
{
    static std::shared_ptr<platform::NetworkImageCache> cache;
    return cache;
}

// Network pictures as they were decoded for a box of a fixed size, for the views made for the
// same picture and box later: a list that builds its rows anew (a refresh, a page shown again)
// shows their pictures at once, instead of going blank while each is read from the disk cache
// and decoded again. Bounded by the decoded pixels' size (in KiB).
constexpr qsizetype kDecodedPicturesKiB = 24 * 1024;

struct DecodedPicture
{
    QImage image;
    QSize natural;
};

QCache<QString, DecodedPicture> &decodedPictures()
{
    static QCache<QString, DecodedPicture> pictures(kDecodedPicturesKiB);
    return pictures;
}

// Assets come from the bundled resources only, never from the file system.
QString resourcePath(const QString &path)
{
    QString clean = QDir::cleanPath(path);
    while (clean.startsWith(QLatin1Char('/')))
        clean.remove(0, 1);
    return QStringLiteral(":/") + clean;
}

// The ratio a bundled picture is chosen for: its "@2x" file above ratio 1 (scaled down a little
// at 1.5 rather than up from its 1x file), its own file otherwise.
qreal assetScale(qreal pixelRatio)
{
    return pixelRatio > 1.0 ? 2.0 : 1.0;
}

// A bundled picture at the ratio, its device pixel ratio saying which file it came from: its
// logical size is the 1x file's either way.
QImage readAsset(const QString &path, qreal pixelRatio)
{
    if (path.isEmpty())
        return {};
    return assetImage(resourcePath(path), assetScale(pixelRatio));
}

// The picture's size in the view's (logical) pixels.
QSize logicalSize(const QImage &image)
{
    return image.deviceIndependentSize().toSize();
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &url) { return url.scheme().toLower() == QLatin1String("https") ? 443 : 80; };
    return !b.isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// The sizes of the part of the picture drawn and of the box it is drawn into.
std::pair<QSizeF, QSizeF> applyBoxFit(BoxFit fit, QSizeF input, QSizeF output)
{
    if (input.isEmpty() || output.isEmpty())
        return {QSizeF(), QSizeF()};
    const double inAspect = input.width() / input.height();
    const double outAspect = output.width() / output.height();
    const auto contain = [&] {
        return outAspect > inAspect ? QSizeF(input.width() * output.height() / input.height(), output.height())
                                    : QSizeF(output.width(), input.height() * output.width() / input.width());
    };
    switch (fit) {
    case BoxFit::fill:
        return {input, output};
    case BoxFit::contain:
        return {input, contain()};
    case BoxFit::cover:
        return {outAspect > inAspect ? QSizeF(input.width(), input.width() / outAspect) : QSizeF(input.height() * outAspect, input.height()),
                output};
    case BoxFit::fitWidth:
        if (outAspect > inAspect)
            return {QSizeF(input.width(), input.width() / outAspect), output};
        return {input, QSizeF(output.width(), input.height() * output.width() / input.width())};
    case BoxFit::fitHeight:
        if (outAspect > inAspect)
            return {input, QSizeF(input.width() * output.height() / input.height(), output.height())};
        return {QSizeF(input.height() * outAspect, input.height()), output};
    case BoxFit::none: {
        const QSizeF shown(std::min(input.width(), output.width()), std::min(input.height(), output.height()));
        return {shown, shown};
    }
    case BoxFit::scaleDown:
        if (input.width() <= output.width() && input.height() <= output.height())
            return {input, input};
        return {input, contain()};
    }
    return {input, output};
}

QRectF inscribe(QSizeF size, QRectF area, Qt::Alignment alignment)
{
    double x = area.left() + (area.width() - size.width()) / 2;
    double y = area.top() + (area.height() - size.height()) / 2;
    if (alignment & Qt::AlignLeft)
        x = area.left();
    else if (alignment & Qt::AlignRight)
        x = area.right() - size.width();
    if (alignment & Qt::AlignTop)
        y = area.top();
    else if (alignment & Qt::AlignBottom)
        y = area.bottom() - size.height();
    return QRectF(QPointF(x, y), size);
}

void drawPicture(QPainter &painter, const QImage &image, const QRectF &area, BoxFit fit, Qt::Alignment alignment)
{
    // Fitted in logical pixels; the part drawn is taken from the image's own pixels.
    const QSizeF logical = image.deviceIndependentSize();
    const auto [source, target] = applyBoxFit(fit, logical, area.size());
    if (source.isEmpty() || target.isEmpty())
        return;
    const QRectF part = inscribe(source, QRectF(QPointF(0, 0), logical), alignment);
    const qreal ratio = image.devicePixelRatio();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(inscribe(target, area, alignment), image,
                      QRectF(part.topLeft() * ratio, part.size() * ratio));
}

// The size a picture is decoded at to cover the given sides of a box at the pixel ratio:
// never larger than its own; a box of no size (a view that only fetches the picture into the
// cache) keeps a single pixel.
QSize coveringSize(QSize natural, std::optional<int> boxWidth, std::optional<int> boxHeight, qreal pixelRatio)
{
    const double scale = std::min(1.0, std::max(boxWidth ? std::max(0, *boxWidth) * pixelRatio / natural.width() : 0.0,
                                                boxHeight ? std::max(0, *boxHeight) * pixelRatio / natural.height() : 0.0));
    return QSize(std::max(1, qRound(natural.width() * scale)), std::max(1, qRound(natural.height() * scale)));
}

struct Decoded
{
    QImage image;
    QSize natural; // the picture's own size
};

// Decodes the picture at the size sizeFor gives for its natural size.
template<typename F>
Decoded decodeAt(const QByteArray &bytes, F sizeFor)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    if (natural.isValid() && !natural.isEmpty()) {
        const QSize size = sizeFor(natural);
        if (size != natural)
            reader.setScaledSize(size);
    }
    QImage image = reader.read();
    return {image, natural.isValid() && !natural.isEmpty() ? natural : image.size()};
}

// A network picture decoded no larger than the view's box needs it: a 600 x 600 cover drawn
// at 50 x 50 would otherwise hold 1.4 MB for as long as its tile lives. The box is the view's
// fixed sides or, without one, the size it is laid out at (a view hidden before it is ever
// drawn keeps what it decodes now). The aspect ratio is kept, so every fit draws the same
// part of the picture; a view not yet laid out, or one drawing the picture at its own
// pixels, gets it whole.
Decoded decodeForBox(const QByteArray &bytes, const RoziziImageView::Options &options, std::optional<QSize> laidOut,
                     qreal pixelRatio)
{
    return decodeAt(bytes, [&](QSize natural) {
        if (options.fit == BoxFit::none)
            return natural;
        if (options.width || options.height)
            return coveringSize(natural, options.width, options.height, pixelRatio);
        if (laidOut)
            return coveringSize(natural, laidOut->width(), laidOut->height(), pixelRatio);
        return natural;
    });
}

// Decodes on a worker thread: a list's covers decoded one after another would otherwise hold
// the window for as long as they all take. Only QImage and the bytes cross the threads.
QCoro::Task<Decoded> decodeAside(std::function<Decoded()> decode)
{
    return toolkit::runAside<Decoded>(*QThreadPool::globalInstance(), std::move(decode));
}

// The key of a picture decoded for a box that its view's options fix (a side given, or the
// picture drawn at its own pixels), at the pixel ratio; empty for a view whose box follows its
// layout.
QString decodedKey(const QUrl &url, const RoziziImageView::Options &options, qreal pixelRatio)
{
    if (!options.width && !options.height && options.fit != BoxFit::none)
        return {};
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(options.width.value_or(-1))
        .arg(options.height.value_or(-1))
        .arg(options.fit == BoxFit::none ? 1 : 0)
        .arg(pixelRatio)
        .arg(url.toString(QUrl::FullyEncoded));
}

// The key of a bundled picture decoded aside, as it came (its own size), from the file of that
// ratio.
QString assetKey(const QString &path, qreal pixelRatio)
{
    return QStringLiteral("asset %1 %2").arg(assetScale(pixelRatio)).arg(resourcePath(path));
}

// The no-picture mark at the ratio.
QImage noPictureMark(qreal pixelRatio)
{
    return readAsset(QLatin1String(RoziziImageView::kNoImageAsset), pixelRatio);
}

// The stand-in for a picture that cannot be drawn: light grey with the no-picture asset.
class NoImageBox final : public QWidget
{
public:
    explicit NoImageBox(qreal cornerRadius, qreal pixelRatio, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_picture(noPictureMark(pixelRatio))
        , m_cornerRadius(cornerRadius)
    {
    }
    QSize sizeHint() const override { return m_picture.isNull() ? QSize(0, 0) : logicalSize(m_picture); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_cornerRadius > 0)
            rounded_clip::clip(painter, QRectF(rect()), m_cornerRadius);
        painter.fillRect(rect(), RoziziImageView::kNoImageColor);
        if (!m_picture.isNull())
            drawPicture(painter, m_picture, QRectF(rect()), BoxFit::scaleDown, Qt::AlignCenter);
    }

private:
    QImage m_picture;
    qreal m_cornerRadius;
};

} // namespace

const QColor RoziziImageView::kNoImageColor = RoziziTheme::color(ThemeColor::placeholder);

void RoziziImageView::drawNoPictureMark(QPainter &painter, const QRectF &box, qreal devicePixelRatio)
{
    const QImage mark = noPictureMark(devicePixelRatio);
    if (!mark.isNull())
        drawPicture(painter, mark, box, BoxFit::scaleDown, Qt::AlignCenter);
}

RoziziImageView::RoziziImageView(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    applySize(m_options.placeholder.value_or(QSize(0, 0)));
    if (!isNetworkPath(m_options.path)) {
        showAsset();
        return;
    }
    const QUrl url(m_options.path);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Logger::warning(kTag, QStringLiteral("not an http(s) address, not loaded"));
        showError();
        return;
    }
    if (namesNoFile(url)) {
        // A record without its picture: the folder alone is never a picture.
        showError();
        return;
    }
    if (const DecodedPicture *decoded = decodedPictures().object(decodedKey(url, m_options, devicePixelRatioF()))) {
        showPicture(decoded->image, decoded->natural);
        return;
    }
    platform::ImageRequestHeaders headers;
    if (auto userAgent = userAgentFor(url))
        headers.append(*userAgent);
    toolkit::fireAndForget(loadNetwork(url, headers), QString::fromLatin1(kTag));
}

platform::NetworkImageCache &RoziziImageView::cacheConfig()
{
    auto &cache = cacheSlot();
    if (!cache) {
        // In the user's own cache location: a fixed name in the shared temporary folder could be
        // made first by another user.
        const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString folder = location.isEmpty() ? QString() : location + QLatin1Char('/') + kCacheKey;
        cache = std::make_shared<platform::NetworkImageCache>(
            platform::ImageCacheConfig{kCacheKey, kStalePeriodMs, kMaxObjects, folder});
    }
    return *cache;
}

void RoziziImageView::setCacheForTesting(std::shared_ptr<platform::NetworkImageCache> cache)
{
    cacheSlot() = std::move(cache);
    decodedPictures().clear();
}

bool RoziziImageView::namesNoFile(const QUrl &url)
{
    return url.fileName().isEmpty() && !url.hasQuery();
}

std::optional<std::pair<QByteArray, QByteArray>> RoziziImageView::userAgentFor(const QUrl &url)
{
    if (!platform::hasConfig())
        return std::nullopt;
    const platform::AppConfig &config = platform::config();
    if (!sameOrigin(url, config.appDataOrigin) && !sameOrigin(url, config.advertisingOrigin) && !sameOrigin(url, config.podcastImageHost))
        return std::nullopt;
    try {
        const QString value = QStringLiteral("Rozizi/") + QString::number(AuthManager::deviceType()) + QLatin1Char('/')
                              + AuthManager::appVer() + QLatin1Char('/') + QString::number(AuthManager::userNo());
        return std::make_pair(QByteArray("user-agent"), value.toUtf8());
    } catch (const AuthManagerStateError &) {
        return std::nullopt; // before the device data is known the picture goes without it
    }
}

QCoro::Task<void> RoziziImageView::loadNetwork(QUrl url, platform::ImageRequestHeaders headers)
{
    QPointer<RoziziImageView> self(this);
    auto loading = cacheConfig().getFile(url, std::move(headers));
    const std::optional<QByteArray> bytes = co_await loading;
    if (!self)
        co_return;
    Decoded decoded;
    if (bytes) {
        const auto laidOutBox = [this] {
            return testAttribute(Qt::WA_Resized) && !size().isEmpty() ? std::optional(size()) : std::nullopt;
        };
        // The box only matters without a fixed side: decoded again when the view was laid out
        // anew while its picture was being decoded.
        const bool followsBox = !m_options.width && !m_options.height && m_options.fit != BoxFit::none;
        Options options;
        options.fit = m_options.fit;
        options.width = m_options.width;
        options.height = m_options.height;
        std::optional<QSize> box = laidOutBox();
        for (;;) {
            const qreal ratio = devicePixelRatioF();
            auto decoding = decodeAside([encoded = *bytes, options, box, ratio] { return decodeForBox(encoded, options, box, ratio); });
            decoded = co_await std::move(decoding);
            // Kept for the views of this picture and box made later, also when this one went.
            if (const QString key = decodedKey(url, options, ratio); !key.isEmpty() && !decoded.image.isNull())
                decodedPictures().insert(key, new DecodedPicture{decoded.image, decoded.natural},
                                         std::max<qsizetype>(1, decoded.image.sizeInBytes() / 1024));
            if (!self)
                co_return;
            if (!followsBox || decoded.image.isNull() || laidOutBox() == box)
                break;
            box = laidOutBox();
        }
    }
    if (decoded.image.isNull()) {
        showError();
        co_return;
    }
    if (!m_options.width && !m_options.height && m_options.fit != BoxFit::none) {
        // Its box can change with the layout: a resize or a paint decodes it again to fit.
        m_encoded = *bytes;
        m_natural = decoded.natural;
    }
    showPicture(std::move(decoded.image), decoded.natural);
}

void RoziziImageView::showAsset()
{
    const qreal ratio = devicePixelRatioF();
    m_assetScale = assetScale(ratio);
    if (m_options.decodeAside) {
        if (const DecodedPicture *decoded = decodedPictures().object(assetKey(m_options.path, ratio))) {
            showPicture(decoded->image, decoded->natural);
            return;
        }
        toolkit::fireAndForget(loadAsset(ratio), QString::fromLatin1(kTag));
        return;
    }
    QImage image = readAsset(m_options.path, ratio);
    if (image.isNull())
        showError();
    else
        showPicture(image, image.size());
}

QCoro::Task<void> RoziziImageView::loadAsset(qreal ratio)
{
    QPointer<RoziziImageView> self(this);
    const QString path = m_options.path;
    auto decoding = decodeAside([path, ratio] {
        const QImage image = readAsset(path, ratio);
        return Decoded{image, image.size()};
    });
    Decoded decoded = co_await std::move(decoding);
    // Kept for the views of this asset made later, also when this one went.
    if (!decoded.image.isNull())
        decodedPictures().insert(assetKey(path, ratio), new DecodedPicture{decoded.image, decoded.natural},
                                 std::max<qsizetype>(1, decoded.image.sizeInBytes() / 1024));
    if (!self || m_assetScale != assetScale(ratio))
        co_return; // gone, or the view moved to a screen of another ratio meanwhile
    if (decoded.image.isNull()) {
        showError();
        co_return;
    }
    showPicture(std::move(decoded.image), decoded.natural);
}

QImage RoziziImageView::tinted(QImage image) const
{
    if (m_options.color) {
        // A silhouette: the picture's shape in the given colour.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *m_options.color);
    }
    return image;
}

void RoziziImageView::fitDecodeToSize()
{
    if (m_encoded.isEmpty() || m_natural.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const QSize needed = coveringSize(m_natural, width(), height(), devicePixelRatioF());
    // Decoded again only when too small for the box or half as large again as it needs, so
    // that a window being resized does not decode at every step; a picture still held whole
    // (decoded before the view was laid out) is fitted at once, so what a view holds does
    // not depend on which picture it got.
    const bool tooSmall = m_image.width() < needed.width() || m_image.height() < needed.height();
    const bool tooLarge = m_image.width() * 2 > needed.width() * 3 && m_image.height() * 2 > needed.height() * 3;
    const bool whole = m_image.size() == m_natural && needed != m_natural;
    if (!tooSmall && !tooLarge && !whole)
        return;
    if (m_fitting == needed)
        return; // on its way
    m_fitting = needed;
    toolkit::fireAndForget(fitAside(needed), QString::fromLatin1(kTag));
}

QCoro::Task<void> RoziziImageView::fitAside(QSize needed)
{
    QPointer<RoziziImageView> self(this);
    auto decoding = decodeAside([encoded = m_encoded, needed] { return decodeAt(encoded, [needed](QSize) { return needed; }); });
    Decoded decoded = co_await std::move(decoding);
    if (!self || m_fitting != needed)
        co_return; // gone, or a decode for a newer size is on its way
    m_fitting = QSize();
    if (!decoded.image.isNull()) {
        m_image = tinted(std::move(decoded.image));
        update();
    }
    // Laid out anew while it was decoding: fitted again when the box now needs another size.
    fitDecodeToSize();
}

QCoro::Task<QImage> RoziziImageView::decodeAssetCovering(QString path, QSize box, qreal pixelRatio)
{
    auto decoding = decodeAside([path = std::move(path), box, pixelRatio] {
        // Its @2x file at a ratio above 1: a box drawn at twice its pixels needs it.
        QFile file(assetFile(resourcePath(path), assetScale(pixelRatio)));
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return Decoded{};
        return decodeAt(file.readAll(), [&](QSize natural) { return coveringSize(natural, box.width(), box.height(), pixelRatio); });
    });
    Decoded decoded = co_await std::move(decoding);
    co_return std::move(decoded.image);
}

void RoziziImageView::showPicture(QImage image, QSize source)
{
    m_image = tinted(std::move(image));
    m_source = source;
    m_state = State::picture;
    applySize(logicalSize(m_image));
    update();
    Q_EMIT stateChanged(m_state);
}

void RoziziImageView::showError()
{
    m_state = State::error;
    m_image = QImage();
    m_source = QSize();
    QWidget *error = m_options.errorWidget ? m_options.errorWidget() : nullptr;
    if (!error && m_options.overBackground)
        error = new QWidget; // the background shows
    if (!error)
        error = new NoImageBox(m_options.cornerRadius, devicePixelRatioF());
    error->setParent(this);
    error->setGeometry(rect());
    error->show();
    m_error = error;
    // A slot of a known size keeps it: the ground takes the box the picture would have.
    applySize(m_options.placeholder.value_or(error->sizeHint()));
    update();
    Q_EMIT stateChanged(m_state);
}

void RoziziImageView::applySize(QSize natural)
{
    // A given side is fixed; a missing one follows the content's aspect ratio.
    const auto &w = m_options.width;
    const auto &h = m_options.height;
    if (w && h) {
        setFixedSize(*w, *h);
    } else if (w) {
        const double scale = natural.width() > 0 ? std::min(1.0, 1.0 * *w / natural.width()) : 0.0;
        const double aspect = natural.width() > 0 ? 1.0 * natural.height() / natural.width() : 0.0;
        setFixedWidth(*w);
        setFixedHeight(m_state == State::error ? qRound(natural.height() * scale) : qRound(*w * aspect));
    } else if (h) {
        // The content's width at that height is what it asks a layout for, not a width it
        // keeps: a view placed across a wider box (a title picture centred over a header)
        // takes that box and draws its picture as its fit and alignment say, and one given
        // less room than a wide picture asks for is fitted into that room: a picture never
        // widens what holds it.
        const double aspect = natural.height() > 0 ? 1.0 * natural.width() / natural.height() : 0.0;
        setFixedHeight(*h);
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        m_heightOnlyHint = QSize(qRound(*h * aspect), *h);
    }
    updateGeometry();
}

void RoziziImageView::whenReady(std::function<void()> ready)
{
    if (m_state != State::loading) {
        ready();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &RoziziImageView::stateChanged, this, [connection, ready = std::move(ready)](State state) {
        if (state == State::loading)
            return;
        QObject::disconnect(*connection);
        ready();
    });
}

QSize RoziziImageView::sizeHint() const
{
    if (m_options.width && m_options.height)
        return QSize(*m_options.width, *m_options.height);
    if (m_options.height && !m_options.width)
        return m_heightOnlyHint;
    if (m_state == State::picture)
        return m_natural.isValid() ? m_natural : logicalSize(m_image);
    if (m_state == State::error && m_error && !m_options.placeholder)
        return m_error->sizeHint();
    return m_options.placeholder.value_or(QSize(0, 0));
}

bool RoziziImageView::hasHeightForWidth() const
{
    return m_options.fit == BoxFit::fitWidth && !m_options.width && !m_options.height && m_state == State::picture
           && !m_image.isNull();
}

int RoziziImageView::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return QWidget::heightForWidth(width);
    const QSize natural = m_natural.isValid() ? m_natural : logicalSize(m_image);
    return qRound(1.0 * width * natural.height() / natural.width());
}

QRectF RoziziImageView::drawnRect() const
{
    if (m_state != State::picture || m_image.isNull())
        return {};
    const QRectF area(rect());
    const auto [source, target] = applyBoxFit(m_options.fit.value_or(BoxFit::scaleDown), m_image.deviceIndependentSize(), area.size());
    if (source.isEmpty() || target.isEmpty())
        return {};
    return inscribe(target, area, m_options.alignment.value_or(Qt::AlignCenter));
}

void RoziziImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_error)
        m_error->setGeometry(rect());
    // At the layout, not only at a paint: a view laid out out of sight (a page scrolled away
    // or left) would otherwise keep the whole picture it got before it was laid out.
    fitDecodeToSize();
}

std::optional<QColor> RoziziImageView::loadingGround() const
{
    if (m_options.ground || m_options.overBackground || !isNetworkPath(m_options.path))
        return m_options.ground;
    return kNoImageColor;
}

void RoziziImageView::paintEvent(QPaintEvent *)
{
    // The box's shape only decorates (without a colour): the picture is never clipped to it;
    // round corners come from the corner radius.
    const bool picture = m_state == State::picture && !m_image.isNull();
    const std::optional<QColor> ground = m_state == State::loading ? loadingGround() : m_options.ground;
    if (!picture && !ground)
        return; // over a background, or the error control covers the box
    if (picture && m_assetScale > 0 && m_assetScale != assetScale(devicePixelRatioF())) {
        // The window went to a screen of another ratio: the bundled picture is read again from
        // the file of that ratio (same logical size), drawn from what it has until it comes.
        showAsset();
        if (m_state != State::picture || m_image.isNull())
            return;
    }
    QPainter painter(this);
    if (m_options.cornerRadius > 0)
        rounded_clip::clip(painter, QRectF(rect()), m_options.cornerRadius);
    if (ground)
        painter.fillRect(rect(), *ground);
    if (!picture)
        return;
    fitDecodeToSize();
    drawPicture(painter, m_image, QRectF(rect()), m_options.fit.value_or(BoxFit::scaleDown),
                m_options.alignment.value_or(Qt::AlignCenter));
}
