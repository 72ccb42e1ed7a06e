#pragma once
// A small XM module writer for tests: builds module files in memory, field by field, with
// overrides for every size and count so that tests can also write broken files.
// Sample data and loop fields are written as the file stores them (bytes, delta coded); the
// helpers below delta-code plain values.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xmtest {

struct Cell {
    std::uint8_t note = 0;
    std::uint8_t instrument = 0;
    std::uint8_t volume = 0;
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;
    bool operator==(const Cell&) const = default;
};

enum class CellPacking {
    Plain,   // every cell as five bytes
    Masked,  // every cell as a mask byte and the non-zero fields
    Mixed,   // full cells plain, others masked (the usual tracker output)
};

struct Pattern {
    std::uint16_t rows = 64;
    std::vector<Cell> cells;  // rows x channels, row after row; missing cells are empty
    CellPacking packing = CellPacking::Mixed;
    std::optional<std::uint16_t> packedSize;  // default: the bytes written (0 when no data)
    bool writeData = true;                    // false: packed size 0 and no data
};

// A pattern of `rows` rows with the given cells (the rest empty).
inline Pattern pattern(std::uint16_t rows, std::vector<Cell> cells = {},
                       CellPacking packing = CellPacking::Mixed) {
    Pattern p;
    p.rows = rows;
    p.cells = std::move(cells);
    p.packing = packing;
    return p;
}

// A test-name-safe form of a case name.
inline std::string caseName(std::string name) {
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
    return name;
}

struct EnvelopePoint {
    std::uint16_t tick = 0;
    std::uint16_t value = 0;
};

struct Sample {
    std::vector<std::uint8_t> data;       // as stored in the file (delta coded, or 4-bit packed)
    std::optional<std::uint32_t> length;  // file field in bytes; default data.size()
    std::uint32_t loopStart = 0;          // file field (bytes)
    std::uint32_t loopLength = 0;         // file field (bytes)
    std::uint8_t loopKind = 0;            // type bits 0-1
    bool sixteenBit = false;              // type bit 4
    bool stereo = false;                  // type bit 5 (two channels of data)
    std::uint8_t packing = 0;             // 0xAD = 4-bit delta packing
    std::uint8_t volume = 64;
    std::int8_t finetune = 0;
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;
    std::string name = "sample";
};

struct Instrument {
    std::vector<Sample> samples;
    std::optional<std::uint16_t> sampleCount;  // default samples.size()
    std::uint32_t sampleHeaderSize = 40;       // bytes written per sample header
    std::optional<std::uint32_t> headerSize;   // default 263 with samples, 33 without
    std::string name = "instrument";
    std::array<std::uint8_t, 96> sampleMap{};
    std::vector<EnvelopePoint> volumeEnvelope;  // up to 12 written
    std::vector<EnvelopePoint> panningEnvelope;
    std::optional<std::uint8_t> volumePointCount;  // default volumeEnvelope.size()
    std::optional<std::uint8_t> panningPointCount;
    std::uint8_t volumeSustain = 0, volumeLoopStart = 0, volumeLoopEnd = 0;
    std::uint8_t panningSustain = 0, panningLoopStart = 0, panningLoopEnd = 0;
    std::uint8_t volumeType = 0, panningType = 0;
    std::uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    std::uint16_t fadeout = 0;  // file value
};

struct Module {
    std::uint16_t channels = 4;
    std::vector<std::uint8_t> orders{0};
    std::vector<Pattern> patterns{Pattern{}};
    std::vector<Instrument> instruments;
    std::optional<std::uint16_t> songLength;  // default orders.size()
    std::uint16_t restartPosition = 0;
    std::optional<std::uint16_t> channelField;     // default channels
    std::optional<std::uint16_t> patternField;     // default patterns.size()
    std::optional<std::uint16_t> instrumentField;  // default instruments.size()
    std::uint16_t flags = 1;
    std::uint16_t tempo = 6;
    std::uint16_t bpm = 125;
    std::uint32_t headerSize = 276;  // counted from offset 60
    std::string title = "test";
    std::string tracker = "xm writer";
    std::uint16_t version = 0x0104;  // 0x0102 and 0x0103 are written in their older layouts
};

