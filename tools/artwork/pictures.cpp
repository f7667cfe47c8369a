/*
 * Paints pictures with QPainter from a JSON parameter object: drawPicture picks a draw function by
 * "kind" and drawFrames makes the frames of the splash. Both go through paint, which prepares the
 * image and scales the painter, so the draw functions work in logical pixels whatever the output
 * scale. Positions and sizes that vary come from one seeded generator passed down by reference;
 * adding, removing or reordering a draw from it changes everything drawn later in that picture. A
 * required parameter that is missing ends in a Failure.
 */
#include "pictures.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace artwork {

namespace {

// Qt substitutes another family without an error when this one is absent, which would change
// widths and shapes; checkApplicationFont is there to be called before drawing.
constexpr auto kFontFamily = "Noto Sans CJK KR";
const QColor kWhite(Qt::white);

// The size is in pixels, so text follows the painter's scale and not a screen resolution. Without
// hinting, glyph advances are not fitted to the pixel grid, so a width measured in logical pixels
// still holds when the picture is painted at twice the size.
QFont appFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Replaces the colour's own alpha instead of multiplying it, and clamps a, so callers may pass a
// computed strength that strays outside 0 to 1.
QColor alpha(QColor color, qreal a)
{
    color.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return color;
}

// Rises from 0 at from to 1 at to with a level start and end, and stays flat outside. Halfway, as
// in smoothstep(0.08, 0.30, 0.19), x is 0.5 and the result 0.25 * 2 = 0.5. The two bounds must
// differ, since their difference is the divisor.
double smoothstep(double from, double to, double t)
{
    const double x = std::clamp((t - from) / (to - from), 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Reads a required string. An absent key gives an undefined value, which is not a string, so it
// fails just as a number would; an empty string passes.
QString text(const QJsonObject &params, const char *key)
{
    const QJsonValue value = params.value(QLatin1String(key));
    if (!value.isString())
        throw Failure(QStringLiteral("missing text \"%1\"").arg(QLatin1String(key)));
    return value.toString();
}

// Reads a required list of strings. An absent key or a value that is not an array gives an empty
// list and fails; an element that is not a string becomes an empty line and keeps its place.
QStringList lines(const QJsonObject &params, const char *key)
{
    QStringList out;
    for (const QJsonValue &v : params.value(QLatin1String(key)).toArray())
        out.append(v.toString());
    if (out.isEmpty())
        throw Failure(QStringLiteral("missing lines \"%1\"").arg(QLatin1String(key)));
    return out;
}

// A soft round light: the colour at the centre, fading to nothing at the radius.
void glow(QPainter &p, QPointF centre, qreal radius, const QColor &color, qreal strength)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, alpha(color, strength));
    // At half the radius the light is down to 0.4 of its strength, a little under a straight fall
    // to zero, which gathers it towards the centre.
    g.setColorAt(0.5, alpha(color, strength * 0.4));
    g.setColorAt(1, alpha(color, 0));
    // The pen stays off and the gradient stays as the brush after the call, so a caller sets its
    // own pen and brush before it draws its next shape.
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// Concentric rings, the waves of the dod mark, fading outwards.
void rings(QPainter &p, QPointF centre, qreal first, qreal step, int count, qreal strength)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // The opacity drops by an equal step per ring and does not reach zero: five rings at
        // strength 0.55 get 0.55, 0.44, 0.33, 0.22 and 0.11.
        p.setPen(QPen(alpha(kWhite, strength * (1.0 - qreal(i) / count)), 1.2));
        const qreal r = first + i * step;
        p.drawEllipse(centre, r, r);
    }
}

// Points spread over an area with some room between them (a few tries each), so that the
// scattered shapes look placed rather than clumped.
QList<QPointF> spread(QRandomGenerator &rng, const QRectF &area, int count, qreal room)
{
    // Places the points one after another, keeping for each the candidate farthest from those
    // already placed. The result always has count points: room is a wish and not a guarantee,
    // because after 24 tries the best candidate is taken even if it is too close. The number of
    // random draws therefore depends on the area, the count and the room, and changing one of them
    // shifts what the caller draws afterwards.
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        QPointF best;
        qreal bestDistance = -1;
        for (int attempt = 0; attempt < 24; ++attempt) {
            const QPointF candidate(area.left() + rng.generateDouble() * area.width(),
                                    area.top() + rng.generateDouble() * area.height());
            // Starts above room, so that the first point, which has no neighbours, is accepted on
            // its first try.
            qreal nearest = room * 4;
            for (const QPointF &q : points)
                nearest = std::min(nearest, QLineF(candidate, q).length());
            if (nearest > bestDistance) {
                best = candidate;
                bestDistance = nearest;
            }
            // Enough room ends the search early; this candidate has just become the best one, as
            // every earlier try fell short of room.
            if (nearest >= room)
                break;
        }
        points.append(best);
    }
    return points;
}

// A faint even grain over an opaque picture, so that its gradients do not band.
void grain(QImage &image, quint32 seed)
{
    // Uses a generator of its own, so the grain takes nothing from the sequence that places the
    // shapes.
    QRandomGenerator rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs a format of 32 bits a pixel, which is what paint creates.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset from -2 to 2 is shared by the three channels, so the grain changes
            // brightness and hardly the hue.
            const int d = int(rng.bounded(5)) - 2;
            const auto add = [d](int v) { return std::clamp(v + d, 0, 255); };
            // qRgb sets the alpha to 255, so running this over a transparent picture would fill
            // its background; drawPicture calls it for opaque kinds only.
            line[x] = qRgb(add(qRed(line[x])), add(qGreen(line[x])), add(qBlue(line[x])));
        }
    }
}

// The y given is the text's baseline, not its top. The x is the left edge, the middle or the right
// edge of the text according to align; an alignment that is neither centred nor right leaves it as
// the left edge. Changes the painter's font and pen and does not restore them.
void drawTextAt(QPainter &p, QPointF baseline, const QString &s, const QFont &font, const QColor &color, Qt::Alignment align)
{
    const qreal width = QFontMetricsF(font).horizontalAdvance(s);
    if (align & Qt::AlignHCenter)
        baseline.rx() -= width / 2;
    else if (align & Qt::AlignRight)
        baseline.rx() -= width;
    p.setFont(font);
    p.setPen(color);
    p.drawText(baseline, s);
}

// The dod mark from its SVG, each part with its own opacity; the dot may be scaled about
// its centre.
void drawMark(QPainter &p, const QString &svg, const QRectF &target, const std::function<qreal(const QString &)> &opacity = {},
              qreal dotScale = 1.0)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        throw Failure(QStringLiteral("%1: not a valid SVG").arg(svg));
    const QRectF box = renderer.viewBoxF();
    // The scale comes from the width alone; the height of target plays no part, so target should
    // have the proportions of the SVG's view box.
    const qreal k = target.width() / box.width();
    const QStringList parts{QStringLiteral("outer-left"), QStringLiteral("outer-right"), QStringLiteral("inner-left"),
                            QStringLiteral("inner-right"), QStringLiteral("dot")};
    for (const QString &id : parts) {
        // Tested before the opacity, so a part that is invisible in this frame must exist all the
        // same.
        if (!renderer.elementExists(id))
            throw Failure(QStringLiteral("%1: the mark has no part \"%2\"").arg(svg, id));
        const QRectF b = renderer.boundsOnElement(id);
        // Carries the part's bounds from view box coordinates into target, so that parts rendered
        // one by one keep their places relative to each other.
        QRectF mapped(target.topLeft() + (b.topLeft() - box.topLeft()) * k, b.size() * k);
        if (id == QLatin1String("dot")) {
            // setSize keeps the top left corner, so the centre is noted first and put back
            // afterwards; otherwise the dot would grow to the lower right.
            const QPointF c = mapped.center();
            mapped.setSize(mapped.size() * dotScale);
            mapped.moveCenter(c);
        }
        // An empty function means that every part is fully opaque.
        const qreal o = opacity ? opacity(id) : 1.0;
        if (o <= 0)
            continue;
        // The opacity is painter state and would otherwise carry over to whatever is drawn after
        // the mark.
        p.save();
        p.setOpacity(o);
        renderer.render(&p, id, mapped);
        p.restore();
    }
}

