/*
 * Shows one channel's programme as a stack of background, object, DJ picture and shading. A change
 * from the provider reaches onProgramsChanged, which calls rebuild only if a field that affects
 * the pictures differs. rebuild loads a hidden set into m_next while m_shown stays visible, and
 * showNextLayers swaps the sets when the awaited pictures are ready. placeLayers positions both
 * sets, on a resize as well. A tap passes the current programme's pid to the callback given at
 * construction.
 */
#include "app/widgets/panels/panel_onair_channel.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_onair.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/models/model_utils.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// A picture that cannot be loaded leaves its place empty.
QWidget *emptyPlace()
{
    auto *empty = new QWidget;
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    return empty;
}

// Made hidden: the page shows the new layers together once their pictures are ready. The
// bundled pictures are decoded on a worker thread, so that the page is made (at start, at a
// programme change) without decoding them on the interface thread.
RoziziImageView *pictureView(const QString &path, BoxFit fit, Qt::Alignment alignment, QWidget *parent)
{
    RoziziImageView::Options options;
    options.path = path;
    options.fit = fit;
    options.alignment = alignment;
    options.errorWidget = emptyPlace;
    options.decodeAside = true;
    auto *view = new RoziziImageView(options, parent);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->hide();
    return view;
}

} // namespace

