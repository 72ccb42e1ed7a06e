// Instrument records: header size (4), name (22), type (1), sample count (2, low byte used),
// sample header size (4); with samples, the 208 bytes of the instrument table and anything up
// to the header size; then the sample headers, and (in the 1.04 layout) the sample data.

#include <array>
#include <bit>
#include <cstddef>

#include "player/loader/xm_load_steps.h"
#include "player/loader/xm_reader.h"

namespace {

constexpr std::int64_t kHeadBytes = 33;
// A record without samples may end before the sample-header-size field (its last 4 bytes).
constexpr std::uint32_t kHeadWithoutSampleHeaderSize = 29;
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kNameBytes = 22;

// The instrument table is read straight into the record.
static_assert(std::endian::native == std::endian::little);

struct EnvelopeBounds {
    std::uint8_t XmInstrument::*count;
    std::uint8_t XmInstrument::*type;
    std::uint8_t XmInstrument::*sustain;
    std::uint8_t XmInstrument::*loopStart;
    std::uint8_t XmInstrument::*loopEnd;
};

constexpr std::array<EnvelopeBounds, 2> kEnvelopes{{
    {&XmInstrument::volumePointCount, &XmInstrument::volumeEnvelopeType, &XmInstrument::volumeSustainPoint,
     &XmInstrument::volumeLoopStartPoint, &XmInstrument::volumeLoopEndPoint},
    {&XmInstrument::panningPointCount, &XmInstrument::panningEnvelopeType, &XmInstrument::panningSustainPoint,
     &XmInstrument::panningLoopStartPoint, &XmInstrument::panningLoopEndPoint},
}};

// An envelope with fewer than 2 points is off. Each envelope holds 12 points, whatever count
// the file gives: larger counts are cut to 12 here, and a sustain or loop that names a point
// outside the count loses its bit (a sustain or loop end point outside the count is never
// reached anyway; a loop start outside it would send the envelope past its points).
void BoundEnvelope(XmInstrument& instrument, const EnvelopeBounds& envelope) {
    std::uint8_t& count = instrument.*envelope.count;
    std::uint8_t& type = instrument.*envelope.type;
    if (count < 2) type = 0;
    if (count > XmEnvelopePoints) count = XmEnvelopePoints;
    if (instrument.*envelope.sustain >= count) type &= ~XmEnvelopeSustain;
    if (instrument.*envelope.loopStart >= count || instrument.*envelope.loopEnd >= count)
        type &= ~XmEnvelopeLoop;
}

unsigned char* InstrumentTable(XmInstrument& instrument) {
    return reinterpret_cast<unsigned char*>(&instrument) + offsetof(XmInstrument, sampleMap);
}

// The instrument's header and its sample headers; the sample data is read separately.
bool LoadInstrumentHeader(XmLoadContext& load, XmInstrument& instrument) {
    const std::int64_t start = load.reader.position;
    const std::int64_t earlierReadEnd = load.reader.readEnd;
    std::array<unsigned char, kHeadBytes> head{};
    XmRead(load.reader, head.data(), kHeadBytes);
    const std::uint32_t headerSize = XmLe32(head.data());
    const std::uint32_t sampleCount = head[27];
    const std::uint32_t sampleHeaderSize = XmLe32(head.data() + 29);
    if (load.texts != nullptr) {
        load.texts->instrumentNames.push_back(XmFieldText(head.data() + kNameOffset, kNameBytes));
        load.texts->sampleNames.emplace_back();
    }

    std::int64_t bytesRead = kHeadBytes;
    if (sampleCount != 0) {
        if (sampleCount > load.rules.maxSamplesPerInstrument)
            return XmLoadFail(load, XmLoadError::TooManySamples);
        if (sampleHeaderSize > XmMaxSampleHeaderBytes)
            return XmLoadFail(load, XmLoadError::BadSampleHeaderSize);
        XmRead(load.reader, InstrumentTable(instrument), XmInstrumentFileBytes);
        bytesRead += XmInstrumentFileBytes;
    }
    // Negative for a sample-less record of header size 29, which stores no sample header size:
    // the 4 bytes read beyond it are not the record's, and a file that ends with it is whole.
    if (sampleCount == 0 && headerSize >= kHeadWithoutSampleHeaderSize && headerSize < kHeadBytes)
        XmReaderTakeBackRead(load.reader, earlierReadEnd, start + headerSize);
    XmSeek(load.reader, std::int64_t{headerSize} - bytesRead, XmSeekFrom::Current);

    instrument.fadeout = static_cast<std::uint16_t>(instrument.fadeout * 2);
    for (const EnvelopeBounds& envelope : kEnvelopes) BoundEnvelope(instrument, envelope);

    if (sampleCount == 0) return true;
    return XmLoadSampleHeaders(load, instrument, sampleCount, sampleHeaderSize);
}

bool LoadInstrumentSampleData(XmLoadContext& load, XmInstrument& instrument) {
    for (std::uint32_t k = 0; k < instrument.sampleCount; ++k)
        if (!XmLoadSampleData(load, XmSampleSlot(instrument, k))) return false;
    return true;
}

}  // namespace

bool XmLoadInstruments(XmLoadContext& load) {
    const std::uint32_t count = XmInstrumentsUsed(load.module);
    for (std::uint32_t i = 0; i < count; ++i) {
        XmInstrument& instrument = load.module.instruments[i];
        if (!LoadInstrumentHeader(load, instrument) || !LoadInstrumentSampleData(load, instrument))
            return false;
    }
    return true;
}

bool XmLoadInstrumentHeaders(XmLoadContext& load) {
    const std::uint32_t count = XmInstrumentsUsed(load.module);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!LoadInstrumentHeader(load, load.module.instruments[i])) return false;
    return true;
}

bool XmLoadAllSampleData(XmLoadContext& load) {
    const std::uint32_t count = XmInstrumentsUsed(load.module);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!LoadInstrumentSampleData(load, load.module.instruments[i])) return false;
    return true;
}