// An arrow along a path: dashed, with a solid head at its end.
void arrow(QPainter &p, const QPainterPath &path)
{
    QPen dashed(kWhite, 2, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    // Dash lengths count in pen widths: at width 2 these are 4 on and 6 off, and the round caps
    // add 1 at each end of a dash.
    dashed.setDashPattern({2.0, 3.0});
    p.setBrush(Qt::NoBrush);
    p.setPen(dashed);
    p.drawPath(path);
    const QPointF tip = path.pointAtPercent(1);
    // The direction is taken just before the tip, so a curved path gets a head that follows its
    // end.
    const qreal angle = path.angleAtPercent(0.98);
    QLineF wing(tip, tip + QPointF(11, 0));
    p.setPen(QPen(kWhite, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (qreal side : {150.0, -150.0}) {
        // setAngle turns the line about its first point, the tip, and keeps its length of 11. At
        // 150 degrees either way from the direction of travel, each wing points back, 30 degrees
        // off the shaft.
        wing.setAngle(angle + side);
        p.drawLine(wing);
    }
}

void drawBackground(QPainter &p, QSizeF s, const PictureInput &in, QRandomGenerator &rng)
{
    const QJsonObject &params = in.params;
    QLinearGradient sky(0, 0, s.width() * 0.3, s.height());
    sky.setColorAt(0, in.channels.color(text(params, "top")));
    sky.setColorAt(1, in.channels.color(text(params, "bottom")));
    p.fillRect(QRectF(QPointF(), s), sky);

    // The lights alternate between the sides, one band of the height each.
    const QJsonArray glows = params.value(QLatin1String("glows")).toArray();
    // Screen can only brighten, so overlapping lights add up without covering the sky. The mode
    // has to go back to SourceOver afterwards, or the later shapes would blend the same way.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    for (int i = 0; i < glows.size(); ++i) {
        // Even lights fall between 5 % and 45 % of the width, odd ones between 55 % and 95 %. Down
        // the picture each has its own band: with two lights the first lies between 0.10 and 0.41
        // of the height and the second between 0.41 and 0.72.
        const double across = (i % 2 == 0 ? 0.05 : 0.55) + 0.4 * rng.generateDouble();
        const double down = 0.1 + (i + rng.generateDouble()) * 0.62 / glows.size();
        const qreal radius = s.width() * (0.5 + 0.35 * rng.generateDouble());
        glow(p, QPointF(s.width() * across, s.height() * down), radius, in.channels.color(glows.at(i).toString()), 0.5);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Optional: the centre of the rings as two fractions of the width and height. An array of
    // another length, or none, draws no rings.
    const QJsonArray centre = params.value(QLatin1String("rings")).toArray();
    if (centre.size() == 2)
        rings(p, QPointF(s.width() * centre.at(0).toDouble(), s.height() * centre.at(1).toDouble()), 40, 36, 9, 0.16);

    // Two large discs reaching in from the sides, one above the other.
    for (int side = 0; side < 2; ++side) {
        // The centre lies 0.35 r outside the edge, so 0.65 r shows: with r between 0.55 and 0.75
        // of the width, a disc reaches about 36 % to 49 % into the picture.
        const qreal r = s.width() * (0.55 + 0.2 * rng.generateDouble());
        const QPointF c(side == 0 ? -r * 0.35 : s.width() + r * 0.35, s.height() * (side == 0 ? 0.62 : 0.28) + 60 * rng.generateDouble());
        QLinearGradient fill(c - QPointF(0, r), c + QPointF(0, r));
        fill.setColorAt(0, alpha(kWhite, 0.09));
        fill.setColorAt(1, alpha(kWhite, 0.0));
        p.setBrush(fill);
        p.setPen(QPen(alpha(kWhite, 0.10), 1));
        p.drawEllipse(c, r, r);
    }
}

void drawChannel(QPainter &p, QSizeF s, const PictureInput &in, QRandomGenerator &rng)
{
    // A missing or non-numeric channel becomes -1 and is refused together with numbers past the
    // end of the names.
    const int channel = in.params.value(QLatin1String("channel")).toInt(-1);
    if (channel < 0 || channel >= in.channels.names.size())
        throw Failure(QStringLiteral("no such channel: %1").arg(channel));
    // The number starts each colour text given to Channels::color, with or without a suffix, so
    // the whole picture follows from the one channel.
    const QString n = QString::number(channel);
    const Channels &c = in.channels;

    QLinearGradient sky(0, 0, 0, s.height());
    sky.setColorAt(0, c.color(n + QStringLiteral("+0.10")));
    sky.setColorAt(0.45, c.color(n + QStringLiteral("*0.72")));
    sky.setColorAt(1, c.color(n + QStringLiteral("*0.14")));
    p.fillRect(QRectF(QPointF(), s), sky);

    p.setCompositionMode(QPainter::CompositionMode_Screen);
    glow(p, QPointF(s.width() * (0.1 + 0.15 * rng.generateDouble()), s.height() * 0.12), s.width() * 0.8, c.color(n + QStringLiteral("+0.45")), 0.45);
    glow(p, QPointF(s.width() * (0.8 + 0.15 * rng.generateDouble()), s.height() * 0.5), s.width() * 0.7, c.color(n), 0.45);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // The light, the rings, the mark and the name below all hang from this point; moving it moves
    // them together.
    const QPointF centre(s.width() / 2, s.height() * 0.34);
    glow(p, centre, 120, c.color(n + QStringLiteral("+0.5")), 0.35);
    rings(p, centre, 54, 30, 11, 0.24);
    drawMark(p, in.markSvg, QRectF(centre - QPointF(34, 34), QSizeF(68, 68)));

    QFont name = appFont(46, QFont::Bold);
    name.setLetterSpacing(QFont::PercentageSpacing, 104);
    const QPointF baseline = centre + QPointF(0, 118);
    // A soft shadow keeps the name readable on the light channel colours.
    for (int i = 0; i < 12; ++i) {
        // Twelve copies, 30 degrees apart on a circle of radius 3 that is shifted down by 2. Each
        // is only 10/255 opaque, so the shadow is darkest, at about 38 %, where all of them
        // overlap and thins out at its edge. The name must be drawn after them.
        const QPointF offset(3 * std::cos(M_PI * i / 6), 2 + 3 * std::sin(M_PI * i / 6));
        drawTextAt(p, baseline + offset, c.names.at(channel), name, QColor(0, 0, 0, 10), Qt::AlignHCenter);
    }
    drawTextAt(p, baseline, c.names.at(channel), name, kWhite, Qt::AlignHCenter);
}

void drawBubbles(QPainter &p, QSizeF s, QRandomGenerator &rng)
{
    // The bubbles' centres keep to the part between 8 % and 70 % of the height, so the bottom of
    // the picture stays largely free.
    const QList<QPointF> centres = spread(rng, QRectF(24, s.height() * 0.08, s.width() - 48, s.height() * 0.62), 14, 70);
    for (const QPointF &c : centres) {
        // The power favours small bubbles: a draw of 0.5 gives about 0.33 and a radius of 23,
        // where an even spread would give 31. Radii lie between 8 and 54.
        const qreal r = 8 + 46 * std::pow(rng.generateDouble(), 1.6);
        // The gradient's centre sits up and to the left of the bubble's own, so the body looks lit
        // from there, on the same side as the highlight arc.
        QRadialGradient body(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
        body.setColorAt(0, alpha(kWhite, 0.20));
        body.setColorAt(1, alpha(kWhite, 0.03));
        p.setBrush(body);
        p.setPen(QPen(alpha(kWhite, 0.30), 1.2));
        p.drawEllipse(c, r, r);
        // The highlight of a bubble.
        p.setPen(QPen(alpha(kWhite, 0.55), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: the arc runs
        // from 100 to 150 degrees, the upper left.
        p.drawArc(QRectF(c - QPointF(r * 0.7, r * 0.7), QSizeF(r * 1.4, r * 1.4)), 100 * 16, 50 * 16);
    }
    for (const QPointF &c : spread(rng, QRectF(0, s.height() * 0.04, s.width(), s.height() * 0.72), 24, 40)) {
        const qreal r = 1.2 + 1.8 * rng.generateDouble();
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(kWhite, 0.35 + 0.4 * rng.generateDouble()));
        p.drawEllipse(c, r, r);
    }
}

void drawWaves(QPainter &p, QSizeF s, QRandomGenerator &rng)
{
    // The waves get a layer of their own because the fade at the end erases by alpha; applied
    // directly to p it would erase what is already in the picture. The layer has the device's
    // size, not the logical one, so it stays sharp at 2x.
    QImage layer(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter w(&layer);
        w.setRenderHint(QPainter::Antialiasing);
        // With p's transform the code below keeps using logical coordinates although the layer is
        // in device pixels.
        w.setTransform(p.transform());
        struct Band
        {
            double y, spread;
            int count;
        };
        // Each band has a height as a fraction of the picture, a distance between its lines in
        // logical pixels and a number of lines; all lines of a band share one length and one
        // phase.
        for (const Band &band : {Band{0.30, 7, 4}, Band{0.56, 10, 7}}) {
            const double length = s.width() * (0.8 + 0.4 * rng.generateDouble());
            const double phase = rng.generateDouble() * 2 * M_PI;
            for (int k = 0; k < band.count; ++k) {
                // The middle lines swing widest: in the band of four the amplitudes are about 26,
                // 38, 38 and 26. Together with the small shift from line to line this makes the
                // lines draw apart and close up again.
                const double amplitude = 18 + 22 * std::sin(M_PI * (k + 0.5) / band.count);
                const double shift = k * 0.35;
                QPainterPath path;
                for (double x = -8; x <= s.width() + 8; x += 3) {
                    const double y = s.height() * band.y + (k - band.count / 2.0) * band.spread
                                     + amplitude * std::sin(2 * M_PI * x / length + phase + shift);
                    // Only the first x, -8, is below -7 (the next is -5), so exactly one point
                    // opens the path and the others extend it.
                    if (x < -7)
                        path.moveTo(x, y);
                    else
                        path.lineTo(x, y);
                }
                // Close to 1 for the lines in the middle and smaller outwards: 0.625, 0.875, 0.875
                // and 0.625 in a band of four. It sets both the opacity and the width of the line.
                const double middle = 1.0 - std::abs(k - (band.count - 1) / 2.0) / band.count;
                w.setPen(QPen(alpha(kWhite, 0.14 + 0.45 * middle), 1.0 + 1.8 * middle, Qt::SolidLine, Qt::RoundCap));
                w.drawPath(path);
            }
        }
        // The waves fade in and out at the sides.
        QLinearGradient fade(0, 0, s.width(), 0);
        fade.setColorAt(0, alpha(kWhite, 0));
        fade.setColorAt(0.3, kWhite);
        fade.setColorAt(0.7, kWhite);
        fade.setColorAt(1, alpha(kWhite, 0));
        // DestinationIn keeps the layer in proportion to the alpha of the fade and ignores its
        // colour, so the lines vanish at both edges and stay whole between 30 % and 70 % of the
        // width.
        w.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        w.fillRect(QRectF(QPointF(), s), fade);
    }
    p.save();
    // The layer is already in device pixels; with the transform left on, a 2x picture would
    // enlarge it a second time. The block above has to close first, so that its painter is
    // finished with the layer.
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
    for (const QPointF &c : spread(rng, QRectF(16, s.height() * 0.16, s.width() - 32, s.height() * 0.56), 16, 50)) {
        const qreal r = 1.2 + 2.2 * rng.generateDouble();
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(kWhite, 0.3 + 0.45 * rng.generateDouble()));
        p.drawEllipse(c, r, r);
    }
}

// A star with four points, size being the distance from the centre to a tip. Each side is a curve
// whose control point is the centre, which pulls it inwards and leaves the tips sharp.
QPainterPath star(QPointF c, qreal size)
{
    QPainterPath path(c + QPointF(0, -size));
    path.quadTo(c, c + QPointF(size, 0));
    path.quadTo(c, c + QPointF(0, size));
    path.quadTo(c, c + QPointF(-size, 0));
    path.quadTo(c, c + QPointF(0, -size));
    return path;
}

void drawSparkles(QPainter &p, QSizeF s, QRandomGenerator &rng)
{
    const QList<QPointF> centres = spread(rng, QRectF(20, s.height() * 0.05, s.width() - 40, s.height() * 0.66), 13, 80);
    for (int i = 0; i < centres.size(); ++i) {
        // The first three stars are large, 13 to 18, and the rest 4 to 12. The light below goes by
        // size, so all of the large ones get it and so does a small one that happens to exceed 10.
        const qreal size = i < 3 ? 13 + 5 * rng.generateDouble() : 4 + 8 * rng.generateDouble();
        if (size > 10)
            glow(p, centres.at(i), size * 2.8, kWhite, 0.22);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(kWhite, 0.55 + 0.4 * rng.generateDouble()));
        p.drawPath(star(centres.at(i), size));
    }
    for (const QPointF &c : spread(rng, QRectF(0, s.height() * 0.02, s.width(), s.height() * 0.74), 46, 30)) {
        const qreal r = 0.8 + 1.4 * rng.generateDouble();
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(kWhite, 0.25 + 0.55 * rng.generateDouble()));
        p.drawEllipse(c, r, r);
    }
}

void drawObject(QPainter &p, QSizeF s, const PictureInput &in, QRandomGenerator &rng)
{
    // Required, and an unknown name is a Failure here. The covers use the key "motif" with names
    // of their own, which drawMotif interprets.
    const QString motif = text(in.params, "motif");
    if (motif == QLatin1String("bubbles"))
        drawBubbles(p, s, rng);
    else if (motif == QLatin1String("waves"))
        drawWaves(p, s, rng);
    else if (motif == QLatin1String("sparkles"))
        drawSparkles(p, s, rng);
    else
        throw Failure(QStringLiteral("unknown motif \"%1\"").arg(motif));
}

// The texts of the first-use guide, one picture each, which the guide lays out over the
// main screen by the page's size and joins to what they point at with arrows of its own:
// "drag" (title lines and a note, left-aligned), "swipe" (a finger between two arrows over
// a centred line) and "onair" (centred lines).
void drawGuide(QPainter &p, QSizeF s, const PictureInput &in)
{
    const QFont title = appFont(19, QFont::Bold);
    const QFont note = appFont(13, QFont::Normal);
    const QColor soft = alpha(kWhite, 0.75);
    const QString part = text(in.params, "part");
    if (part == QLatin1String("drag")) {
        const QStringList drag = lines(in.params, "lines");
        // Baselines lie 28 apart from 22 down: with two title lines these are 22 and 50, and the
        // note follows at 78. Texts are neither wrapped nor narrowed, so the picture's "size" has
        // to leave room for them.
        for (int i = 0; i < drag.size(); ++i)
            drawTextAt(p, QPointF(0, 22 + i * 28), drag.at(i), title, kWhite, Qt::AlignLeft);
        drawTextAt(p, QPointF(0, 22 + drag.size() * 28), text(in.params, "note"), note, soft, Qt::AlignLeft);
    } else if (part == QLatin1String("swipe")) {
        const QPointF touch(s.width() / 2, 20);
        p.setPen(QPen(kWhite, 2));
        p.setBrush(alpha(kWhite, 0.18));
        p.drawEllipse(touch, 17, 17);
        for (qreal side : {-1.0, 1.0}) {
            // The shaft runs from 30 to 92 away from the touch point; the finger's circle has a
            // radius of 17, which leaves a gap of 13 before the arrow.
            QPainterPath path(touch + QPointF(side * 30, 0));
            path.lineTo(touch + QPointF(side * 92, 0));
            arrow(p, path);
        }
        drawTextAt(p, QPointF(s.width() / 2, 78), text(in.params, "line"), title, kWhite, Qt::AlignHCenter);
    } else if (part == QLatin1String("onair")) {
        const QStringList onair = lines(in.params, "lines");
        for (int i = 0; i < onair.size(); ++i)
            drawTextAt(p, QPointF(s.width() / 2, 22 + i * 28), onair.at(i), title, kWhite, Qt::AlignHCenter);
    } else {
        throw Failure(QStringLiteral("unknown guide part \"%1\"").arg(part));
    }
}

// A pill-shaped button picture, placed at the right of its box.
void drawButton(QPainter &p, QSizeF s, const PictureInput &in)
{
    const QString label = text(in.params, "text");
    const bool filled = in.params.value(QLatin1String("style")).toString() == QLatin1String("filled");
    const bool withArrow = in.params.value(QLatin1String("arrow")).toBool();
    const QFont font = appFont(14, QFont::Bold);
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(label);
    const qreal height = 36;
    // The label plus 18 at each end, and 14 more for the arrow, limited to the box less its right
    // margin of 12. Only the pill is limited, not the label, so the box must be wide enough for
    // its text.
    const qreal width = std::min(s.width() - 12, textWidth + 36 + (withArrow ? 14 : 0));
    const QRectF pill(s.width() - 12 - width, (s.height() - height) / 2, width, height);

    p.setPen(filled ? QPen(Qt::NoPen) : QPen(kWhite, 1.5));
    p.setBrush(filled ? kWhite : alpha(kWhite, 0.08));
    // Pulled in by half the outline's width of 1.5, so the stroke stays inside the pill's
    // rectangle.
    p.drawRoundedRect(pill.adjusted(0.75, 0.75, -0.75, -0.75), height / 2, height / 2);
    const QColor ink = filled ? QColor(0x22, 0x22, 0x22) : kWhite;
    const QFontMetricsF metrics(font);
    // Puts the middle of the text's full height on the centre line: with an ascent of 16 and a
    // descent of 4 the baseline lies 6 below the centre, and the text reaches 10 above it and 10
    // below.
    const qreal baseline = pill.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    drawTextAt(p, QPointF(pill.left() + 18, baseline), label, font, ink, Qt::AlignLeft);
    if (withArrow) {
        const qreal x = pill.right() - 20;
        const qreal y = pill.center().y();
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(x - 2.5, y - 5), QPointF(x + 2.5, y), QPointF(x - 2.5, y + 5)});
    }
}

