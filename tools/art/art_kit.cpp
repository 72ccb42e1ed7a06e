/*
 * Paints the building blocks of the artwork: metal gradients, a shield outline, discs, coins, a
 * sword and centred text. The gradient helpers return brushes laid over a box in the painter's
 * current coordinates, and the drawing functions fill their shapes with them, back to front. Sizes
 * are mostly fractions of the given radius, rim or width, so a shape scales as a whole. The
 * drawing functions save and restore the painter, leaving the caller's pen, brush, font and
 * transform untouched.
 */
#include "art_kit.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace art {

QLinearGradient verticalGradient(const QRectF& box, const QColor& top, const QColor& bottom) {
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    return g;
}

QLinearGradient horizontalGradient(const QRectF& box, const QColor& left, const QColor& right) {
    QLinearGradient g(box.topLeft(), box.topRight());
    g.setColorAt(0.0, left);
    g.setColorAt(1.0, right);
    return g;
}

// Runs corner to corner, so the light band at 0.35 crosses the box diagonally.
QLinearGradient goldGradient(const QRectF& box) {
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0.0, kGold);
    g.setColorAt(0.35, kGoldLight);
    g.setColorAt(0.6, kGold);
    g.setColorAt(1.0, kGoldDark);
    return g;
}

// Runs across the box with the highlight left of the middle, which makes a flat shape look
// rounded.
QLinearGradient steelGradient(const QRectF& box) {
    QLinearGradient g(box.topLeft(), box.topRight());
    g.setColorAt(0.0, kSteelDark);
    g.setColorAt(0.3, kSteelLight);
    g.setColorAt(0.55, kSteel);
    g.setColorAt(1.0, kSteelDark);
    return g;
}

// Past the radius the gradient goes on in the outer colour, so a glow that should fade out needs a
// transparent one.
QRadialGradient glow(const QPointF& centre, qreal radius, const QColor& inner, const QColor& outer) {
    QRadialGradient g(centre, radius);
    g.setColorAt(0.0, inner);
    g.setColorAt(1.0, outer);
    return g;
}

// With a height of 100 the top corners sit at 6 and the control point at -3, which puts the crest
// at 1.5, still inside the box.
QPainterPath shieldPath(const QRectF& box) {
    const qreal l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const qreal w = box.width(), h = box.height();
    const qreal cx = box.center().x();
    QPainterPath path;
    path.moveTo(l, t + h * 0.06);
    path.quadTo(cx, t - h * 0.03, r, t + h * 0.06);
    path.lineTo(r, t + h * 0.42);
    path.cubicTo(r, t + h * 0.72, cx + w * 0.22, b - h * 0.1, cx, b);
    // Mirrors the curve above with its control points in reverse order; change both together or
    // the shield turns lopsided.
    path.cubicTo(cx - w * 0.22, b - h * 0.1, l, t + h * 0.72, l, t + h * 0.42);
    path.closeSubpath();
    return path;
}

// The rim must be smaller than the radius. With radius 50 and rim 8 the field has radius 42, and
// the outline, 2 wide and centred on the edge, reaches 51.
void drawRimmedDisc(QPainter& p, const QPointF& centre, qreal radius, qreal rim, const QBrush& field) {
    p.save();
    p.setPen(QPen(kGoldDark, rim * 0.25));
    p.setBrush(goldGradient(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(90, 60, 10, 160), rim * 0.18));
    p.setBrush(field);
    p.drawEllipse(centre, radius - rim, radius - rim);
    p.restore();
}

// Call it after the disc is painted. The white fades out at the centre, so the part of the ellipse
// below it is invisible.
void drawDiscShine(QPainter& p, const QPointF& centre, qreal radius, int alpha) {
    p.save();
    QLinearGradient g(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y()));
    g.setColorAt(0.0, QColor(255, 255, 255, alpha));
    g.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(centre.x() - radius * 0.8, centre.y() - radius * 0.95, radius * 1.6, radius * 1.05));
    p.restore();
}

