#pragma once
// Shared by the fuzz targets: reads every sample value of a loaded module that the mixer may
// read, so that AddressSanitizer sees a block shorter than its records claim.

#include <cstdint>

#include "player/records/xm_records.h"

namespace fuzzing {

// Reads every value the mixer may read: the data up to the guard after the loop end.
inline std::uint32_t touchSamples(const XmModule& module) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(module); ++i) {
        const XmInstrument& instrument = module.instruments[i];
        for (std::uint32_t k = 0; k < instrument.sampleCount; ++k) {
            const XmSample* sample = XmInstrumentSample(instrument, k);
            const std::uint32_t guard = sample->loopStart + sample->loopLength;
            for (std::uint32_t v = 0; v <= guard + 1; ++v)
                sum += static_cast<std::uint16_t>(sample->data()[v]);
        }
    }
    return sum;
}

}  // namespace fuzzing
