#pragma once

#include "platform/network_image_cache.h"

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QPainter;

// How a picture fills its box.
enum class BoxFit {
    fill,
    contain,
    cover,
    fitWidth,
    fitHeight,
    none,
    scaleDown
};
// The shape of the view's box decoration (it has no colour and clips nothing; round corners
// are Options::cornerRadius).
enum class BoxShape {
    rectangle,
    circle
};

// The one picture control: an asset of the application (a path without "http", looked up
// among the bundled resources only) or a picture from the network (a path containing
// "http"; loaded only when it is an absolute http or https address, through the
// application's image cache). While a network picture loads its box shows the slot's
// ground (the placeholder grey, or the given ground), and when the picture cannot be drawn
// the error control (by default the same grey across the whole box with the no-picture mark
// in its middle); a view with a placeholder size keeps that box in both. A picture laid over
// a picture of its own (a programme's title over its background) shows nothing instead. A
// view of a fixed box whose picture a view of the same box showed before in this run shows
// it at once (its decoded pixels are kept in memory, within a bound): a row built anew never
// shows blank where the same picture was.
class RoziziImageView : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString path{};
        std::optional<BoxFit> fit{}; // scaleDown when absent
        std::optional<int> width{};
        std::optional<int> height{};
        std::optional<QColor> color{};            // draws the picture as a silhouette in this colour
        std::optional<Qt::Alignment> alignment{}; // centre when absent
        BoxShape shape = BoxShape::rectangle;
        // The box while a network picture loads and when it fails (the slot's ground).
        std::optional<QSize> placeholder{};
        std::function<QWidget *()> errorWidget{};
        // Corners of this radius, cut smooth (antialiased at the pixel ratio): the picture and
        // the default error box are drawn through the rounded outline; an error control of
        // the caller's draws its own corners. The whole box still takes input.
        qreal cornerRadius = 0;
        // A ground painted under the picture within the same outline (also while it loads):
        // it shows where the picture leaves the box uncovered, with no fringe around it.
        // Without it a network picture's box shows the placeholder grey while it loads.
        std::optional<QColor> ground{};
        // The picture lies over a picture of its own (a programme's title or face over its
        // background): nothing is drawn under it while it loads, nor in its place when it
        // fails (unless an error control is given), so that the background shows.
        bool overBackground = false;
        // A large bundled picture decoded on a worker thread: the view shows nothing until it
        // comes (a view of the same asset made later shows it at once). Only for a view whose
        // box its owner sets: its size never follows the picture.
        bool decodeAside = false;
    };

    enum class State {
        loading,
        picture,
        error
    };

    static constexpr auto kNoImageAsset = "assets/images/ic_etc/img_no_img.9.png";
    static const QColor kNoImageColor; // the theme's placeholder

    // The no-picture mark of a picture that cannot be drawn, centred in box (scaled down
    // into a smaller one), over the ground its caller painted.
    static void drawNoPictureMark(QPainter &painter, const QRectF &box, qreal devicePixelRatio);

    explicit RoziziImageView(Options options, QWidget *parent = nullptr);

    const Options &options() const { return m_options; }
    State state() const { return m_state; }
    const QImage &image() const { return m_image; }
    // The size of the picture as it came (the asset's or the downloaded file's own pixels),
    // before it was decoded to fit the box: what a check of stretching compares against.
    QSize sourceSize() const { return m_source; }
    QWidget *errorControl() const { return m_error.data(); }
    // Whether the picture is being decoded again at the size the view was laid out at: until
    // then it is drawn scaled from the size it had.
    bool isFitting() const { return !m_fitting.isEmpty(); }

    // Calls ready once the view shows its picture or its error (at once when it already
    // does), not after the view is gone: a view that replaces another one waits for it.
    void whenReady(std::function<void()> ready);

    QSize sizeHint() const override;
    // A picture that fills the width it is given (fit fitWidth, neither side fixed) is as high
    // as that width and its aspect ratio make it.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // Where in the view its picture is drawn (empty while it shows none): how the picture's
    // fit and alignment place it in the view's box.
    QRectF drawnRect() const;

    // The application's image cache (created at first use; tests may install their own).
    static platform::NetworkImageCache &cacheConfig();
    static void setCacheForTesting(std::shared_ptr<platform::NetworkImageCache> cache);

    static bool isNetworkPath(const QString &path) { return path.contains(QLatin1String("http")); }
    // An address that names no file (a picture folder with an empty name after it): there is
    // nothing to ask for.
    static bool namesNoFile(const QUrl &url);
    // The "user-agent" header for url, read now: only for the broadcaster's own hosts
    // (app data, advertising, podcast images).
    static std::optional<std::pair<QByteArray, QByteArray>> userAgentFor(const QUrl &url);
    // An asset of the bundled resources decoded on a worker thread, no larger than it needs
    // to be to cover a box of that size at the pixel ratio (its aspect kept); a null image
    // when it cannot be read.
    static QCoro::Task<QImage> decodeAssetCovering(QString path, QSize box, qreal pixelRatio);

Q_SIGNALS:
    void stateChanged(RoziziImageView::State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> loadNetwork(QUrl url, platform::ImageRequestHeaders headers);
    void showAsset();
    QCoro::Task<void> loadAsset(qreal ratio);
    void showPicture(QImage image, QSize source);
    QImage tinted(QImage image) const;
    void fitDecodeToSize();
    QCoro::Task<void> fitAside(QSize needed);
    void showError();
    void applySize(QSize natural);
    // What the box shows while its picture loads: the slot's ground (none over a background).
    std::optional<QColor> loadingGround() const;

    Options m_options;
    State m_state = State::loading;
    QImage m_image;
    QSize m_source;
    // A network picture in a view without a fixed side: its bytes and natural size, to decode
    // it again at the size the view is laid out at.
    QByteArray m_encoded;
    QSize m_natural;
    // The size a decode on its way gives (empty when none is): the picture held meanwhile is
    // drawn scaled until it comes.
    QSize m_fitting;
    // The size a view with only its height given asks its layout for: the content's width at
    // that height.
    QSize m_heightOnlyHint;
    QPointer<QWidget> m_error;
    // The ratio of the file a bundled picture was read from (0 for a network picture).
    qreal m_assetScale = 0;
};
