// The small pictures: the pocket calculator of the About window, the two music buttons and the
// settings cog.

#include "art_kit.h"
#include "pictures.h"

#include <QtMath>

#include <array>

namespace art {
namespace {

// Draws small pictures at fixed coordinates in their own pixel grids, back to front. The
// calculator is a body, a display and then a loop over the key table; both music pictures share
// one button face and one note shape, and the off picture adds a slash and a ring; the cog is an
// outline built point by point and then pierced. The helpers leave their pen and brush set on the
// shared painter, so a later step that wants no fill has to switch it off itself.
struct Key {
    const char* label;
    bool isOperator;
};

// Reading order, four keys to a row. paintKeys singles out slots 15 and 19 by index, so inserting
// or moving an entry means changing those numbers too. The last entry only fills its slot and is
// not drawn.
constexpr std::array<Key, 20> kKeys{{
    {"C", true},  {"%", true},  {"÷", true},  {"×", true},   {"7", false}, {"8", false}, {"9", false},
    {"−", true},  {"4", false}, {"5", false}, {"6", false},  {"+", true},  {"1", false}, {"2", false},
    {"3", false}, {"=", true},  {"0", false}, {"00", false}, {",", false}, {"=", true},
}};

void paintCalculatorBody(QPainter& p) {
    const QRectF body(5, 2.5, 70, 101);
    p.setPen(QPen(kGoldDark, 1.0));
    p.setBrush(goldGradient(body));
    p.drawRoundedRect(body, 8, 8);
    const QRectF inner = body.adjusted(2.5, 2.5, -2.5, -2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(inner, QColor(74, 54, 40), QColor(38, 26, 20)));
    p.drawRoundedRect(inner, 6, 6);
}

void paintDisplay(QPainter& p) {
    const QRectF frame(11, 9, 58, 22);
    p.setPen(QPen(QColor(20, 14, 10), 0.8));
    p.setBrush(QColor(24, 18, 14));
    p.drawRoundedRect(frame, 3, 3);
    const QRectF lcd = frame.adjusted(2, 2, -2, -2);
    p.setBrush(verticalGradient(lcd, QColor(200, 226, 170), QColor(150, 186, 122)));
    p.drawRoundedRect(lcd, 2, 2);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(34, 48, 30));
    p.drawText(lcd.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("125%"));
}

void paintKeys(QPainter& p) {
    // Four keys and three gaps take 4 * 12.2 + 3 * 3.07 = 58.01, which lines the keypad up with
    // the display frame, 58 wide from the same left edge.
    constexpr qreal left = 11, top = 36, w = 12.2, h = 10.4, gapX = 3.07, gapY = 2.4;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const qreal x = left + static_cast<qreal>(i % 4) * (w + gapX);
        const qreal y = top + static_cast<qreal>(i / 4) * (h + gapY);
        QRectF key(x, y, w, h);
        // Slot 15 is column 3, row 3: it starts at y = 74.4, becomes 23.2 high and ends at 97.6,
        // level with the bottom row.
        if (i == 15) key.setHeight(2 * h + gapY);  // the tall "=" key
        if (i == 19) continue;                     // covered by the tall key
        const bool op = kKeys[i].isOperator;
        const QColor top_ = op ? QColor(255, 196, 88) : QColor(250, 244, 230);
        const QColor bottom = op ? QColor(210, 120, 30) : QColor(196, 184, 160);
        p.setPen(QPen(QColor(20, 12, 8), 0.7));
        p.setBrush(verticalGradient(key, top_, bottom));
        p.drawRoundedRect(key, 2.2, 2.2);
        QFont font = sansBold(std::char_traits<char>::length(kKeys[i].label) > 1 ? 6 : 7.5);
        p.setFont(font);
        p.setPen(op ? QColor(70, 24, 0) : QColor(50, 36, 26));
        p.drawText(key, Qt::AlignCenter, QString::fromUtf8(kKeys[i].label));
    }
}

// A round blue button with a gloss, the face of both music pictures.
void paintMusicButton(QPainter& p) {
    const QPointF c(16, 16);
    p.setPen(QPen(QColor(10, 34, 90), 0.8));
    p.setBrush(glow(QPointF(12, 10), 20, QColor(110, 180, 255), QColor(16, 62, 160)));
    p.drawEllipse(c, 15, 15);
    p.setPen(QPen(QColor(255, 255, 255, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 13.6, 13.6);
    drawDiscShine(p, c, 14, 110);
}

// Two beamed quavers.
void paintNote(QPainter& p, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.save();
    for (const QPointF head : {QPointF(11.2, 22.2), QPointF(21.2, 20.2)}) {
        p.save();
        // Moving the origin to the head first makes the tilt turn about the head's own centre; the
        // inner restore keeps the second head from inheriting it.
        p.translate(head);
        p.rotate(-22);
        p.drawEllipse(QPointF(0, 0), 3.3, 2.4);
        p.restore();
    }
    p.restore();
    p.drawRect(QRectF(13.3, 8.6, 1.6, 13.4));
    p.drawRect(QRectF(23.3, 6.6, 1.6, 13.4));
    QPainterPath beam;
    beam.moveTo(13.3, 8.6);
    beam.lineTo(24.9, 6.6);
    beam.lineTo(24.9, 10.0);
    beam.lineTo(13.3, 12.0);
    beam.closeSubpath();
    p.drawPath(beam);
}

// Builds the outline from four corners per tooth, two on the inner circle and two on the outer,
// joined by straight lines. With 9 teeth a step is 40 degrees: a tooth is 25.6 degrees wide at its
// base and 14.4 at its tip, and the line to the next tooth spans the remaining 14.4.
QPainterPath cogPath(const QPointF& c, qreal outer, qreal inner, int teeth) {
    QPainterPath path;
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        const std::array<std::pair<qreal, qreal>, 4> corners{{{a - step * 0.32, inner},
                                                              {a - step * 0.18, outer},
                                                              {a + step * 0.18, outer},
                                                              {a + step * 0.32, inner}}};
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const QPointF pt = c + QPointF(corners[k].second * qCos(corners[k].first),
                                           corners[k].second * qSin(corners[k].first));
            if (i == 0 && k == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

}  // namespace

void paintCalculator(QPainter& p) {
    paintCalculatorBody(p);
    paintDisplay(p);
    paintKeys(p);
}

void paintMusicOn(QPainter& p) {
    paintMusicButton(p);
    paintNote(p, Qt::white);
}

void paintMusicOff(QPainter& p) {
    paintMusicButton(p);
    paintNote(p, QColor(225, 232, 245));
    p.setPen(QPen(QColor(120, 0, 0), 4.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    // The narrower bright line over the 4.6 wide dark one leaves a dark edge of 0.8 on either
    // side.
    p.setPen(QPen(QColor(232, 30, 36), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    // The note's fill is still set here and would turn the ring into a disc hiding the note. The
    // red pen carries over from the slash.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
}

void paintSettings(QPainter& p) {
    const QPointF c(16, 16);
    QPainterPath cog = cogPath(c, 15, 11.5, 9);
    QPainterPath hole;
    hole.addEllipse(c, 4.4, 4.4);
    // Cutting the hole out of the path leaves the centre transparent and gives the hole an outline
    // as well.
    cog = cog.subtracted(hole);
    p.setPen(QPen(QColor(60, 44, 12), 0.9));
    p.setBrush(goldGradient(QRectF(1, 1, 30, 30)));
    p.drawPath(cog);
    p.setPen(QPen(QColor(120, 84, 20, 180), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 8.2, 8.2);
}

}  // namespace art
