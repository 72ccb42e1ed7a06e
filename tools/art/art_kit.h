#pragma once

// Small drawing vocabulary shared by every picture: gradients, heraldic shapes, rims and text.
// All coordinates are the picture's own pixels; the renderer scales the painter up for
// supersampling, so shapes may use fractional positions freely.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace art {

// Palette: a warm gold for rims and coins, steel for armour, two heraldic fields.
inline const QColor kGoldLight{255, 228, 130};
inline const QColor kGold{222, 172, 52};
inline const QColor kGoldDark{140, 94, 18};
inline const QColor kSteelLight{236, 240, 246};
inline const QColor kSteel{164, 174, 188};
inline const QColor kSteelDark{78, 86, 100};
inline const QColor kCrimson{178, 30, 36};
inline const QColor kCrimsonDark{84, 10, 14};
inline const QColor kRoyal{38, 84, 178};
inline const QColor kRoyalDark{14, 30, 78};
inline const QColor kInk{28, 22, 18};

QLinearGradient verticalGradient(const QRectF& box, const QColor& top, const QColor& bottom);
QLinearGradient horizontalGradient(const QRectF& box, const QColor& left, const QColor& right);
// A gold gradient with a bright band a third of the way down, like polished metal.
QLinearGradient goldGradient(const QRectF& box);
QLinearGradient steelGradient(const QRectF& box);
QRadialGradient glow(const QPointF& centre, qreal radius, const QColor& inner, const QColor& outer);

// Heater shield: flat top with rounded shoulders, sides curving to a point at the bottom.
QPainterPath shieldPath(const QRectF& box);
// A round badge: gold rim of the given width around a disc filled with `field`.
void drawRimmedDisc(QPainter& p, const QPointF& centre, qreal radius, qreal rim, const QBrush& field);
// A soft shine on the upper half of a disc.
void drawDiscShine(QPainter& p, const QPointF& centre, qreal radius, int alpha);
// A coin with a raised edge and a glyph in its middle.
void drawCoin(QPainter& p, const QPointF& centre, qreal radius, const QColor& face, const QColor& edge,
              const QString& glyph, const QColor& glyphColour);
// A straight sword pointing up, blade from `tip` down to the pommel; `length` in pixels.
void drawSword(QPainter& p, const QPointF& pommel, const QPointF& tip, qreal width);

QFont sansBold(qreal pixelSize, bool condensed = false);
QFont serifBold(qreal pixelSize);
// Text centred in `box`, with a one-pixel dark drop shadow when `shadow` is set.
void drawCentredText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                     const QColor& colour, bool shadow = true);

}  // namespace art
