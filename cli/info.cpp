/*
 * Loads each named file, measures its song, and gathers what is to be told in one Facts record,
 * which is then printed either as lines of text or as one line of JSON. Both forms draw on the
 * same record and the same small helpers for loop names, bit depths and versions, so a change in a
 * helper shows in both. A file that does not load is noted in the exit status and the next one is
 * tried; a failed write to standard output ends the run.
 */
#include "cli/info.h"

#include <cstdio>
#include <string>

#include "cli/loaded_module.h"
#include "cli/messages.h"
#include "cli/song_length.h"
#include "cli/text_out.h"
#include "player/records/xm_state.h"

namespace xmcli {
namespace {

struct SampleCounts {
    std::uint32_t all = 0;
    std::uint32_t sixteenBit = 0;
    std::uint32_t packed4Bit = 0;
    std::uint32_t vorbis = 0;
};

// Walks the samples of the instruments in use. The kinds overlap: a 16-bit Vorbis sample adds to
// `all`, `sixteenBit` and `vorbis`, so the parts need not add up to the total.
SampleCounts countSamples(const XmModule& module) {
    SampleCounts counts;
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(module); ++i) {
        const XmInstrument& instrument = module.instruments[i];
        for (std::uint32_t k = 0; k < instrument.sampleCount; ++k) {
            const XmSample* sample = XmInstrumentSample(instrument, k);
            ++counts.all;
            if (sample->sixteenBit) ++counts.sixteenBit;
            if (sample->packing == XmPacking4BitDelta) ++counts.packed4Bit;
            if (sample->compression == XmCompressionVorbis) ++counts.vorbis;
        }
    }
    return counts;
}

const char* loopKindName(std::uint8_t kind) {
    switch (kind) {
        case XmLoopNone:
            return "none";
        case XmLoopForward:
            return "forward";
        case XmLoopPingPong:
            return "ping-pong";
        default:
            return "none";  // a stored 3 plays like no loop
    }
}

// The bit depth of the sample's data: 4 for delta-packed, else 8 or 16 (a Vorbis-compressed
// sample is decoded to 16 bits).
unsigned sampleBits(const XmSample& sample) {
    // Packing is asked first, so a delta-packed sample counts as 4 bits whatever its sixteenBit
    // flag says.
    if (sample.packing == XmPacking4BitDelta) return 4;
    return sample.sixteenBit != 0 ? 16 : 8;
}

// The high byte is written in decimal, the low byte as two hexadecimal digits: 0x0104 gives
// "1.04".
std::string versionText(std::uint16_t version) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02x", version >> 8, version & 0xFFu);
    return text;
}

// What the two printers share. Path, module, texts and length are held by reference, so a Facts
// must not outlive the loaded file and the locals of infoOnFile.
struct Facts {
    const std::string& path;
    const XmModule& module;
    const XmModuleTexts& text;
    const XmSongLength& length;
    SampleCounts samples;
    std::size_t memory;
    std::uint64_t missingBytes;  // the file ends this many bytes before the loader's last read
};

void printSampleLine(unsigned number, const std::string& name, const XmSample& sample) {
    std::printf("      sample %u \"%s\": %u samples, loop %s", number, printableText(name).c_str(),
                sample.length, loopKindName(sample.loopKind));
    // Tests the same two kinds that loopKindName names, so a stored kind of 3 prints "loop none"
    // without a range.
    if (sample.loopKind == XmLoopForward || sample.loopKind == XmLoopPingPong)
        std::printf(" from %u, %u long", sample.loopStart, sample.loopLength);
    std::printf(", %u-bit%s, volume %u\n", sampleBits(sample),
                sample.compression == XmCompressionVorbis ? ", compressed (Vorbis)" : "",
                static_cast<unsigned>(sample.volume));
}

