#include "calc/case_fold.h"

namespace mekanor::calc {

namespace {

// A stretch of capital/small pairs that stand side by side, the capital at the even code.
struct PairedRange {
    char16_t first;
    char16_t last;
};

constexpr PairedRange kEvenCapitals[] = {
    {0x0460, 0x0481},  // historic Cyrillic letters (Ѡ .. ҁ)
    {0x048A, 0x04BF},  // Cyrillic letters of other languages (Ҋ .. ҿ)
    {0x04D0, 0x052F},  // and on into the Cyrillic supplement (Ӑ .. ԯ)
    {0xA640, 0xA66D},  // Cyrillic extended-B
    {0xA680, 0xA69B},
};

char16_t foldCyrillic(char16_t unit) {
    if (unit >= 0x0400 && unit <= 0x040F) return unit + 0x50;  // Ѐ .. Џ, Ё among them
    if (unit >= 0x0410 && unit <= 0x042F) return unit + 0x20;  // А .. Я
    if (unit == 0x04C0) return 0x04CF;                         // Ӏ (palochka)
    if (unit >= 0x04C1 && unit <= 0x04CE) {                    // Ӂ .. ӎ: the capital at the odd code
        return unit % 2 == 1 ? unit + 1 : unit;
    }
    for (const PairedRange& range : kEvenCapitals) {
        if (unit >= range.first && unit <= range.last) {
            return unit % 2 == 0 ? unit + 1 : unit;
        }
    }
    return unit;
}

}  // namespace

char16_t foldCase(char16_t unit) {
    if (unit < 0x80) {
        return unit >= u'A' && unit <= u'Z' ? unit + 0x20 : unit;
    }
    if (unit < 0x100) {  // À .. Þ except ×
        return unit >= 0xC0 && unit <= 0xDE && unit != 0xD7 ? unit + 0x20 : unit;
    }
    if (unit == 0x0178) {  // Ÿ, whose small letter ÿ is in Latin-1
        return 0x00FF;
    }
    if ((unit >= 0x0400 && unit <= 0x052F) || (unit >= 0xA640 && unit <= 0xA69F)) {
        return foldCyrillic(unit);
    }
    return unit;
}

}  // namespace mekanor::calc