namespace detail {

inline void put8(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
}
inline void put16(std::vector<std::uint8_t>& out, unsigned value) {
    put8(out, value & 0xFF);
    put8(out, value >> 8 & 0xFF);
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
inline void putText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) put8(out, i < text.size() ? text[i] : 0);
}

inline void putCell(std::vector<std::uint8_t>& out, const Cell& cell, CellPacking packing) {
    const std::array<std::uint8_t, 5> fields{cell.note, cell.instrument, cell.volume, cell.effect,
                                             cell.parameter};
    const bool full = std::all_of(fields.begin(), fields.end(), [](auto f) { return f != 0; });
    const bool plain = packing == CellPacking::Plain || (packing == CellPacking::Mixed && full);
    if (plain) {
        out.insert(out.end(), fields.begin(), fields.end());
        return;
    }
    unsigned mask = 0x80;
    for (unsigned bit = 0; bit < 5; ++bit)
        if (fields[bit] != 0) mask |= 1u << bit;
    put8(out, mask);
    for (auto field : fields)
        if (field != 0) put8(out, field);
}

// The 1.02 pattern header is 8 bytes: the row count takes one byte, stored minus one.
inline void putPattern(std::vector<std::uint8_t>& out, const Pattern& pattern, std::uint16_t channels,
                       bool shortHeader = false) {
    std::vector<std::uint8_t> data;
    if (pattern.writeData) {
        const std::size_t cells = std::size_t{pattern.rows} * channels;
        for (std::size_t i = 0; i < cells; ++i)
            putCell(data, i < pattern.cells.size() ? pattern.cells[i] : Cell{}, pattern.packing);
    }
    put32(out, shortHeader ? 8 : 9);
    put8(out, 0);
    if (shortHeader)
        put8(out, pattern.rows - 1u);
    else
        put16(out, pattern.rows);
    put16(out, pattern.packedSize.value_or(static_cast<std::uint16_t>(data.size())));
    out.insert(out.end(), data.begin(), data.end());
}

inline void putEnvelope(std::vector<std::uint8_t>& out, const std::vector<EnvelopePoint>& points) {
    for (std::size_t i = 0; i < 12; ++i) {
        put16(out, i < points.size() ? points[i].tick : 0);
        put16(out, i < points.size() ? points[i].value : 0);
    }
}

inline void putSampleHeader(std::vector<std::uint8_t>& out, const Sample& sample, std::uint32_t size) {
    std::vector<std::uint8_t> header;
    put32(header, sample.length.value_or(static_cast<std::uint32_t>(sample.data.size())));
    put32(header, sample.loopStart);
    put32(header, sample.loopLength);
    put8(header, sample.volume);
    put8(header, static_cast<std::uint8_t>(sample.finetune));
    put8(header, (sample.loopKind & 3u) | (sample.sixteenBit ? 0x10u : 0u) | (sample.stereo ? 0x20u : 0u));
    put8(header, sample.panning);
    put8(header, static_cast<std::uint8_t>(sample.relativeNote));
    put8(header, sample.packing);
    putText(header, sample.name, 22);
    header.resize(size, 0);
    out.insert(out.end(), header.begin(), header.end());
}

// The instrument's header and sample headers, and with `withData` its samples' data after them.
inline void putSampleData(std::vector<std::uint8_t>& out, const Instrument& instrument) {
    for (const Sample& sample : instrument.samples)
        out.insert(out.end(), sample.data.begin(), sample.data.end());
}

