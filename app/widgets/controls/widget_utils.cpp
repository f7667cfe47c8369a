/*
 * Builds plain-text labels, loads and tints bundled images, and wraps a control so it can be
 * greyed out. Image loading runs in two steps: assetFile picks the 1x or 2x file name, and
 * readAssetFile decodes it and records its ratio; the other asset functions build on one or both.
 * Tinting a picture and greying a live widget rest on the same idea, a colour filled through the
 * existing alpha.
 */
#include "app/widgets/controls/widget_utils.h"

#include "app/utils/rozizi_theme.h"
#include "toolkit/bounded_label.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QImageReader>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QLabel *styledLabel(QLabel *label, const QColor &color, ThemeText style)
{
    label->setTextFormat(Qt::PlainText);
    label->setFont(RoziziTheme::font(style, label->font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Paints the source's pixels in one colour.
class FlatColorEffect final : public QGraphicsEffect
{
public:
    FlatColorEffect(QColor color, QObject *parent)
        : QGraphicsEffect(parent)
        , m_color(std::move(color))
    {
    }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        // The offset says where the padded pixmap sits; drawing the result anywhere else would
        // shift the control.
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        if (source.isNull())
            return;
        QPixmap masked(source.size());
        masked.setDevicePixelRatio(source.devicePixelRatio());
        masked.fill(Qt::transparent);
        {
            // The inner painter must end before masked is drawn, hence the scope. SourceIn keeps
            // the alpha just drawn and replaces the colour, so soft edges stay soft.
            QPainter tint(&masked);
            tint.drawPixmap(0, 0, source);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(QRectF(QPointF(0, 0), masked.deviceIndependentSize()), m_color);
        }
        painter->drawPixmap(offset, masked);
    }

private:
    QColor m_color;
};

} // namespace

QLabel *titleText(const QString &text, QWidget *parent)
{
    return styledLabel(new QLabel(text, parent), Qt::black, ThemeText::titleSemibold);
}

QLabel *subTitleText(const QString &text, int maxLines, QWidget *parent)
{
    return styledLabel(new toolkit::BoundedLabel(text, std::max(1, maxLines), parent), RoziziTheme::color(ThemeColor::textSubtitle), ThemeText::caption);
}

QLabel *lineLimitedText(const QString &text, int maxLines, QWidget *parent)
{
    return new toolkit::BoundedLabel(text, std::max(1, maxLines), parent);
}

QString assetFile(const QString &path, qreal devicePixelRatio)
{
    // The prefix and leading slashes go, so ":/a/b.png", "/a/b.png" and "a/b.png" give the same
    // ":/a/b.png" below.
    QString clean = QDir::cleanPath(path.startsWith(QLatin1String(":/")) ? path.mid(2) : path);
    while (clean.startsWith(QLatin1Char('/')))
        clean.remove(0, 1);
    if (clean.isEmpty())
        return {};
    const QString resource = QStringLiteral(":/") + clean;
    if (devicePixelRatio > 1.0) {
        // Before the whole suffix, ".9.png" included: the names the drawing tool writes.
        const qsizetype slash = resource.lastIndexOf(QLatin1Char('/'));
        qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
        if (dot > slash && resource.mid(dot - 2, 2) == QLatin1String(".9"))
            dot -= 2;
        // Needs at least one character before the suffix; a name without a dot gets no 2x lookup
        // and keeps its plain path.
        if (dot > slash + 1) {
            const QString twice = resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
            if (QFile::exists(twice))
                return twice;
        }
    }
    return resource;
}

QImage readAssetFile(const QString &file)
{
    if (file.isEmpty())
        return {};
    QImage image = QImageReader(file).read();
    if (!image.isNull())
        image.setDevicePixelRatio(QFileInfo(file).fileName().contains(QLatin1String("@2x.")) ? 2.0 : 1.0);
    return image;
}

QImage assetImage(const QString &path, qreal devicePixelRatio)
{
    QImage image = readAssetFile(assetFile(path, devicePixelRatio));
    // A 2x file that cannot be decoded falls back to the 1x one.
    return image.isNull() && devicePixelRatio > 1.0 ? readAssetFile(assetFile(path)) : image;
}

QIcon assetIcon(const QString &path, std::optional<QColor> tint)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QImage image = readAssetFile(assetFile(path, ratio));
        if (image.isNull() || image.devicePixelRatio() != ratio)
            continue; // no @2x file: the 1x one stands alone
        if (tint)
            image = tintedImage(image, *tint);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QSize assetSize(const QString &path)
{
    return QImageReader(assetFile(path)).size();
}

QColor blendColors(const QColor &from, const QColor &to, double t)
{
    // At t = 0.25 a channel going from 0 to 200 gives 50, and one going from 200 to 0 gives 150. t
    // is not clamped, so callers keep it within 0 to 1 for the channels to stay in range.
    const auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

QImage tintedImage(const QImage &image, const QColor &color)
{
    if (image.isNull())
        return image;
    // The source may be in a format QPainter cannot paint on, such as an indexed one, so it is
    // converted first.
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(image.devicePixelRatio());
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The fill is in logical units: a 48 px wide image at ratio 2 is filled over a width of 24.
    painter.fillRect(QRectF(QPointF(0, 0), tinted.deviceIndependentSize()), color);
    return tinted;
}

const QColor DisableWidget::kMaskColor = RoziziTheme::color(ThemeColor::textHint);

DisableWidget::DisableWidget(QWidget *child, bool disabled, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout reparents the child to the wrapper, which then owns it.
    if (child)
        layout->addWidget(child);
    setDisabledState(disabled);
}

void DisableWidget::setDisabledState(bool disabled)
{
    m_disabled = disabled;
    if (!m_child)
        return;
    // A disabled widget receives no mouse, wheel or keyboard events; a child that its owner
    // disabled itself stays disabled when the wrapper is enabled again.
    setEnabled(!disabled);
    // Qt deletes the effect set before, so repeated calls do not pile up, and null restores normal
    // painting. An effect the child already had is replaced too.
    m_child->setGraphicsEffect(disabled ? new FlatColorEffect(kMaskColor, m_child) : nullptr);
}
