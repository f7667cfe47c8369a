#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// The standard title of a list screen: black, 16 px, semi-bold, plain text.
QLabel *titleText(const QString &text, QWidget *parent = nullptr);

// The standard subtitle: grey, 12 px, plain text cut to maxLines lines (the last
// one ends in an ellipsis when the text goes on).
QLabel *subTitleText(const QString &text, int maxLines = 1, QWidget *parent = nullptr);

// A plain-text label cut to maxLines lines at its width, the last one ending in an ellipsis
// when the text goes on; a run with no place to break breaks between characters; unstyled.
QLabel *lineLimitedText(const QString &text, int maxLines = 1, QWidget *parent = nullptr);

// An application asset ("assets/images/…") from the bundled resources, at 2x when the
// ratio asks for it and a "@2x" file exists (its device pixel ratio then says so). A null
// image when the asset is missing: callers draw nothing in its place.
QImage assetImage(const QString &path, qreal devicePixelRatio = 1.0);
// The bundled file read for that asset at that ratio (":/…", its "@2x" one above ratio 1 when
// there is one, "a/b@2x.9.png" for a nine-patch "a/b.9.png"); empty for an empty path. A path
// may start with ":/" already.
QString assetFile(const QString &path, qreal devicePixelRatio = 1.0);
// Reads a file assetFile gave, its device pixel ratio 2 when it is a "@2x" one.
QImage readAssetFile(const QString &file);
// An asset's icon of its 1x file and its "@2x" one, both whatever the application's ratio
// (QIcon's own lookup adds the @2x file only when the application's ratio is above 1, which a
// window on another screen does not change), each tinted when a colour is given. Shown at
// assetSize(path), its designed size, it is drawn pixel for pixel from the file of the
// window's ratio, at 1 and at 2 alike; an empty icon when the asset is missing.
QIcon assetIcon(const QString &path, std::optional<QColor> tint = std::nullopt);
// An asset's logical size (its 1x file's): an icon's designed size; empty when it is missing.
QSize assetSize(const QString &path);

// The colour a fraction t of the way from `from` to `to`, channel by channel.
QColor blendColors(const QColor &from, const QColor &to, double t);

// The picture's shape in one colour (its own colours replaced, its alpha kept).
QImage tintedImage(const QImage &image, const QColor &color);

// Greys out a control and blocks its input: while disabled, the child takes no mouse or
// keyboard input and every pixel it paints is drawn in flat grey (its shape kept).
class DisableWidget : public QWidget
{
    Q_OBJECT
public:
    static const QColor kMaskColor;

    // Takes the child over.
    explicit DisableWidget(QWidget *child, bool disabled = false, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    bool isDisabledState() const { return m_disabled; }
    void setDisabledState(bool disabled);

private:
    QPointer<QWidget> m_child;
    bool m_disabled = false;
};