void printText(const Facts& f, bool withSamples) {
    const XmModule& m = f.module;
    std::printf("module: %s\n", displayText(f.path).c_str());
    std::printf("title: %s\n", printableText(f.text.title).c_str());
    std::printf("tracker: %s\n", printableText(f.text.tracker).c_str());
    std::printf("format version: %s\n", versionText(f.text.version).c_str());
    std::printf("channels: %u\n", m.channelCount);
    std::printf("pattern slots: %u\n", static_cast<unsigned>(m.patternCount));
    std::printf("instruments: %u\n", XmInstrumentsUsed(m));
    std::printf("samples: %u (16-bit: %u, 4-bit packed: %u", f.samples.all, f.samples.sixteenBit,
                f.samples.packed4Bit);
    // Still inside the parenthesis opened above; the next call closes it, with or without this
    // part.
    if (f.samples.vorbis != 0) std::printf(", Vorbis-compressed: %u", f.samples.vorbis);
    std::printf(")\n");
    std::printf("song length: %u\n", static_cast<unsigned>(m.songLength));
    std::printf("restart position: %u\n", static_cast<unsigned>(m.restartPosition));
    std::printf("frequency table: %s\n", m.flags & XmLinearFrequencyTable ? "linear" : "Amiga");
    std::printf("tempo: %u\n", static_cast<unsigned>(m.defaultTempo));
    std::printf("BPM: %u\n", static_cast<unsigned>(m.defaultBpm));
    std::printf("memory: %zu bytes\n", f.memory);
    std::printf("song time: %s\n", songLengthText(f.length).c_str());
    if (f.missingBytes != 0)
        std::printf("file ends early: %llu bytes missing\n", static_cast<unsigned long long>(f.missingBytes));
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(m); ++i) {
        std::printf("instrument %u: \"%s\"\n", i + 1, printableText(f.text.instrumentNames[i]).c_str());
        if (!withSamples) continue;
        const std::vector<std::string>& names = f.text.sampleNames[i];
        // The names set the count. A name without a sample is skipped but keeps its number, so the
        // printed numbers may have gaps.
        for (std::size_t k = 0; k < names.size(); ++k)
            if (const XmSample* sample = XmInstrumentSample(m.instruments[i], static_cast<std::uint32_t>(k)))
                printSampleLine(static_cast<unsigned>(k + 1), names[k], *sample);
    }
}

std::string sampleJson(const std::string& name, const XmSample& sample) {
    // Holds only fixed keys, a loop name and numbers, all of bounded length. The sample's name can
    // be long, so it is joined as a string below. The format ends with the object's closing brace,
    // which is why `numbers` must come last.
    char numbers[256];
    std::snprintf(
        numbers, sizeof numbers,
        "\"length\":%u,\"loop\":\"%s\",\"loop_start\":%u,\"loop_length\":%u,\"bits\":%u,\"volume\":%u}",
        sample.length, loopKindName(sample.loopKind), sample.loopStart, sample.loopLength, sampleBits(sample),
        static_cast<unsigned>(sample.volume));
    const std::string compressed =
        sample.compression == XmCompressionVorbis ? "\"compressed\":\"vorbis\"," : "";
    return "{\"name\":" + jsonText(name) + "," + compressed + numbers;
}

std::string instrumentJson(const Facts& f, std::uint32_t i, bool withSamples) {
    std::string json =
        "{\"number\":" + std::to_string(i + 1) + ",\"name\":" + jsonText(f.text.instrumentNames[i]);
    const std::vector<std::string>& names = f.text.sampleNames[i];
    // Counts names and is written even without --samples; the array below can be shorter, as a
    // name without a sample is left out of it.
    json += ",\"sample_count\":" + std::to_string(names.size());
    if (withSamples) {
        json += ",\"samples\":[";
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (const XmSample* sample =
                    XmInstrumentSample(f.module.instruments[i], static_cast<std::uint32_t>(k))) {
                // The text ends in '[' only before the first element. Testing k != 0 instead would
                // put a comma in front when the first name has no sample.
                if (json.back() != '[') json += ',';
                json += sampleJson(names[k], *sample);
            }
        }
        json += ']';
    }
    return json + "}";
}