inline void putInstrument(std::vector<std::uint8_t>& out, const Instrument& instrument,
                          bool withData = true) {
    const bool hasSamples = !instrument.samples.empty() || instrument.sampleCount.value_or(0) != 0;
    const std::uint32_t headerSize = instrument.headerSize.value_or(hasSamples ? 263 : 33);
    std::vector<std::uint8_t> record;
    put32(record, headerSize);
    putText(record, instrument.name, 22);
    put8(record, 0);
    put16(record, instrument.sampleCount.value_or(static_cast<std::uint16_t>(instrument.samples.size())));
    put32(record, instrument.sampleHeaderSize);
    if (hasSamples) {
        record.insert(record.end(), instrument.sampleMap.begin(), instrument.sampleMap.end());
        putEnvelope(record, instrument.volumeEnvelope);
        putEnvelope(record, instrument.panningEnvelope);
        put8(record, instrument.volumePointCount.value_or(
                         static_cast<std::uint8_t>(instrument.volumeEnvelope.size())));
        put8(record, instrument.panningPointCount.value_or(
                         static_cast<std::uint8_t>(instrument.panningEnvelope.size())));
        for (auto b : {instrument.volumeSustain, instrument.volumeLoopStart, instrument.volumeLoopEnd,
                       instrument.panningSustain, instrument.panningLoopStart, instrument.panningLoopEnd,
                       instrument.volumeType, instrument.panningType, instrument.vibratoType,
                       instrument.vibratoSweep, instrument.vibratoDepth, instrument.vibratoRate})
            put8(record, b);
        put16(record, instrument.fadeout);
        put16(record, 0);  // reserved, up to the usual 263 bytes
        record.resize(record.size() + 20, 0);
    }
    record.resize(headerSize, 0);  // a short header size cuts the record, a long one pads it
    out.insert(out.end(), record.begin(), record.end());
    for (const Sample& sample : instrument.samples) putSampleHeader(out, sample, instrument.sampleHeaderSize);
    if (withData) putSampleData(out, instrument);
}

}  // namespace detail

// Delta-codes 8-bit values as the file stores them.
inline std::vector<std::uint8_t> eightBitData(const std::vector<int>& values) {
    std::vector<std::uint8_t> out;
    int previous = 0;
    for (int v : values) {
        detail::put8(out, static_cast<unsigned>(v - previous) & 0xFF);
        previous = v;
    }
    return out;
}

// Delta-codes 16-bit values as the file stores them (little-endian).
inline std::vector<std::uint8_t> sixteenBitData(const std::vector<int>& values) {
    std::vector<std::uint8_t> out;
    int previous = 0;
    for (int v : values) {
        detail::put16(out, static_cast<unsigned>(v - previous) & 0xFFFF);
        previous = v;
    }
    return out;
}

// 4-bit packed data: the delta table, then the nibble indices two to a byte, low nibble first.
inline std::vector<std::uint8_t> packed4BitData(const std::array<std::int8_t, 16>& table,
                                                const std::vector<std::uint8_t>& indices) {
    std::vector<std::uint8_t> out;
    for (auto delta : table) detail::put8(out, static_cast<std::uint8_t>(delta));
    for (std::size_t i = 0; i < indices.size(); i += 2) {
        const unsigned low = indices[i] & 0x0F;
        const unsigned high = i + 1 < indices.size() ? indices[i + 1] & 0x0F : 0;
        detail::put8(out, low | high << 4);
    }
    return out;
}

inline std::vector<std::uint8_t> writeXm(const Module& module) {
    using namespace detail;
    std::vector<std::uint8_t> out;
    putText(out, "Extended Module: ", 17);
    putText(out, module.title, 20);
    put8(out, 0x1A);
    putText(out, module.tracker, 20);
    put16(out, module.version);
    std::vector<std::uint8_t> header;
    put32(header, module.headerSize);
    put16(header, module.songLength.value_or(static_cast<std::uint16_t>(module.orders.size())));
    put16(header, module.restartPosition);
    put16(header, module.channelField.value_or(module.channels));
    put16(header, module.patternField.value_or(static_cast<std::uint16_t>(module.patterns.size())));
    put16(header, module.instrumentField.value_or(static_cast<std::uint16_t>(module.instruments.size())));
    put16(header, module.flags);
    put16(header, module.tempo);
    put16(header, module.bpm);
    for (std::size_t i = 0; i < 256; ++i) put8(header, i < module.orders.size() ? module.orders[i] : 0);
    header.resize(std::max<std::size_t>(module.headerSize, 20), 0);
    out.insert(out.end(), header.begin(), header.end());
    // Versions 1.02 and 1.03: every instrument's headers, then the patterns, then all sample data.
    const bool olderLayout = module.version == 0x0102 || module.version == 0x0103;
    if (olderLayout)
        for (const Instrument& instrument : module.instruments) putInstrument(out, instrument, false);
    for (const Pattern& pattern : module.patterns)
        putPattern(out, pattern, module.channels, module.version == 0x0102);
    for (const Instrument& instrument : module.instruments) {
        if (olderLayout)
            putSampleData(out, instrument);
        else
            putInstrument(out, instrument);
    }
    return out;
}

}  // namespace xmtest