// One frame of the splash: the mark's waves come in from the dot and go again, over the
// wordmark; the last frame leads back to the first.
void drawSplashFrame(QPainter &p, QSizeF s, const PictureInput &in, double t)
{
    // This colour is parsed by QColor itself and not looked up through the channels, so it has to
    // be a form that QColor understands.
    p.fillRect(QRectF(QPointF(), s), QColor::fromString(text(in.params, "background")));
    const QRectF mark(s.width() / 2 - 48, 18, 96, 96);

    // Each wave is a rise multiplied by a fall. The inner pair comes between 0.08 and 0.30 and
    // goes between 0.74 and 0.92; the outer pair follows later on both counts. Both are zero at t
    // = 0 and again from 0.98 on, which is what lets the loop close without a jump.
    const double inner = smoothstep(0.08, 0.30, t) * (1 - smoothstep(0.74, 0.92, t));
    const double outer = smoothstep(0.22, 0.44, t) * (1 - smoothstep(0.80, 0.98, t));
    // A ring that grows from radius 14 to 60 while it fades, finished at t = 0.6; nothing is drawn
    // at either extreme.
    const double pulse = smoothstep(0.0, 0.6, t);
    if (pulse > 0 && pulse < 1) {
        p.setPen(QPen(alpha(kWhite, 0.35 * (1 - pulse)), 2));
        p.setBrush(Qt::NoBrush);
        const qreal r = 14 + 46 * pulse;
        p.drawEllipse(mark.center(), r, r);
    }
    // The dot stays fully visible throughout and swells once: the sine peaks at t = 0.25, where
    // the dot is 1.12 times its size, and is back at zero from t = 0.5 on.
    drawMark(
        p, in.markSvg, mark,
        [&](const QString &id) {
            if (id.startsWith(QLatin1String("inner")))
                return inner;
            if (id.startsWith(QLatin1String("outer")))
                return outer;
            return 1.0;
        },
        1.0 + 0.12 * std::sin(M_PI * smoothstep(0.0, 0.5, t)));

    QFont word = appFont(40, QFont::Bold);
    word.setLetterSpacing(QFont::PercentageSpacing, 106);
    drawTextAt(p, QPointF(s.width() / 2, s.height() - 22), text(in.params, "wordmark"), word, kWhite, Qt::AlignHCenter);
}