// Gives a "song" member, key included but without a comma, for the caller to place inside its own
// object.
std::string lengthJson(const XmSongLength& length) {
    char text[200];
    // With neither an end nor a repeat, the two flags are all that is written; readers must not
    // expect rows, frames or seconds.
    if (!length.ends && !length.loops) return "\"song\":{\"ends\":false,\"repeats\":false}";
    // Leaves the object open so that the repeat position can follow. The cast to double keeps the
    // fraction: half of XmOutputRate frames gives 0.500. %.3f needs the "C" locale's decimal
    // point, so a locale setting that also covered LC_NUMERIC could break the JSON.
    std::snprintf(text, sizeof text,
                  "\"song\":{\"ends\":%s,\"repeats\":%s,\"rows\":%llu,\"frames\":%llu,\"seconds\":%.3f",
                  length.ends ? "true" : "false", length.loops ? "true" : "false",
                  static_cast<unsigned long long>(length.rows),
                  static_cast<unsigned long long>(length.frames),
                  static_cast<double>(length.frames) / XmOutputRate);
    std::string json = text;
    if (length.loops)
        json += ",\"repeat_order_position\":" + std::to_string(length.loopOrder) +
                ",\"repeat_row\":" + std::to_string(length.loopRow);
    return json + "}";
}

void printJson(const Facts& f, bool withSamples) {
    const XmModule& m = f.module;
    // The object is built whole and written with one newline at its end, which keeps each file on
    // a line of its own.
    std::string json = "{\"file\":" + jsonUtf8(f.path) + ",\"title\":" + jsonText(f.text.title) +
                       ",\"tracker\":" + jsonText(f.text.tracker) + ",\"format_version\":\"" +
                       versionText(f.text.version) + "\"";
    json += ",\"channels\":" + std::to_string(m.channelCount);
    json += ",\"pattern_slots\":" + std::to_string(m.patternCount);
    json += ",\"song_length\":" + std::to_string(m.songLength);
    json += ",\"restart_position\":" + std::to_string(m.restartPosition);
    json += std::string(",\"frequency_table\":\"") + (m.flags & XmLinearFrequencyTable ? "linear" : "amiga") +
            "\"";
    json += ",\"tempo\":" + std::to_string(m.defaultTempo) + ",\"bpm\":" + std::to_string(m.defaultBpm);
    // A number here, while "samples" inside an instrument is an array.
    json += ",\"samples\":" + std::to_string(f.samples.all);
    // Left out when zero, so a missing key means no compressed samples.
    if (f.samples.vorbis != 0) json += ",\"compressed_samples\":" + std::to_string(f.samples.vorbis);
    json += ",\"memory_bytes\":" + std::to_string(f.memory) + "," + lengthJson(f.length);
    json += ",\"missing_bytes\":" + std::to_string(f.missingBytes);
    json += ",\"instruments\":[";
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(m); ++i) {
        if (i != 0) json += ',';
        json += instrumentJson(f, i, withSamples);
    }
    json += "]}\n";
    std::fputs(json.c_str(), stdout);
}

bool infoOnFile(const std::string& path, const Options& options, bool first) {
    std::string reason;
    std::optional<LoadedFile> loaded = loadModuleFile(path, &reason);
    if (!loaded) {
        // loadModuleFile has already told standard error. With --json the refused file also gets
        // its own line on standard output, so a reader can match it to its path.
        if (options.json)
            std::printf("{\"file\":%s,\"error\":%s}\n", jsonUtf8(path).c_str(), jsonUtf8(reason).c_str());
        return false;
    }
    XmLoadedModule& load = loaded->module;
    const XmSongLength length = measureSongOnce(load);
    const XmModule& module = load.module();
    const Facts facts{path,
                      module,
                      load.texts(),
                      length,
                      countSamples(module),
                      load.arenaBytes(),
                      static_cast<std::uint64_t>(load.missingBytes())};
    if (options.json) {
        printJson(facts, options.samples);
    } else {
        // A blank line parts two modules, so none comes before the first one printed.
        if (!first) std::printf("\n");
        printText(facts, options.samples);
    }
    return true;
}

}  // namespace

int infoCommand(const Options& options) {
    bool allLoaded = true;
    bool first = true;
    for (const std::string& path : options.files) {
        const bool loaded = infoOnFile(path, options, first);
        // Only a printed module counts as first: for a bad file followed by two good ones, the
        // single blank line falls between the good ones.
        if (loaded) first = false;
        allLoaded = allLoaded && loaded;
        // Flushing per file sends this module out before messages about the next file, and stops
        // the work as soon as output can no longer be written.
        if (!flushStandardOutput()) return kExitFailed;
    }
    return allLoaded ? kExitOk : kExitFailed;
}

}  // namespace xmcli
