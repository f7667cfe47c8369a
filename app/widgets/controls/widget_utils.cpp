#include "app/widgets/controls/widget_utils.h"

#include "app/utils/rozizi_theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// A plain-text label that shows at most maxLines lines of its text at its width.
class LineLimitedLabel final : public QLabel
{
public:
    LineLimitedLabel(QString text, int maxLines, QWidget *parent)
        : QLabel(parent)
        , m_fullText(std::move(text))
        , m_maxLines(std::max(1, maxLines))
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(m_maxLines > 1);
        QLabel::setText(m_fullText);
    }

    // A list asks for its rows' heights at two widths in turn (the one it has and the one it
    // would like), and a wrapped label lays its text out for every question: the answers are
    // kept for a few widths, as long as what they depend on stays.
    int heightForWidth(int width) const override
    {
        const Measure now{text(), font(), contentsMargins(), margin(), indent(), alignment(), wordWrap()};
        if (!(now == m_measure)) {
            m_measure = now;
            m_heights.clear();
        }
        for (const auto &[known, height] : m_heights) {
            if (known == width)
                return height;
        }
        const int height = QLabel::heightForWidth(width);
        if (m_heights.size() == kKeptHeights)
            m_heights.removeFirst();
        m_heights.append({width, height});
        return height;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refit();
    }

    // A style sheet's font comes when the label is polished, which can be after its layout.
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            refit();
    }

private:
    void refit()
    {
        const QString shown = fitted(width());
        if (shown != text())
            QLabel::setText(shown);
    }

    QString fitted(int width) const
    {
        const QFontMetricsF metrics(font());
        if (width <= 0)
            return m_fullText;
        if (m_maxLines == 1)
            return metrics.elidedText(m_fullText, Qt::ElideRight, width);
        QTextLayout layout(m_fullText, font());
        layout.beginLayout();
        QString kept;
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (++lines == m_maxLines) {
                const QString rest = m_fullText.mid(line.textStart());
                kept += metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
                break;
            }
            kept += m_fullText.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        return lines < m_maxLines ? m_fullText : kept;
    }

    struct Measure
    {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        bool wrap = false;

        bool operator==(const Measure &other) const
        {
            return text == other.text && font == other.font && contents == other.contents && margin == other.margin
                   && indent == other.indent && alignment == other.alignment && wrap == other.wrap;
        }
    };
    static constexpr qsizetype kKeptHeights = 4;

    QString m_fullText;
    int m_maxLines;
    mutable Measure m_measure;
    mutable QList<std::pair<int, int>> m_heights;
};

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
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        if (source.isNull())
            return;
        QPixmap masked(source.size());
        masked.setDevicePixelRatio(source.devicePixelRatio());
        masked.fill(Qt::transparent);
        {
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
    return styledLabel(new LineLimitedLabel(text, maxLines, parent), RoziziTheme::color(ThemeColor::textSubtitle), ThemeText::caption);
}

QLabel *lineLimitedText(const QString &text, int maxLines, QWidget *parent)
{
    return new LineLimitedLabel(text, maxLines, parent);
}

QString assetFile(const QString &path, qreal devicePixelRatio)
{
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
    const auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

QImage tintedImage(const QImage &image, const QColor &color)
{
    if (image.isNull())
        return image;
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(image.devicePixelRatio());
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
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
    m_child->setGraphicsEffect(disabled ? new FlatColorEffect(kMaskColor, m_child) : nullptr);
}