// The built-in advertisement of the player's banner strip: a band in the channel colours
// with the mark's waves at the left and one line of text.
void drawBanner(QPainter &p, QSizeF s, const PictureInput &in, QRandomGenerator &rng)
{
    const Channels &c = in.channels;
    QLinearGradient band(0, 0, s.width(), 0);
    band.setColorAt(0, c.color(text(in.params, "from")));
    band.setColorAt(1, c.color(text(in.params, "to")));
    p.fillRect(QRectF(QPointF(), s), band);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    // One light per third of the strip, its centre between 0.2 and 0.3, 0.5 and 0.6, or 0.8 and
    // 0.9 of the width, at a random height.
    for (int i = 0; i < 3; ++i)
        glow(p, QPointF(s.width() * (0.2 + 0.3 * i + 0.1 * rng.generateDouble()), s.height() * rng.generateDouble()), s.height() * 1.6,
             c.color(text(in.params, "glow")), 0.35);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QPointF waves(s.height() * 0.75, s.height() / 2);
    rings(p, waves, 6, 7, 5, 0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(waves, 3.5, 3.5);

    QFont font = appFont(15, QFont::Bold);
    const QString line = text(in.params, "text");
    // The text is centred in the strip from 1.5 heights to 0.4 of a height before the right end,
    // clear of the waves. For a banner of 320 by 50 that is 75 to 300, a room of 225.
    const qreal room = s.width() - s.height() * 1.9;
    // A line that is too long shrinks in proportion: 300 wide in a room of 225 gives 15 * 225 /
    // 300 = 11.25, cut to 11. Below 8 it shrinks no further, so a very long text can still pass
    // the room.
    const qreal natural = QFontMetricsF(font).horizontalAdvance(line);
    if (natural > room)
        font.setPixelSize(std::max(8, int(15 * room / natural)));
    // Taken after the size is settled, as the baseline depends on the final font.
    const QFontMetricsF metrics(font);
    const QPointF baseline(s.height() * 1.5 + room / 2, s.height() / 2 + (metrics.ascent() - metrics.descent()) / 2);
    drawTextAt(p, baseline + QPointF(0, 1), line, font, QColor(0, 0, 0, 40), Qt::AlignHCenter);
    drawTextAt(p, baseline, line, font, kWhite, Qt::AlignHCenter);
}

// A microphone's metal capsule of radius r centred on mic, with its grille lines; answers the
// capsule's rectangle and leaves the pen off.
QRectF drawMicrophoneCapsule(QPainter &p, QPointF mic, qreal r, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    QLinearGradient metal(mic.x() - r * 0.4, 0, mic.x() + r * 0.4, 0);
    metal.setColorAt(0, QColor(0x55, 0x58, 0x66));
    metal.setColorAt(0.45, QColor(0x9A, 0x9E, 0xAC));
    metal.setColorAt(1, QColor(0x44, 0x46, 0x52));
    p.setBrush(metal);
    // Reaches from 0.55 r above mic to 0.75 r below it, so the capsule sits slightly low on the
    // point; the arms drawn by the callers are placed to end inside this rectangle.
    const QRectF capsule(mic.x() - r * 0.36, mic.y() - r * 0.55, r * 0.72, r * 1.3);
    p.drawRoundedRect(capsule, r * 0.36, r * 0.36);
    p.setPen(QPen(alpha(ink, 0.45), std::max(1.2, r * 0.036)));
    // Four lines at 12, 24, 36 and 48 % of the height, so the grille covers the upper half and
    // leaves the lower part free for the band drawPerson adds at 62 %.
    for (int i = 1; i < 5; ++i) {
        const qreal y = capsule.top() + capsule.height() * 0.12 * i;
        p.drawLine(QPointF(capsule.left() + r * 0.1, y), QPointF(capsule.right() - r * 0.1, y));
    }
    p.setPen(Qt::NoPen);
    return capsule;
}

// A radio host at the microphone, in flat shapes: shoulders, head with hair and headphones,
// and a microphone on its arm, standing at the bottom of a transparent picture.
void drawPerson(QPainter &p, QSizeF s, const PictureInput &in)
{
    const Channels &c = in.channels;
    const QColor skin = c.color(text(in.params, "skin"));
    const QColor hair = c.color(text(in.params, "hair"));
    const QColor shirt = c.color(text(in.params, "shirt"));
    const QColor accent = c.color(text(in.params, "accent"));
    // "long", "bob" and "bun" add hair to the common cap; another value is no error and gives the
    // cap alone.
    const QString style = text(in.params, "style");
    const QColor ink(0x2A, 0x2A, 0x33);
    const qreal w = s.width();
    const qreal h = s.height();
    // Most of the figure is measured from this centre and from hr, so head, hair, face and
    // headphones move and scale together. The parts are painted from back to front, and their
    // order decides what covers what.
    const QPointF head(w / 2, h * 0.47);
    const qreal hr = w * 0.19; // the head's half width

    glow(p, QPointF(w / 2, h * 0.50), w * 0.55, accent, 0.45);
    p.setPen(Qt::NoPen);

    // Long hair falls behind the shoulders.
    if (style == QLatin1String("long")) {
        QPainterPath back;
        back.addRoundedRect(QRectF(head.x() - hr * 1.25, head.y() - hr * 1.1, hr * 2.5, hr * 3.3), hr, hr);
        p.setBrush(hair);
        p.drawPath(back);
    }

    // Shoulders and a collar.
    QPainterPath body;
    const qreal top = h * 0.70;
    // The outline starts and ends on the bottom edge, so the body looks cut off by the picture
    // rather than finished.
    body.moveTo(w * 0.08, h);
    body.cubicTo(QPointF(w * 0.08, top + 20), QPointF(w * 0.22, top), QPointF(w * 0.38, top));
    body.lineTo(w * 0.62, top);
    body.cubicTo(QPointF(w * 0.78, top), QPointF(w * 0.92, top + 20), QPointF(w * 0.92, h));
    body.closeSubpath();
    QLinearGradient cloth(0, top, 0, h);
    cloth.setColorAt(0, shirt);
    cloth.setColorAt(1, shirt.darker(125));
    p.setBrush(cloth);
    p.drawPath(body);
    p.setBrush(skin.darker(110));
    // The neck starts inside the head, whose lower edge at 1.15 hr is painted over it later, and
    // ends 4 pixels inside the shoulders, so neither joint shows a gap.
    p.drawRect(QRectF(head.x() - hr * 0.35, head.y() + hr * 0.8, hr * 0.7, top - head.y() - hr * 0.8 + 4));
    QPainterPath collar;
    collar.moveTo(w * 0.42, top);
    collar.lineTo(w / 2, top + h * 0.07);
    collar.lineTo(w * 0.58, top);
    collar.closeSubpath();
    p.setBrush(skin.darker(110));
    p.drawPath(collar);

    // The head and the face: closed, smiling eyes and a smile.
    p.setBrush(skin);
    p.drawEllipse(head, hr, hr * 1.15);
    p.setBrush(alpha(QColor(0xF0, 0x80, 0x80), 0.35));
    p.drawEllipse(head + QPointF(-hr * 0.52, hr * 0.35), hr * 0.17, hr * 0.11);
    p.drawEllipse(head + QPointF(hr * 0.52, hr * 0.35), hr * 0.17, hr * 0.11);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, std::max(2.0, w * 0.012), Qt::SolidLine, Qt::RoundCap));
    // The eyes are the upper part of a flat ellipse, from 20 to 160 degrees, which reads as closed
    // and smiling; the mouth uses the lower part, from 200 to 340 degrees.
    for (qreal side : {-1.0, 1.0})
        p.drawArc(QRectF(head.x() + side * hr * 0.42 - hr * 0.16, head.y() + hr * 0.02, hr * 0.32, hr * 0.22), 20 * 16, 140 * 16);
    p.drawArc(QRectF(head.x() - hr * 0.22, head.y() + hr * 0.38, hr * 0.44, hr * 0.3), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);

    // Hair over the top of the head.
    p.setBrush(hair);
    QPainterPath cap;
    // The outline goes from the left temple over the crown to the right one and returns along the
    // fringe in two curves, which meet in a parting to the left of the middle.
    cap.moveTo(head.x() - hr * 1.06, head.y() + hr * 0.05);
    cap.cubicTo(QPointF(head.x() - hr * 1.2, head.y() - hr * 1.45), QPointF(head.x() + hr * 1.2, head.y() - hr * 1.45),
                QPointF(head.x() + hr * 1.06, head.y() + hr * 0.05));
    cap.cubicTo(QPointF(head.x() + hr * 0.7, head.y() - hr * 0.55), QPointF(head.x() - hr * 0.1, head.y() - hr * 0.35),
                QPointF(head.x() - hr * 0.35, head.y() - hr * 0.7));
    cap.cubicTo(QPointF(head.x() - hr * 0.6, head.y() - hr * 0.3), QPointF(head.x() - hr * 0.95, head.y() - hr * 0.2),
                QPointF(head.x() - hr * 1.06, head.y() + hr * 0.05));
    p.drawPath(cap);
    if (style == QLatin1String("bun"))
        p.drawEllipse(head + QPointF(hr * 0.15, -hr * 1.35), hr * 0.45, hr * 0.4);
    if (style == QLatin1String("long") || style == QLatin1String("bob")) {
        // The side strands start 0.3 hr above the head's centre; a bob ends 0.7 hr below it, and
        // long hair 1.6 hr below, in front of the shoulders.
        const qreal length = style == QLatin1String("bob") ? hr * 1.0 : hr * 1.9;
        for (qreal side : {-1.0, 1.0})
            p.drawRoundedRect(QRectF(head.x() + side * hr * 1.02 - hr * 0.2, head.y() - hr * 0.3, hr * 0.4, length), hr * 0.2, hr * 0.2);
    }

    // Headphones: the band over the hair and a cup on each ear.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, w * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(head.x() - hr * 1.18, head.y() - hr * 1.42, hr * 2.36, hr * 2.5), 10 * 16, 160 * 16);
    p.setPen(Qt::NoPen);
    for (qreal side : {-1.0, 1.0}) {
        // Drawn after the band so that the cups cover its ends; the accent is inset and leaves a
        // dark rim.
        const QRectF cup(head.x() + side * hr * 1.1 - hr * 0.26, head.y() - hr * 0.35, hr * 0.52, hr * 0.8);
        p.setBrush(ink);
        p.drawRoundedRect(cup, hr * 0.2, hr * 0.2);
        p.setBrush(accent);
        p.drawRoundedRect(cup.adjusted(hr * 0.09, hr * 0.1, -hr * 0.09, -hr * 0.1), hr * 0.14, hr * 0.14);
    }

    // The microphone on its arm, in front at the lower left.
    const QPointF mic(w * 0.30, h * 0.74);
    p.setPen(QPen(ink, w * 0.022, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The arm begins 0.7 hr below mic, just inside the capsule's lower end, and is drawn first so
    // that the capsule hides the joint.
    p.drawPolyline(QPolygonF{mic + QPointF(0, hr * 0.7), QPointF(w * 0.16, h * 0.86), QPointF(w * 0.05, h)});
    const QRectF capsule = drawMicrophoneCapsule(p, mic, hr, ink);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(capsule.left() - 2, capsule.top() + capsule.height() * 0.62, capsule.width() + 4, hr * 0.14), 2, 2);
}

