// The donate panel: a parchment strip with two rows of three cells, each a currency coin and an
// account number. The numbers are placeholders, marked "пример" on the picture itself. The
// window shows only the top 113 of its 115 rows, so nothing is drawn in the last rows.

#include "art_kit.h"
#include "pictures.h"

#include <array>

namespace art {
namespace {

// Paints a grid of currency cells over a sheet that fills the whole picture. A constant table
// holds one record per cell; paintDonatePanel turns a record's index into a column and a row and
// hands the resulting rectangle to paintCell, which places its coin and texts relative to it. The
// background has to come first, because its fill is opaque and would cover the cells.
struct Account {
    const char* glyph;
    const char* currency;
    const char* number;
    QColor coin;
};

const std::array<Account, 6> kAccounts{{
    {"₽", "RUB", "R000 0000 0000", QColor(214, 170, 60)},
    {"$", "USD", "Z000 0000 0000", QColor(70, 150, 80)},
    {"€", "EUR", "E000 0000 0000", QColor(60, 100, 190)},
    {"₴", "UAH", "U000 0000 0000", QColor(226, 190, 40)},
    {"₸", "KZT", "K000 0000 0000", QColor(40, 160, 190)},
    {"Br", "BYN", "B000 0000 0000", QColor(190, 60, 60)},
}};

// Three columns end at 6 + 3 * 151 + 2 * 1.5 = 462 and two rows at 6 + 2 * 50 + 1.5 = 107.5,
// inside the sheet's edges at 465 and 113.
constexpr qreal kCellWidth = 151.0;
constexpr qreal kCellHeight = 50.0;
constexpr qreal kLeft = 6.0;
constexpr qreal kTop = 6.0;
constexpr qreal kGap = 1.5;

void paintParchment(QPainter& p) {
    const QRectF all(0, 0, 467, 115);
    p.fillRect(all, QColor(54, 34, 22));
    const QRectF sheet(2, 2, 463, 111);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(sheet, QColor(250, 238, 206), QColor(228, 206, 160)));
    p.drawRoundedRect(sheet, 4, 4);
    p.setBrush(glow(QPointF(233, 56), 260, QColor(255, 250, 232, 90), QColor(180, 140, 80, 60)));
    p.drawRoundedRect(sheet, 4, 4);
}

void paintCell(QPainter& p, const QRectF& cell, const Account& account) {
    p.setPen(QPen(QColor(160, 120, 70), 0.8));
    p.setBrush(QColor(255, 250, 236, 150));
    p.drawRoundedRect(cell, 5, 5);
    const QPointF coin(cell.left() + 24, cell.center().y());
    drawCoin(p, coin, 19, account.coin, account.coin.darker(115), QString::fromUtf8(account.glyph),
             Qt::white);
    // Starts 5 pixels right of the coin, whose edge is at 24 + 19 = 43. Three texts share this box
    // and only their alignment keeps them apart.
    const QRectF text(cell.left() + 48, cell.top() + 4, cell.width() - 52, cell.height() - 8);
    p.setFont(sansBold(12));
    p.setPen(kInk);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(account.currency));
    QFont example = sansBold(10, true);
    example.setItalic(true);
    p.setFont(example);
    p.setPen(QColor(170, 30, 30));
    p.drawText(text, Qt::AlignRight | Qt::AlignTop, QStringLiteral("пример"));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(11);
    mono.setBold(true);
    p.setFont(mono);
    p.setPen(QColor(60, 44, 30));
    p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, QString::fromUtf8(account.number));
}

}  // namespace

void paintDonatePanel(QPainter& p) {
    paintParchment(p);
    for (std::size_t i = 0; i < kAccounts.size(); ++i) {
        const qreal x = kLeft + static_cast<qreal>(i % 3) * (kCellWidth + kGap);
        // The integer division comes before the cast, so i = 4 gives column 1, row 1: x = 158.5, y
        // = 57.5.
        const qreal y = kTop + static_cast<qreal>(i / 3) * (kCellHeight + kGap);
        paintCell(p, QRectF(x, y, kCellWidth, kCellHeight), kAccounts[i]);
    }
}

}  // namespace art
