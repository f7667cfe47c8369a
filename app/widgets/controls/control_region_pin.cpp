/*
 * Draws one selectable region label and keeps it in step with StationManager, which holds the
 * current region. The widget stores no selected state of its own: text weight, colours, cursor and
 * pin all follow from isCurrent(), asked anew each time. A tap only writes the index to the
 * manager, and the label refreshes when the manager emits changed.
 */
#include "app/widgets/controls/control_region_pin.h"

#include "app/managers/manager_station.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "toolkit/app_context.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kChipPadding = 8;
const QColor kPinBlue = RoziziTheme::color(ThemeColor::accent);
const QColor kPinGrey = RoziziTheme::color(ThemeColor::textSubtitle);
const QColor kBorder = RoziziTheme::color(ThemeColor::line);

} // namespace

ControlRegionPin::ControlRegionPin(const toolkit::AppContext &context, int stationIndex, QWidget *parent)
    : QAbstractButton(parent)
    , m_stations(context.get<StationManager>())
    , m_stationIndex(stationIndex)
{
    setObjectName(QStringLiteral("regionPin%1").arg(stationIndex));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QList<StationInfo> &regions = m_stations.currentChannelInfo().stationInfoDetails;
    // An index outside the channel's list leaves the text as it was: empty here, the previous name
    // in the handler below.
    if (stationIndex >= 0 && stationIndex < regions.size())
        setText(shortName(regions.at(stationIndex).regionName));
    connect(this, &QAbstractButton::clicked, this, &ControlRegionPin::onTap);
    connect(&m_stations, &StationManager::changed, this, [this] {
        const QList<StationInfo> &details = m_stations.currentChannelInfo().stationInfoDetails;
        if (m_stationIndex >= 0 && m_stationIndex < details.size())
            setText(shortName(details.at(m_stationIndex).regionName));
        setCursor(isCurrent() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        // The name and the font weight both affect sizeHint, so the layout has to ask for it
        // again.
        updateGeometry();
        update();
    });
    setCursor(isCurrent() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

QString ControlRegionPin::shortName(const QString &regionName)
{
    // A name without a space is returned whole.
    return regionName.section(QLatin1Char(' '), 0, 0);
}

bool ControlRegionPin::isCurrent() const
{
    return m_stations.currentStationIndex() == m_stationIndex;
}

void ControlRegionPin::onTap()
{
    if (isCurrent())
        return;
    m_stations.setCurrentStationIndex(m_stationIndex);
    m_stations.setUserStationIndex(m_stationIndex);
}

QFont ControlRegionPin::textFont() const
{
    QFont textFont = font();
    textFont.setPixelSize(kTextSize);
    // sizeHint and paintEvent both use this font, so the measured width matches the weight drawn.
    textFont.setWeight(isCurrent() ? QFont::DemiBold : QFont::Normal);
    return textFont;
}

QSize ControlRegionPin::sizeHint() const
{
    const double textWidth = QFontMetricsF(textFont()).horizontalAdvance(text());
    // Rounded up so the text isn't cut: 30.2 wide gives 31 + 16 = 47. The height includes the
    // pin's room even when no pin is drawn, so the chip stays put when the selection changes.
    return QSize(int(std::ceil(textWidth)) + 2 * kChipPadding, kHeight);
}

void ControlRegionPin::paintEvent(QPaintEvent *)
{
    const bool current = isCurrent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 wide border on whole pixels.
    const QRectF chip(0.5, 0.5, width() - 1.0, kChipHeight - 1.0);
    painter.setPen(current ? QPen(Qt::NoPen) : QPen(kBorder, 1.0));
    painter.setBrush(current ? kPinBlue : QColor(Qt::white));
    painter.drawRoundedRect(chip, kChipRadius, kChipRadius);
    painter.setFont(textFont());
    painter.setPen(current ? QColor(Qt::white) : kPinGrey);
    painter.drawText(QRect(0, 0, width(), kChipHeight), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (!current)
        return;
    // The ratio starts at 0, which no screen has, so the first paint as current region loads the
    // image. One that fails to load isn't tried again until the ratio changes.
    if (m_pinRatio != devicePixelRatioF()) {
        m_pinRatio = devicePixelRatioF();
        m_pin = assetImage(QLatin1String(kPinAsset), m_pinRatio);
    }
    if (m_pin.isNull())
        return;
    const QSizeF natural = m_pin.deviceIndependentSize();
    // Keeps the image's proportions: 40 by 28 would be drawn 20 by 14, from y 20 to the widget's
    // bottom at 34, over the chip's last 4 pixels.
    const double pinHeight = natural.width() > 0 ? kPinWidth * natural.height() / natural.width() : 0;
    painter.drawImage(QRectF((width() - kPinWidth) / 2.0, kHeight - pinHeight, kPinWidth, pinHeight), m_pin);
}