// A programme's title as a word mark: the name in heavy white over a short bar in the
// channel's colour, on a transparent picture; a long name is narrowed to fit.
void drawTitle(QPainter &p, QSizeF s, const PictureInput &in)
{
    const QString name = text(in.params, "text");
    const QColor accent = in.channels.color(text(in.params, "accent"));
    QFont font = appFont(38, QFont::Bold);
    // Leaves 8 free at each side. A name that is wider shrinks in proportion, but not below 10
    // pixels.
    const qreal room = s.width() - 16;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(name);
    if (natural > room)
        font.setPixelSize(std::max(10, int(38 * room / natural)));
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(name);
    const qreal baseline = s.height() * 0.62;

    p.setPen(Qt::NoPen);
    p.setBrush(alpha(accent, 0.9));
    // The bar follows the name's width after narrowing, at 45 % of it, but is at least 60 wide so
    // that a short name still gets a visible one.
    const qreal barWidth = std::max(width * 0.45, 60.0);
    p.drawRoundedRect(QRectF(s.width() / 2 - barWidth / 2, baseline + 12, barWidth, 6), 3, 3);
    for (int i = 0; i < 12; ++i) {
        // The same ring of faint copies as under a channel's name, but tighter and with a little
        // more opacity each, reaching about 49 % where all twelve overlap.
        const QPointF offset(2.5 * std::cos(M_PI * i / 6), 2 + 2.5 * std::sin(M_PI * i / 6));
        drawTextAt(p, QPointF(s.width() / 2, baseline) + offset, name, font, QColor(0, 0, 0, 14), Qt::AlignHCenter);
    }
    drawTextAt(p, QPointF(s.width() / 2, baseline), name, font, kWhite, Qt::AlignHCenter);
}

// A motif drawn in light flat shapes into box (a square): "disc" a record, "photo" a sun
// over hills, "gift" a wrapped present, "bulb" a light bulb, "note" two beamed notes.
void drawMotif(QPainter &p, const QRectF &box, const QString &motif, const QColor &shade)
{
    // Every measure below is a fraction of this width, and the height of box is used only to find
    // the centre; box therefore has to be square.
    const qreal u = box.width();
    const QPointF c = box.center();
    const QColor light = alpha(kWhite, 0.92);
    // Paired with the restore at the end, so the caller gets back the pen and brush it had.
    p.save();
    p.setPen(Qt::NoPen);
    // A soft shadow under every motif lifts it from the gradient.
    glow(p, c + QPointF(0, u * 0.06), u * 0.62, QColor(0, 0, 0), 0.22);
    p.setPen(Qt::NoPen);
    if (motif == QLatin1String("disc")) {
        p.setBrush(QColor(0x1E, 0x1C, 0x24));
        p.drawEllipse(c, u * 0.46, u * 0.46);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(alpha(kWhite, 0.10 + 0.03 * (i % 2)), std::max(0.8, u * 0.006)));
            // The six grooves have radii from 0.22 to 0.42 of the box, between the label at 0.16
            // and the disc's edge at 0.46.
            const qreal r = u * (0.22 + 0.04 * i);
            p.drawEllipse(c, r, r);
        }
        p.setPen(QPen(alpha(kWhite, 0.35), u * 0.02, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(c.x() - u * 0.38, c.y() - u * 0.38, u * 0.76, u * 0.76), 35 * 16, 40 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(shade.lighter(135));
        p.drawEllipse(c, u * 0.16, u * 0.16);
        p.setBrush(QColor(0x1E, 0x1C, 0x24));
        p.drawEllipse(c, u * 0.025, u * 0.025);
    } else if (motif == QLatin1String("photo")) {
        // The larger inset at top and bottom turns the square into a landscape frame, 0.92 by 0.72
        // of the box.
        const QRectF frame = box.adjusted(u * 0.04, u * 0.14, -u * 0.04, -u * 0.14);
        p.setBrush(light);
        p.drawRoundedRect(frame, u * 0.05, u * 0.05);
        const QRectF view = frame.adjusted(u * 0.05, u * 0.05, -u * 0.05, -u * 0.05);
        QLinearGradient sky(view.topLeft(), view.bottomLeft());
        sky.setColorAt(0, shade.lighter(160));
        sky.setColorAt(1, shade.lighter(115));
        p.setBrush(sky);
        p.drawRect(view);
        p.setBrush(QColor(0xFF, 0xD8, 0x6B));
        p.drawEllipse(QPointF(view.right() - view.width() * 0.25, view.top() + view.height() * 0.3), u * 0.07, u * 0.07);
        QPainterPath hills;
        // The ridge is closed along the bottom corners of the view, so the hills fill it down to
        // the frame.
        hills.moveTo(view.bottomLeft());
        hills.lineTo(view.left(), view.bottom() - view.height() * 0.3);
        hills.lineTo(view.left() + view.width() * 0.35, view.top() + view.height() * 0.35);
        hills.lineTo(view.left() + view.width() * 0.6, view.bottom() - view.height() * 0.25);
        hills.lineTo(view.left() + view.width() * 0.78, view.bottom() - view.height() * 0.45);
        hills.lineTo(view.right(), view.bottom() - view.height() * 0.2);
        hills.lineTo(view.bottomRight());
        hills.closeSubpath();
        p.setBrush(shade.darker(130));
        p.drawPath(hills);
    } else if (motif == QLatin1String("gift")) {
        const QRectF body(c.x() - u * 0.34, c.y() - u * 0.12, u * 0.68, u * 0.46);
        const QRectF lid(c.x() - u * 0.4, c.y() - u * 0.26, u * 0.8, u * 0.16);
        p.setBrush(light);
        p.drawRoundedRect(body, u * 0.03, u * 0.03);
        p.drawRoundedRect(lid, u * 0.03, u * 0.03);
        p.setBrush(shade.lighter(120));
        // The ribbon runs in one piece from the lid's top to the body's bottom, so it has to come
        // after both.
        p.drawRect(QRectF(c.x() - u * 0.06, lid.top(), u * 0.12, body.bottom() - lid.top()));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(light, u * 0.05, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QRectF(c.x() - u * 0.26, lid.top() - u * 0.16, u * 0.24, u * 0.16));
        p.drawEllipse(QRectF(c.x() + u * 0.02, lid.top() - u * 0.16, u * 0.24, u * 0.16));
    } else if (motif == QLatin1String("bulb")) {
        p.setBrush(QColor(0xFF, 0xE0, 0x7A));
        p.drawEllipse(QPointF(c.x(), c.y() - u * 0.1), u * 0.27, u * 0.27);
        p.drawRoundedRect(QRectF(c.x() - u * 0.13, c.y() + u * 0.06, u * 0.26, u * 0.16), u * 0.04, u * 0.04);
        p.setBrush(light);
        p.drawRoundedRect(QRectF(c.x() - u * 0.12, c.y() + u * 0.24, u * 0.24, u * 0.07), u * 0.03, u * 0.03);
        p.drawRoundedRect(QRectF(c.x() - u * 0.09, c.y() + u * 0.33, u * 0.18, u * 0.06), u * 0.03, u * 0.03);
        p.setPen(QPen(alpha(kWhite, 0.85), u * 0.035, Qt::SolidLine, Qt::RoundCap));
        for (int i = -2; i <= 2; ++i) {
            // The y axis points down, so -90 degrees is straight up. The five rays stand 36
            // degrees apart around the centre of the glass, starting at 0.36 of the box, outside
            // the glass's radius of 0.27.
            const qreal angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF from(c.x() + std::cos(angle) * u * 0.36, c.y() - u * 0.1 + std::sin(angle) * u * 0.36);
            const QPointF to(c.x() + std::cos(angle) * u * 0.46, c.y() - u * 0.1 + std::sin(angle) * u * 0.46);
            p.drawLine(from, to);
        }
    } else { // "note"
        // Also reached by any name not matched above: an unknown motif gives the notes and not a
        // Failure.
        p.setBrush(light);
        p.drawEllipse(QPointF(c.x() - u * 0.2, c.y() + u * 0.22), u * 0.12, u * 0.09);
        p.drawEllipse(QPointF(c.x() + u * 0.2, c.y() + u * 0.14), u * 0.12, u * 0.09);
        // Each stem ends level with the centre of its note head and overlaps the head's right
        // side; the beam's upper edge slants from the top of one stem to the top of the other.
        p.drawRect(QRectF(c.x() - u * 0.1, c.y() - u * 0.3, u * 0.05, u * 0.52));
        p.drawRect(QRectF(c.x() + u * 0.3, c.y() - u * 0.38, u * 0.05, u * 0.52));
        QPainterPath beam;
        beam.moveTo(c.x() - u * 0.1, c.y() - u * 0.3);
        beam.lineTo(c.x() + u * 0.35, c.y() - u * 0.38);
        beam.lineTo(c.x() + u * 0.35, c.y() - u * 0.26);
        beam.lineTo(c.x() - u * 0.1, c.y() - u * 0.18);
        beam.closeSubpath();
        p.drawPath(beam);
    }
    p.restore();
}

