#include "app/widgets/controls/control_onair_appbar.h"

#include "app/controllers/controller_route_onair.h"
#include "app/managers/station_info.h"
#include "app/utils/rozizi_theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One label of the bar: painted by how much it is the chosen one.
class OnairTab : public QAbstractButton
{
public:
    OnairTab(const QString &label, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    void setSelectedness(double value)
    {
        // Drawn in two styles only (chosen or not); the colour moves in 20 steps.
        const double stepped = std::round(value * 20.0) / 20.0;
        if (stepped == m_selectedness)
            return;
        m_selectedness = stepped;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The bar is see-through: every repaint of the page under it repaints the labels, and
        // stroking a label's outline for its shadow is costly, so a label is painted once per
        // look and then only copied.
        const qreal ratio = devicePixelRatioF();
        if (m_painted.isNull() || m_paintedAt != m_selectedness || m_painted.deviceIndependentSize() != QSizeF(size())
            || m_painted.devicePixelRatio() != ratio) {
            m_painted = QPixmap(size() * ratio);
            m_painted.setDevicePixelRatio(ratio);
            m_painted.fill(Qt::transparent);
            QPainter label(&m_painted);
            ControlOnairAppbar::paintLabel(label, QRectF(rect()), text(), m_selectedness, font());
            m_paintedAt = m_selectedness;
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_painted);
    }
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            m_painted = QPixmap();
        QAbstractButton::changeEvent(event);
    }

private:
    double m_selectedness = -1.0;
    QPixmap m_painted;
    double m_paintedAt = -1.0;
};

} // namespace

const QString ControlOnairAppbar::kPodcastLabel = QStringLiteral("팟캐스트 ");

ControlOnairAppbar::ControlOnairAppbar(RouteOnairController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("controlOnairAppbar"));
    setAttribute(Qt::WA_TranslucentBackground);
    const QStringList names = labels();
    for (int i = 0; i < names.size(); ++i) {
        auto *tab = new OnairTab(names.at(i), this);
        tab->setObjectName(QStringLiteral("onairTab%1").arg(i));
        connect(tab, &QAbstractButton::clicked, this, [this, i] { m_controller.setTabIndex(i); });
        m_tabs.append(tab);
    }
    connect(&controller.tabController(), &PagerController::positionChanged, this, &ControlOnairAppbar::follow);
    follow(controller.tabController().position());
}

QStringList ControlOnairAppbar::labels()
{
    QStringList names;
    for (const ChannelInfo &channel : STATION_INFOS())
        names.append(channel.stationName);
    names.append(kPodcastLabel);
    return names;
}

double ControlOnairAppbar::selectedness(int index, double position)
{
    return std::clamp(1.0 - std::abs(position - index), 0.0, 1.0);
}

void ControlOnairAppbar::paintLabel(QPainter &painter, const QRectF &cell, const QString &text, double selectedness, QFont font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = selectedness >= 0.5;
    font.setPixelSize(kFontPixelSize);
    font.setBold(chosen);
    const QFontMetricsF metrics(font);
    // Shrunk to fit on one line, never enlarged.
    const double natural = metrics.horizontalAdvance(text);
    const double room = cell.width() - 4.0;
    const double scale = natural > room && natural > 0 ? room / natural : 1.0;
    painter.translate(cell.center());
    painter.scale(scale, scale);

    QPainterPath path;
    path.addText(QPointF(-natural / 2.0, (metrics.ascent() - metrics.descent()) / 2.0), font, text);
    // The selected label has a soft dark shadow, the text's outline spread in layers a pixel
    // lower, darkest next to the letters: the bar is transparent, and the pages under it can be
    // light (the podcast page's banner), where white letters alone would vanish. The shadow
    // grows with the selection from half way (where the label turns bold); a label not
    // selected has none.
    const double shade = std::clamp((selectedness - 0.5) * 2.0, 0.0, 1.0);
    painter.setBrush(Qt::NoBrush);
    for (const auto &[spread, alpha] : {std::pair{6.0, 30}, std::pair{4.0, 45}, std::pair{2.0, 70}}) {
        const int shown = static_cast<int>(std::lround(alpha * shade));
        if (shown == 0)
            continue;
        painter.setPen(QPen(RoziziTheme::color(ThemeColor::black, shown), spread, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path.translated(0, 1.0));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(RoziziTheme::color(ThemeColor::white, static_cast<int>(std::lround(255 * (0.6 + 0.4 * std::clamp(selectedness, 0.0, 1.0))))));
    painter.drawPath(path);
    painter.restore();
}

QSize ControlOnairAppbar::sizeHint() const
{
    return QSize(432, kHeight);
}

void ControlOnairAppbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int count = static_cast<int>(m_tabs.size());
    for (int i = 0; i < count; ++i) {
        const int left = width() * i / count;
        const int right = width() * (i + 1) / count;
        m_tabs.at(i)->setGeometry(left, 0, right - left, kHeight);
    }
}

void ControlOnairAppbar::follow(double position)
{
    for (int i = 0; i < m_tabs.size(); ++i)
        static_cast<OnairTab *>(m_tabs.at(i).data())->setSelectedness(selectedness(i, position));
}