void drawCoin(QPainter& p, const QPointF& centre, qreal radius, const QColor& face, const QColor& edge,
              const QString& glyph, const QColor& glyphColour) {
    p.save();
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(edge.darker(160), radius * 0.06));
    QLinearGradient rimFill(box.topLeft(), box.bottomRight());
    rimFill.setColorAt(0.0, edge.lighter(150));
    rimFill.setColorAt(0.5, edge);
    rimFill.setColorAt(1.0, edge.darker(170));
    p.setBrush(rimFill);
    p.drawEllipse(box);
    const qreal inner = radius * 0.8;
    p.setPen(QPen(edge.darker(140), radius * 0.04));
    // The glow's centre is moved up and left by half the inner radius (0.3 and 0.4 make 0.5), so
    // its radius of 1.5 reaches the darkest tone exactly at the lower right edge.
    p.setBrush(
        glow(centre - QPointF(inner * 0.3, inner * 0.4), inner * 1.5, face.lighter(135), face.darker(125)));
    p.drawEllipse(centre, inner, inner);
    QFont font = sansBold(radius * 1.0);
    // Raising just the top edge by 0.04 of the radius lifts the glyph by half of that.
    drawCentredText(p, box.adjusted(0, -radius * 0.04, 0, 0), glyph, font, glyphColour, true);
    p.restore();
}

void drawSword(QPainter& p, const QPointF& pommel, const QPointF& tip, qreal width) {
    p.save();
    const QLineF axis(pommel, tip);
    p.translate(pommel);
    // QLineF angles grow counterclockwise and painter rotation clockwise, hence the minus. A tip
    // straight up (90) gives no turn, and one to the right (0) gives 90.
    p.rotate(-axis.angle() + 90.0);
    // Local frame: the blade runs up the negative y axis from the pommel at the origin.
    const qreal len = axis.length();
    // For length 100 and width 5 this is min(16, 20) = 16. The handle below is grip - 0.6 * width
    // high, so the length must exceed 3.75 widths.
    const qreal grip = qMin(len * 0.16, width * 4.0);
    QPainterPath blade;
    blade.moveTo(-width / 2, -grip);
    blade.lineTo(-width / 2, -len + width * 1.4);
    blade.lineTo(0, -len);
    blade.lineTo(width / 2, -len + width * 1.4);
    blade.lineTo(width / 2, -grip);
    blade.closeSubpath();
    p.setPen(QPen(kSteelDark, width * 0.12));
    p.setBrush(steelGradient(QRectF(-width / 2, -len, width, len)));
    p.drawPath(blade);
    p.setPen(QPen(QColor(255, 255, 255, 150), width * 0.12));
    p.drawLine(QPointF(0, -grip - width * 0.3), QPointF(0, -len + width * 1.6));
    p.setPen(QPen(kGoldDark, width * 0.1));
    // Painted after the blade to cover its base; its lower edge meets the top of the handle.
    const QRectF guard(-width * 2.4, -grip - width * 0.8, width * 4.8, width * 0.9);
    p.setBrush(goldGradient(guard));
    p.drawRoundedRect(guard, width * 0.4, width * 0.4);
    p.setBrush(QColor(92, 52, 28));
    p.drawRect(QRectF(-width * 0.35, -grip + width * 0.1, width * 0.7, grip - width * 0.6));
    p.setBrush(goldGradient(QRectF(-width * 0.6, -width * 0.6, width * 1.2, width * 1.2)));
    // Drawn last to hide the handle's lower end.
    p.drawEllipse(QPointF(0, -width * 0.1), width * 0.55, width * 0.55);
    p.restore();
}

QFont sansBold(qreal pixelSize, bool condensed) {
    QFont font(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    // setPixelSize() needs a value above zero, so 0.3 becomes 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(true);
    if (condensed) font.setStretch(QFont::Condensed);
    return font;
}

QFont serifBold(qreal pixelSize) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(true);
    return font;
}

void drawCentredText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                     const QColor& colour, bool shadow) {
    p.save();
    p.setFont(font);
    // The shadow goes first, under the text; its offset is fixed and does not grow with the font.
    if (shadow) {
        p.setPen(QColor(0, 0, 0, 150));
        p.drawText(box.translated(0.6, 0.7), Qt::AlignCenter, text);
    }
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

}  // namespace art