// A cover whose "motif" stands in for initials: the motif with an optional Korean caption at
// a size meant to be read where the picture is shown. A wide picture (a banner, an event's
// strip) sets the motif at the left and the caption beside it; any other has the motif above
// the caption.
void drawMotifCover(QPainter &p, QSizeF s, const QString &motif, const QString &caption, const QColor &shade)
{
    // Sizes go by the shorter side, so the motif fits whichever way the picture is stretched.
    const qreal shorter = std::min(s.width(), s.height());
    if (caption.isEmpty()) {
        const qreal side = shorter * 0.66;
        drawMotif(p, QRectF(s.width() / 2 - side / 2, s.height() / 2 - side / 2, side, side), motif, shade);
        return;
    }
    // At 1.8 times as wide as high or more, the caption goes beside the motif. For 400 by 200 the
    // motif takes 44 to 164, the caption starts at 200 and has a room of 160 before the right
    // margin of 40.
    if (s.width() >= s.height() * 1.8) {
        const qreal side = s.height() * 0.6;
        const QRectF box(s.height() * 0.22, s.height() / 2 - side / 2, side, side);
        drawMotif(p, box, motif, shade);
        const qreal left = box.right() + s.height() * 0.18;
        const qreal room = s.width() - left - s.height() * 0.2;
        QFont font = appFont(std::max(10, int(s.height() * 0.3)), QFont::Black);
        const qreal natural = QFontMetricsF(font).horizontalAdvance(caption);
        if (natural > room)
            font.setPixelSize(std::max(10, int(font.pixelSize() * room / natural)));
        const QFontMetricsF metrics(font);
        const QPointF baseline(left, s.height() / 2 + (metrics.ascent() - metrics.descent()) / 2);
        drawTextAt(p, baseline + QPointF(0, shorter * 0.02 + 1), caption, font, QColor(0, 0, 0, 60), Qt::AlignLeft);
        drawTextAt(p, baseline, caption, font, kWhite, Qt::AlignLeft);
        return;
    }
    const qreal side = shorter * 0.5;
    QFont font = appFont(std::max(10, int(shorter * 0.12)), QFont::Black);
    const qreal room = s.width() * 0.86;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(caption);
    if (natural > room)
        font.setPixelSize(std::max(10, int(font.pixelSize() * room / natural)));
    const QFontMetricsF metrics(font);
    const qreal gap = shorter * 0.08;
    // Centres motif, gap and caption together as one block, so the caption's size must be final
    // before this point.
    const qreal top = (s.height() - side - gap - metrics.ascent()) / 2;
    drawMotif(p, QRectF(s.width() / 2 - side / 2, top, side, side), motif, shade);
    const QPointF baseline(s.width() / 2, top + side + gap + metrics.ascent() - metrics.descent());
    drawTextAt(p, baseline + QPointF(0, shorter * 0.01 + 1), caption, font, QColor(0, 0, 0, 60), Qt::AlignHCenter);
    drawTextAt(p, baseline, caption, font, kWhite, Qt::AlignHCenter);
}

// A cover for the stand-in's served pictures (podcast, photo, event and advertising
// pictures): a diagonal gradient between two colours with soft lights and the mark's
// waves, the initials large in the middle and an optional caption under them. It fills any
// shape, square, wide or tall, so that the views' scaling and cropping have something real
// to work on.
void drawCover(QPainter &p, QSizeF s, const PictureInput &in, QRandomGenerator &rng)
{
    const Channels &c = in.channels;
    const QColor from = c.color(text(in.params, "from"));
    const QColor to = c.color(text(in.params, "to"));
    QLinearGradient wash(0, 0, s.width(), s.height());
    wash.setColorAt(0, from);
    wash.setColorAt(1, to);
    p.fillRect(QRectF(QPointF(), s), wash);
    const qreal shorter = std::min(s.width(), s.height());
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    // spread returns the whole list before the loop starts, so the three places are drawn from the
    // generator first and the radii after them.
    for (const QPointF &at : spread(rng, QRectF(QPointF(), s), 3, shorter * 0.5))
        glow(p, at, shorter * (0.5 + 0.4 * rng.generateDouble()), from.lighter(150), 0.35);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    rings(p, QPointF(s.width() * 0.88, s.height() * 0.14), shorter * 0.05, shorter * 0.06, 5, 0.45);

    // Both are optional and come out empty when absent. A cover with a motif returns early and
    // never reads "text", which is required only for a cover with initials.
    const QString caption = in.params.value(QLatin1String("caption")).toString();
    const QString motif = in.params.value(QLatin1String("motif")).toString();
    if (!motif.isEmpty()) {
        // "focus": the aspect of the middle band a view crops a square picture to (an event's
        // thumbnail on its wide card); the motif and caption stay inside it.
        const double focus = in.params.value(QLatin1String("focus")).toDouble(0);
        // A 300 by 300 picture with a focus of 2 gets a band of 300 by 150, moved down by 75. The
        // minimum keeps the band inside a picture that is already wider than the focus; without a
        // focus the band is the whole picture.
        const QSizeF band = focus > 0 ? QSizeF(s.width(), std::min(s.height(), s.width() / focus)) : s;
        p.save();
        p.translate(0, (s.height() - band.height()) / 2);
        drawMotifCover(p, band, motif, caption, from);
        p.restore();
        return;
    }
    const QString initials = text(in.params, "text");
    const qreal room = s.width() * 0.84;
    // The initials start smaller when a caption has to share the height, 0.34 of the shorter side
    // instead of 0.42, and both texts then shrink separately if they are too wide.
    QFont big = appFont(std::max(10, int(shorter * (caption.isEmpty() ? 0.42 : 0.34))), QFont::Black);
    const qreal natural = QFontMetricsF(big).horizontalAdvance(initials);
    if (natural > room)
        big.setPixelSize(std::max(10, int(big.pixelSize() * room / natural)));
    QFont small = appFont(std::max(9, int(shorter * 0.085)), QFont::Bold);
    const qreal smallNatural = QFontMetricsF(small).horizontalAdvance(caption);
    if (smallNatural > room)
        small.setPixelSize(std::max(8, int(small.pixelSize() * room / smallNatural)));
    const QFontMetricsF bigMetrics(big);
    const QFontMetricsF smallMetrics(small);
    const qreal bigHeight = bigMetrics.ascent() - bigMetrics.descent();
    // The distance from the initials' baseline to the caption's, so it contains the caption's
    // ascent. Without a caption it is 0 and the initials alone are centred.
    const qreal gap = caption.isEmpty() ? 0 : shorter * 0.06 + smallMetrics.ascent();
    const qreal top = (s.height() - bigHeight - gap) / 2;
    const QPointF baseline(s.width() / 2, top + bigMetrics.ascent() - bigMetrics.descent());
    drawTextAt(p, baseline + QPointF(0, shorter * 0.01 + 1), initials, big, QColor(0, 0, 0, 50), Qt::AlignHCenter);
    drawTextAt(p, baseline, initials, big, kWhite, Qt::AlignHCenter);
    if (!caption.isEmpty())
        drawTextAt(p, baseline + QPointF(0, gap), caption, small, alpha(kWhite, 0.92), Qt::AlignHCenter);
}

// The studio's wall: a wash between two colours, soft lights, and acoustic panels over its
// upper part.
void drawStudioWall(QPainter &p, QSizeF s, const QColor &from, const QColor &to, QRandomGenerator &rng)
{
    const qreal u = std::min(s.width(), s.height());
    QLinearGradient wall(0, 0, s.width() * 0.25, s.height());
    wall.setColorAt(0, from);
    wall.setColorAt(1, to);
    p.fillRect(QRectF(QPointF(), s), wall);
    const qreal side = u * 0.15;
    const qreal gap = u * 0.018;
    p.setPen(Qt::NoPen);
    // A row is drawn only if it ends above 64 % of the height. Columns start partly outside the
    // left edge and run on past the right one, so the panels look like a wall that continues.
    for (qreal y = gap; y + side < s.height() * 0.64; y += side + gap) {
        for (qreal x = gap - side * 0.4; x < s.width(); x += side + gap) {
            QLinearGradient panel(0, y, 0, y + side);
            panel.setColorAt(0, alpha(kWhite, 0.07));
            panel.setColorAt(1, QColor(0, 0, 0, 34));
            p.setBrush(panel);
            p.drawRoundedRect(QRectF(x, y, side, side), side * 0.08, side * 0.08);
        }
    }
    // The lights come after the panels and so fall across them as well as across the wall.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    for (const QPointF &at : spread(rng, QRectF(0, 0, s.width(), s.height() * 0.6), 2, u * 0.4))
        glow(p, at, u * (0.45 + 0.3 * rng.generateDouble()), from.lighter(140), 0.3);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The red "ON AIR" lamp on the wall, lit.
void drawOnAirLamp(QPainter &p, QPointF centre, qreal width)
{
    const QRectF lamp(centre.x() - width / 2, centre.y() - width * 0.16, width, width * 0.32);
    const QColor red(0xE5, 0x39, 0x35);
    glow(p, centre, width * 0.95, red, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x22, 0x28));
    p.drawRoundedRect(lamp, width * 0.06, width * 0.06);
    QLinearGradient lit(lamp.topLeft(), lamp.bottomLeft());
    lit.setColorAt(0, red.lighter(125));
    lit.setColorAt(1, red.darker(115));
    p.setBrush(lit);
    p.drawRoundedRect(lamp.adjusted(width * 0.04, width * 0.04, -width * 0.04, -width * 0.04), width * 0.035, width * 0.035);
    // Sized from the lamp's width but at least 6 pixels, so the lettering keeps its proportion to
    // the lamp wherever it hangs.
    QFont font = appFont(std::max(6, int(width * 0.13)), QFont::Black);
    font.setLetterSpacing(QFont::PercentageSpacing, 112);
    const QFontMetricsF metrics(font);
    drawTextAt(p, QPointF(centre.x(), centre.y() + (metrics.ascent() - metrics.descent()) / 2), QStringLiteral("ON AIR"), font, kWhite,
               Qt::AlignHCenter);
}

