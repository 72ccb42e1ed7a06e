/*
 * Turns a note and finetune into a period through the table the module flag picks, and moves
 * periods by slides or tone portamento. Higher notes give smaller periods in both tables.
 */
#include "player/sequencer/xm_periods.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// P(k) = 13.375 * 2^((132 - k) / 12), rounded. The twelfth enters as the single-precision
// value 0.083333336; the rest is computed in extended precision.
std::int32_t AmigaTablePeriod(int note) {
    const long double twelfth = static_cast<long double>(1.0f / 12.0f);
    const long double exponent = static_cast<long double>(132 - note) * twelfth;
    return static_cast<std::int32_t>(std::llround(13.375L * std::exp2l(exponent)));
}

}  // namespace

std::int32_t XmLinearPeriod(int note, int finetune) {
    return 7680 - 64 * note - finetune / 2;
}

std::int32_t XmAmigaPeriodFinetuned(int note, int finetune) {
    const std::int32_t base = AmigaTablePeriod(note);
    if (finetune == 0) {
        return base;
    }
    // A positive finetune leans toward the smaller period of the next note: note 48 with finetune
    // 64 gives 1712 + 64 * (1616 - 1712) / 128 = 1664.
    const int neighbour = finetune > 0 ? note + 1 : note - 1;
    return base + (std::abs(finetune) * (AmigaTablePeriod(neighbour) - base)) / 128;
}

std::int32_t XmAmigaPeriod(int note, const XmSample& sample) {
    return XmAmigaPeriodFinetuned(note, sample.finetune);
}

std::int32_t XmNotePeriod(const XmModule& module, int note, const XmSample& sample) {
    if (module.flags & XmLinearFrequencyTable) {
        return XmLinearPeriod(note, sample.finetune);
    }
    return XmAmigaPeriod(note, sample);
}

std::int32_t XmSlidePeriod(std::int32_t period, std::int32_t delta) {
    // The sum is taken in 64 bits, since a large delta could overflow 32 bits before the clamp
    // applies.
    const std::int64_t moved = std::int64_t{period} + delta;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, -XmPeriodLimit, XmPeriodLimit));
}

void XmTonePortaStep(XmChannel& channel) {
    channel.updateFlags |= XmPitchChanged;
    const std::int32_t speed = 4 * channel.tonePortamentoSpeed;
    // A channel already on its target takes the else branch, where std::min holds it there.
    if (channel.period > channel.portamentoTarget) {
        channel.period = std::max(channel.period - speed, channel.portamentoTarget);
    } else {
        channel.period = std::min(channel.period + speed, channel.portamentoTarget);
    }
}

void XmSetBpm(XmModule& module, std::uint32_t bpm) {
    module.samplesPerTick = XmSamplesPerTickForBpm(bpm);
}