// Black at the top, clear in the middle, black under the panel; touches go through.
class PanelOnairChannel::Shading : public QWidget
{
public:
    explicit Shading(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setBgGrad(int bgGrad)
    {
        if (bgGrad == m_bgGrad)
            return;
        m_bgGrad = bgGrad;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The stops are worked out from the current height at each paint, so a resize needs no
        // update of its own here. They index the five colours below, so there must never be more
        // than five.
        const QList<double> stops = shadingStops(height(), m_bgGrad);
        static const QColor colours[] = {QColor(Qt::black), RoziziTheme::color(ThemeColor::black10), QColor(Qt::transparent), RoziziTheme::color(ThemeColor::black10), QColor(Qt::black)};
        QLinearGradient gradient(0, 0, 0, height());
        QGradientStops gradientStops;
        for (int i = 0; i < stops.size(); ++i)
            gradientStops.append({stops.at(i), colours[i]});
        gradient.setStops(gradientStops);
        QPainter painter(this);
        painter.fillRect(event->rect(), gradient);
    }

private:
    int m_bgGrad = -1;
};

PanelOnairChannel::PanelOnairChannel(int channel, OnairProgramProvider &onair, std::function<void(int pid)> openHome, QWidget *parent)
    : QWidget(parent)
    , m_channel(channel)
    , m_onair(onair)
    , m_openHome(std::move(openHome))
{
    setObjectName(QStringLiteral("onairChannelPage%1").arg(channel));
    setAttribute(Qt::WA_OpaquePaintEvent); // the white ground and the background cover it all
    connect(&onair, &toolkit::ChangeNotifier::changed, this, &PanelOnairChannel::onProgramsChanged);
    // Picks up a programme the provider already has, since the signal reports only later changes.
    onProgramsChanged();
}

// Splits the height into free space above, the DJ picture's box and free space below. With a
// reserve of 156 and a height of 812 that does not count as small, the space above is (812 - 156 -
// 56) / 4 = 150 and the space below is 100, which leaves placeLayers a box of 562. On a small
// screen the larger divisor moves the box up, and the shift then lowers it by 6% of its height.
PanelOnairChannel::DjPictureLayout PanelOnairChannel::djPictureLayout(double screenHeight)
{
    const double h = screenHeight;
    const double reserve = FloatingBottomPanelController::kPanelReserveHeight;
    DjPictureLayout layout;
    const bool small = h < kSmallScreenHeight;
    layout.divisor = small ? 7 : 4;
    layout.shift = small ? 0.06 : 0.0;
    // At height 0 the quotient is negative and becomes 0. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    layout.spaceAbove = std::clamp((h - reserve - 56.0) / layout.divisor, 0.0, std::max(0.0, h));
    layout.spaceBelow = std::clamp(reserve - 56.0, 0.0, reserve);
    return layout;
}

QString PanelOnairChannel::backgroundAsset(int bgMain)
{
    return QStringLiteral("assets/images/img_program/background/BG_%1.jpg").arg(bgMain);
}

QString PanelOnairChannel::objectAsset(int bgMainObj)
{
    // The empty path tells rebuild to make no object layer and not to wait for one.
    if (bgMainObj < 1 || bgMainObj > 3)
        return {};
    return QStringLiteral("assets/images/img_program/object/%1.png").arg(bgMainObj);
}

QList<double> PanelOnairChannel::shadingStops(double screenHeight, int bgGrad)
{
    QList<double> stops = RouteOnairController::computeGradientCenterRatioList(screenHeight, bgGrad);
    // A stop before the one above it stands where that one stands.
    for (int i = 1; i < stops.size(); ++i)
        stops[i] = std::max(stops.at(i), stops.at(i - 1));
    return stops;
}

void PanelOnairChannel::onProgramsChanged()
{
    const QList<ProgramTimeInfoRef> &infos = m_onair.onairProgramTimeInfos();
    // With no programme for this channel the page keeps what it last showed, including the pid
    // that a tap opens.
    if (m_channel < 0 || m_channel >= infos.size() || !infos.at(m_channel))
        return;
    const ModelProgram &program = infos.at(m_channel)->program;
    // bgGrad counts among the pictures because the shading receives it only in showNextLayers, at
    // the end of a rebuild.
    const bool samePictures = m_built && program.bgMain == m_program.bgMain && program.bgMainObj == m_program.bgMainObj
                              && program.imgPerson == m_program.imgPerson && program.bgGrad == m_program.bgGrad;
    // Stored after the comparison, which needs the old programme, and before rebuild, which reads
    // the new one. It is stored even when the pictures match, so that a tap uses the new pid.
    m_program = program;
    if (!samePictures)
        rebuild();
    setCursor(isTappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PanelOnairChannel::rebuild()
{
    m_built = true;
    // The layers shown stay until the new background and object are ready, so that the page
    // never shows its white ground between two programmes; newer layers replace ones that
    // were still on their way.
    delete m_next.background;
    delete m_next.object;
    delete m_next.dj;
    m_next = {};
    m_next.background = pictureView(backgroundAsset(m_program.bgMain), BoxFit::cover, Qt::AlignCenter, this);
    const QString object = objectAsset(m_program.bgMainObj);
    if (!object.isEmpty())
        m_next.object = pictureView(object, BoxFit::contain, Qt::AlignTop | Qt::AlignHCenter, this);
    // The DJ picture is not among those waited for below, so a slow one does not hold back the
    // page.
    if (!m_program.imgPerson.isEmpty())
        m_next.dj = pictureView(ModelUtils::roziziImageProgramUrlParser(m_program.imgPerson), BoxFit::contain,
                                Qt::AlignBottom | Qt::AlignHCenter, this);
    if (!m_shading) {
        m_shading = new Shading(this); // shown with the first pictures
        m_shading->hide();
    }
    placeLayers();
    // Each rebuild gets its own number, and its callbacks act only while that number is current.
    // If rebuild 2 starts while the pictures of rebuild 1 are loading, a late callback carrying 1
    // changes nothing.
    const int generation = ++m_generation;
    // Shared by both callbacks, since each holds its own copy of the lambda. The full count is set
    // before either is registered, so the first picture cannot trigger the swap while an object is
    // still awaited.
    auto waiting = std::make_shared<int>(m_next.object ? 2 : 1);
    const auto ready = [this, generation, waiting] {
        if (--*waiting == 0 && generation == m_generation)
            showNextLayers();
    };
    m_next.background->whenReady(ready);
    if (m_next.object)
        m_next.object->whenReady(ready);
}

void PanelOnairChannel::showNextLayers()
{
    delete m_shown.background;
    delete m_shown.object;
    delete m_shown.dj;
    // The exchange leaves m_next empty, so the next rebuild does not delete the layers now on
    // screen.
    m_shown = std::exchange(m_next, {});
    // Set together with the swap, so that the old pictures keep their old shading until they go.
    static_cast<Shading *>(m_shading.data())->setBgGrad(m_program.bgGrad);
    // Each raise puts a layer above the ones before it, so this order is the stacking order, with
    // the shading on top.
    for (QWidget *layer : {static_cast<QWidget *>(m_shown.background.data()), static_cast<QWidget *>(m_shown.object.data()),
                           static_cast<QWidget *>(m_shown.dj.data()), m_shading.data()}) {
        if (layer) {
            layer->raise();
            layer->show();
        }
    }
    placeLayers();
}

void PanelOnairChannel::placeLayers()
{
    const int w = width();
    const int h = height();
    const int objectTop = static_cast<int>(RouteOnairController::kAppBarHeight);
    const DjPictureLayout layout = djPictureLayout(h);
    const double djBoxHeight = std::max(0.0, h - layout.spaceAbove - layout.spaceBelow);
    const double djTop = layout.spaceAbove + djBoxHeight * layout.shift;
    // The waiting set is placed too, so that a resize during loading does not leave it with old
    // geometry.
    for (const Layers *layers : {&m_shown, &m_next}) {
        if (layers->background)
            layers->background->setGeometry(0, 0, w, h);
        // The lower bound of 0 keeps the object's height from turning negative on a very short
        // page.
        if (layers->object)
            layers->object->setGeometry(0, objectTop, w, std::max(0, h - objectTop - 56));
        if (layers->dj)
            layers->dj->setGeometry(0, static_cast<int>(std::lround(djTop)), w, static_cast<int>(std::lround(djBoxHeight)));
    }
    if (m_shading)
        m_shading->setGeometry(0, 0, w, h);
}

void PanelOnairChannel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLayers();
}

void PanelOnairChannel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

// A press that cannot become a tap is left unaccepted, and Qt then offers it to the parent widget.
void PanelOnairChannel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton && isTappable();
    m_pressAt = event->position().toPoint();
    event->setAccepted(m_pressed);
}

void PanelOnairChannel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Horizontal and vertical movement are added up: with a drag distance of 10, moving 6 across
    // and 4 down already counts as a drag.
    const bool dragged = (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance();
    const bool tapped = m_pressed && !dragged && event->button() == Qt::LeftButton && rect().contains(at);
    m_pressed = false;
    // Asked again here because the programme may have changed between press and release.
    if (tapped && isTappable() && m_openHome)
        m_openHome(m_program.pid);
}