// The desk across the bottom from top down, with the mixing console on it: channel strips
// with their knobs, lit level lights and faders, narrowing to the back.
void drawConsole(QPainter &p, QSizeF s, qreal top, const QColor &accent, QRandomGenerator &rng)
{
    const qreal w = s.width();
    const qreal h = s.height();
    QLinearGradient desk(0, top, 0, h);
    desk.setColorAt(0, QColor(0x4A, 0x3A, 0x2E));
    desk.setColorAt(1, QColor(0x2A, 0x20, 0x1A));
    p.setPen(Qt::NoPen);
    p.setBrush(desk);
    p.drawRect(QRectF(0, top, w, h - top));
    p.setBrush(alpha(kWhite, 0.12));
    p.drawRect(QRectF(0, top, w, std::max(1.0, (h - top) * 0.02)));

    const qreal back = top + (h - top) * 0.12;
    const qreal front = h - (h - top) * 0.08;
    // Wider at the front than at the back, which gives the view in perspective. The fractions
    // 0.14, 0.86, 0.01 and 0.99 return in across below and have to be changed together with it.
    QPolygonF body{QPointF(w * 0.14, back), QPointF(w * 0.86, back), QPointF(w * 0.99, front), QPointF(w * 0.01, front)};
    QLinearGradient metal(0, back, 0, front);
    metal.setColorAt(0, QColor(0x3A, 0x3D, 0x48));
    metal.setColorAt(1, QColor(0x22, 0x24, 0x2C));
    p.setBrush(metal);
    p.drawPolygon(body);
    // Gives the point at share t of the console's width at height y. The edges are interpolated
    // between back and front, so controls placed with the same t line up along the slant: t = 0.5
    // is always the middle, while t = 0 moves from 0.14 w to 0.01 w.
    const auto across = [&](qreal t, qreal y) {
        const qreal k = (y - back) / (front - back);
        const qreal left = w * (0.14 - 0.13 * k);
        const qreal right = w * (0.86 + 0.13 * k);
        return QPointF(left + (right - left) * t, y);
    };
    const int strips = 10;
    const qreal depth = front - back;
    for (int i = 0; i < strips; ++i) {
        // The centre of the strip: 0.05, 0.15 and so on up to 0.95.
        const qreal t = (i + 0.5) / strips;
        const qreal scale = w / strips;
        // Two knobs at the back, a level light, a fader's slot and cap at the front.
        for (qreal row : {0.14, 0.28}) {
            const QPointF knob = across(t, back + depth * row);
            const qreal r = scale * (0.13 + 0.05 * row);
            p.setBrush(QColor(0x12, 0x12, 0x16));
            p.drawEllipse(knob, r, r * 0.8);
            p.setBrush(QColor(0x9A, 0x9E, 0xAC));
            p.drawEllipse(knob - QPointF(0, r * 0.15), r * 0.7, r * 0.55);
        }
        const QPointF light = across(t, back + depth * 0.42);
        // About seven lights in ten are lit. The draw happens for every strip, lit or not, and so
        // does the fader's below, so a strip always takes two numbers from the generator.
        const bool on = rng.generateDouble() < 0.7;
        if (on)
            glow(p, light, scale * 0.35, accent, 0.55);
        p.setBrush(on ? accent.lighter(130) : QColor(0x44, 0x44, 0x4C));
        p.drawEllipse(light, scale * 0.07, scale * 0.05);
        const QPointF slotTop = across(t, back + depth * 0.52);
        const QPointF slotBottom = across(t, back + depth * 0.92);
        p.setPen(QPen(QColor(0x0C, 0x0C, 0x10), std::max(1.0, scale * 0.05), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(slotTop, slotBottom);
        p.setPen(Qt::NoPen);
        // The cap lies between 20 % and 85 % of the way along the slot, on the slanted line
        // itself, so it stays on its slot in the outer strips too.
        const QPointF cap = slotTop + (slotBottom - slotTop) * (0.2 + 0.65 * rng.generateDouble());
        p.setBrush(QColor(0xDD, 0xDD, 0xE2));
        p.drawRoundedRect(QRectF(cap.x() - scale * 0.2, cap.y() - scale * 0.07, scale * 0.4, scale * 0.14), scale * 0.04, scale * 0.04);
        p.setBrush(QColor(0x55, 0x55, 0x5E));
        p.drawRect(QRectF(cap.x() - scale * 0.18, cap.y() - scale * 0.008, scale * 0.36, std::max(1.0, scale * 0.016)));
    }
}

// A studio microphone hanging from its arm at the upper right, its capsule at mic.
void drawStudioMicrophone(QPainter &p, QSizeF s, QPointF mic, qreal size)
{
    const QColor ink(0x1E, 0x1E, 0x24);
    p.setPen(QPen(ink, size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The arm ends beyond the right edge by the microphone's size, so its end is not seen, and it
    // begins inside the capsule, which is drawn over it.
    p.drawPolyline(QPolygonF{mic - QPointF(0, size * 0.5), mic + QPointF(size * 0.9, -size * 1.6), QPointF(s.width() + size, mic.y() - size * 2.1)});
    drawMicrophoneCapsule(p, mic, size * 1.1, ink);
    // The pop filter in front of it.
    p.setPen(QPen(alpha(ink, 0.8), std::max(1.0, size * 0.06)));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(mic.x() - size * 1.1, mic.y() + size * 0.2), size * 0.55, size * 0.75);
    p.setPen(Qt::NoPen);
}

// Headphones resting on the desk.
void drawHeadphones(QPainter &p, QPointF centre, qreal size, const QColor &accent)
{
    const QColor ink(0x1A, 0x1A, 0x20);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, size * 0.14, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(centre.x() - size, centre.y() - size * 0.9, size * 2, size * 1.5), 15 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    // The cups are painted over the ends of the band's arc, which stops 15 degrees short of the
    // horizontal on each side.
    for (qreal side : {-1.0, 1.0}) {
        const QRectF cup(centre.x() + side * size * 0.95 - size * 0.3, centre.y() - size * 0.25, size * 0.6, size * 0.5);
        p.setBrush(ink);
        p.drawEllipse(cup);
        p.setBrush(accent);
        p.drawEllipse(cup.adjusted(size * 0.1, size * 0.1, -size * 0.1, -size * 0.1));
    }
}

// A wall of record sleeves on shelves, and a turntable on the desk before it.
void drawRecordShelf(QPainter &p, QSizeF s, const QColor &accent, QRandomGenerator &rng)
{
    const qreal u = std::min(s.width(), s.height());
    const qreal shelfHeight = u * 0.2;
    p.setPen(Qt::NoPen);
    // base is the line the sleeves stand on and the top of the plank. Rows follow at 0.24 of the
    // shorter side as long as that line is above 66 % of the height.
    for (qreal base = u * 0.26; base < s.height() * 0.66; base += shelfHeight + u * 0.04) {
        qreal x = -u * 0.02;
        // The row starts a little outside the left edge and goes on until it has passed the right
        // one, so no gap shows at either side.
        while (x < s.width()) {
            const qreal width = u * (0.025 + 0.03 * rng.generateDouble());
            const qreal height = shelfHeight * (0.78 + 0.2 * rng.generateDouble());
            QColor sleeve = QColor::fromHsvF(rng.generateDouble(), 0.35 + 0.4 * rng.generateDouble(), 0.45 + 0.45 * rng.generateDouble());
            // One sleeve in five takes the accent on average. Its random colour has been drawn by
            // then, so the choice does not change how many numbers a sleeve uses.
            if (rng.generateDouble() < 0.2)
                sleeve = accent;
            QLinearGradient spine(x, 0, x + width, 0);
            spine.setColorAt(0, sleeve.lighter(115));
            spine.setColorAt(1, sleeve.darker(125));
            p.setBrush(spine);
            p.drawRect(QRectF(x, base - height, width, height));
            x += width + u * 0.004;
        }
        QLinearGradient plank(0, base, 0, base + u * 0.03);
        plank.setColorAt(0, QColor(0x8A, 0x6A, 0x4E));
        plank.setColorAt(1, QColor(0x5A, 0x42, 0x30));
        p.setBrush(plank);
        p.drawRect(QRectF(0, base, s.width(), u * 0.03));
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRect(QRectF(0, base + u * 0.03, s.width(), u * 0.012));
    }
}

// Paints the desk over everything below top, including the lower end of the shelves, so it has to
// run after drawRecordShelf.
void drawTurntable(QPainter &p, QSizeF s, qreal top, const QColor &accent)
{
    const qreal u = std::min(s.width(), s.height());
    QLinearGradient desk(0, top, 0, s.height());
    desk.setColorAt(0, QColor(0x4A, 0x3A, 0x2E));
    desk.setColorAt(1, QColor(0x2A, 0x20, 0x1A));
    p.setPen(Qt::NoPen);
    p.setBrush(desk);
    p.drawRect(QRectF(0, top, s.width(), s.height() - top));
    const QRectF plinth(s.width() / 2 - u * 0.42, top + (s.height() - top) * 0.12, u * 0.84, (s.height() - top) * 0.8);
    p.setBrush(QColor(0x26, 0x26, 0x2E));
    p.drawRoundedRect(plinth, u * 0.02, u * 0.02);
    const QPointF centre(plinth.left() + plinth.width() * 0.4, plinth.center().y());
    // Limited by both sides of the plinth, so the record stays on it in wide and in tall pictures.
    // The record, its grooves and its label are flattened by the same 0.55, which makes them look
    // seen at a slant.
    const qreal r = std::min(plinth.height() * 0.42, plinth.width() * 0.3);
    p.setBrush(QColor(0x0E, 0x0E, 0x12));
    p.drawEllipse(centre, r, r * 0.55);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(alpha(kWhite, 0.08 + 0.03 * (i % 2)), std::max(0.8, u * 0.003)));
        p.drawEllipse(centre, r * (0.5 + 0.1 * i), r * 0.55 * (0.5 + 0.1 * i));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(centre, r * 0.3, r * 0.165);
    p.setPen(QPen(QColor(0xB8, 0xBC, 0xC8), std::max(1.0, u * 0.01), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The arm goes from the plinth's far right corner over a bend to a point on the record, and is
    // drawn last so that it lies on top.
    p.drawPolyline(QPolygonF{QPointF(plinth.right() - plinth.width() * 0.12, plinth.top() + plinth.height() * 0.2),
                             QPointF(plinth.right() - plinth.width() * 0.16, plinth.top() + plinth.height() * 0.65),
                             centre + QPointF(r * 0.55, r * 0.1)});
    p.setPen(Qt::NoPen);
}

// A photo from the studio for the stand-in's boards, full bleed: "host" the radio host at the
// microphone under the lit "ON AIR" lamp, "desk" the mixing console with the microphone and
// headphones, "shelf" the record shelves with a turntable. The wall takes "from" and "to",
// the lights "accent"; a host's look takes the person's parameters ("style", "skin",
// "hair", "shirt").
void drawStudio(QPainter &p, QSizeF s, const PictureInput &in, QRandomGenerator &rng)
{
    const Channels &c = in.channels;
    const QColor from = c.color(text(in.params, "from"));
    const QColor to = c.color(text(in.params, "to"));
    const QColor accent = c.color(text(in.params, "accent"));
    const QString scene = text(in.params, "scene");
    const qreal u = std::min(s.width(), s.height());
    // The wall fills the picture and therefore comes first; it also takes its random numbers
    // before the scene does.
    drawStudioWall(p, s, from, to, rng);
    if (scene == QLatin1String("host")) {
        drawOnAirLamp(p, QPointF(s.width() * 0.78, u * 0.12), u * 0.3);
        const qreal height = s.height() * 0.82;
        // Three quarters as wide as high, but within 95 % of the picture: at 800 by 600 the host
        // is 369 by 492.
        const QSizeF person(std::min(s.width() * 0.95, height * 0.75), height);
        p.save();
        // The figure ends slightly above the bottom edge. The console, which starts at 86 % of the
        // height, is drawn afterwards and hides where it stops.
        p.translate(s.width() / 2 - person.width() / 2, s.height() - person.height() * 1.02);
        drawPerson(p, person, in);
        p.restore();
        drawConsole(p, s, s.height() * 0.86, accent, rng);
    } else if (scene == QLatin1String("desk")) {
        drawOnAirLamp(p, QPointF(s.width() * 0.24, u * 0.13), u * 0.3);
        drawConsole(p, s, s.height() * 0.58, accent, rng);
        drawHeadphones(p, QPointF(s.width() * 0.2, s.height() * 0.6), u * 0.11, accent);
        drawStudioMicrophone(p, s, QPointF(s.width() * 0.66, s.height() * 0.42), u * 0.09);
    } else if (scene == QLatin1String("shelf")) {
        drawRecordShelf(p, s, accent, rng);
        drawTurntable(p, s, s.height() * 0.7, accent);
    } else {
        throw Failure(QStringLiteral("unknown studio scene \"%1\"").arg(scene));
    }
    // A little vignette, as a camera takes it.
    QRadialGradient vignette(QPointF(s.width() / 2, s.height() / 2), std::hypot(s.width(), s.height()) * 0.6);
    // The darkening starts at 0.6 of the gradient's radius. At 800 by 600 the radius is 600, so it
    // begins 360 from the centre, and a corner, 500 away, gets a bit over half of the full 70.
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(QRectF(QPointF(), s), vignette);
}

// Lists the kinds that paint their whole area. It decides both the image format and whether grain
// is added, so a new kind belongs here only if it covers everything: an opaque image starts black,
// and whatever stays unpainted would show as black.
bool isOpaque(const QString &kind)
{
    return kind == QLatin1String("background") || kind == QLatin1String("channel") || kind == QLatin1String("splash")
           || kind == QLatin1String("banner") || kind == QLatin1String("cover") || kind == QLatin1String("studio");
}

// The image has scale times the logical size and the painter is scaled to match, so draw gets the
// same coordinates each time: a 300 by 200 picture at scale 2 is 600 by 400 pixels, yet draw still
// sees 300 by 200.
QImage paint(QSize logical, int scale, bool opaque, const std::function<void(QPainter &, QSizeF)> &draw)
{
    QImage image(logical * scale, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::black : Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    draw(p, QSizeF(logical));
    // Ends painting before the image is handed on, as grain goes on to write its pixels directly.
    p.end();
    return image;
}

} // namespace

QSize logicalSize(const PictureInput &input)
{
    const QJsonArray size = input.params.value(QLatin1String("size")).toArray();
    // Reading past the end of a QJsonArray gives an undefined value, which becomes 0, so a short
    // or absent array is caught by the check that follows, as are zero and negative sides.
    const QSize out(size.at(0).toInt(), size.at(1).toInt());
    if (size.size() != 2 || out.isEmpty())
        throw Failure(QStringLiteral("%1: missing \"size\": [width, height]").arg(input.name));
    return out;
}

QImage drawPicture(const PictureInput &input, int scale)
{
    const QString kind = text(input.params, "kind");
    // A missing seed counts as 1, so a picture without one comes out the same at every run.
    const quint32 seed = quint32(input.params.value(QLatin1String("seed")).toInt(1));
    // The same seed at both scales: the 2x picture is the 1x picture, sharper.
    QRandomGenerator rng(seed);
    // The generator is captured by reference and paint calls the function once, so the draw
    // functions share a single sequence. "splash" is opaque but has no branch here and ends in the
    // Failure, because drawFrames handles it.
    QImage image = paint(logicalSize(input), scale, isOpaque(kind), [&](QPainter &p, QSizeF s) {
        if (kind == QLatin1String("background"))
            drawBackground(p, s, input, rng);
        else if (kind == QLatin1String("channel"))
            drawChannel(p, s, input, rng);
        else if (kind == QLatin1String("object"))
            drawObject(p, s, input, rng);
        else if (kind == QLatin1String("guide"))
            drawGuide(p, s, input);
        else if (kind == QLatin1String("button"))
            drawButton(p, s, input);
        else if (kind == QLatin1String("banner"))
            drawBanner(p, s, input, rng);
        else if (kind == QLatin1String("person"))
            drawPerson(p, s, input);
        else if (kind == QLatin1String("title"))
            drawTitle(p, s, input);
        else if (kind == QLatin1String("cover"))
            drawCover(p, s, input, rng);
        else if (kind == QLatin1String("studio"))
            drawStudio(p, s, input, rng);
        else
            throw Failure(QStringLiteral("%1: \"%2\" is not a still picture").arg(input.name, kind));
    });
    // The grain is laid on device pixels and so cannot match between the scales; adding the scale
    // gives each its own noise: 7920 and 7921 for a seed of 1. The arithmetic is unsigned, so a
    // large seed wraps around.
    if (isOpaque(kind))
        grain(image, seed * 7919u + quint32(scale));
    return image;
}

QList<QImage> drawFrames(const PictureInput &input)
{
    if (text(input.params, "kind") != QLatin1String("splash"))
        throw Failure(QStringLiteral("%1: not an animation").arg(input.name));
    // A missing number reads as 0 and is refused too.
    const int count = input.params.value(QLatin1String("frames")).toInt();
    if (count < 2)
        throw Failure(QStringLiteral("%1: needs \"frames\" of 2 or more").arg(input.name));
    QList<QImage> frames;
    // The time i / count stops short of 1: with 20 frames the last is at 0.95, where the outer
    // waves are nearly gone, and the next step is the empty start again. The frames are made at
    // single size and get no grain.
    for (int i = 0; i < count; ++i) {
        frames.append(paint(logicalSize(input), 1, true,
                            [&](QPainter &p, QSizeF s) { drawSplashFrame(p, s, input, double(i) / count); }));
    }
    return frames;
}

QString checkApplicationFont()
{
    // QFontInfo tells which font Qt really found for the request, while QFont would only repeat
    // the family asked for. The two names have to match exactly.
    const QFontInfo info(appFont(16, QFont::Normal));
    if (info.family() != QLatin1String(kFontFamily))
        throw Failure(QStringLiteral("the application font %1 is not installed (Debian fonts-noto-cjk); found %2")
                          .arg(QLatin1String(kFontFamily), info.family()));
    return info.family();
}

} // namespace artwork
