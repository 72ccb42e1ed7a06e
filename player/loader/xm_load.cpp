#include "player/loader/xm_load.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "player/loader/xm_load_steps.h"
#include "player/records/xm_text_quotes.h"

namespace {

// The module header: signature, names and version (none validated), then from offset 60 the
// header size and the song fields, ending with the 256-entry order table at 80.
constexpr std::uint32_t kHeaderBytes = 336;
constexpr std::uint32_t kHeaderSizeOffset = 60;
constexpr std::uint32_t kVersionOffset = 58;
constexpr std::uint32_t kTitleOffset = 17;
constexpr std::uint32_t kTrackerOffset = 38;
constexpr std::size_t kHeaderTextBytes = 20;
constexpr std::string_view kSignature = "Extended Module: ";
constexpr std::uint16_t kVersion102 = 0x0102;
constexpr std::uint16_t kVersion103 = 0x0103;

constexpr std::array<const char*, 12> kErrorTexts{
    "",                                                // Ok
    "the module source cannot be opened",              // SourceNotOpened
    "the module has no patterns",                      // NoPatterns
    "the song length is 0 or above 256",               // BadSongLength
    "the channel count is 0 or above 64",              // BadChannelCount
    "an instrument has more than 16 samples",          // TooManySamples
    "an instrument's sample header size is above 40",  // BadSampleHeaderSize
    "a sample is 4194304 samples long or longer",      // SampleTooLong
    "not enough memory for the module",                // OutOfMemory
    "not an XM module",                                // NotXmModule
    "its samples are compressed with Vorbis (an OXM file), which this player does not decode",  // VorbisSamples
    "its Vorbis samples claim more than 128 times the file's size once decoded",  // DecodedSamplesTooLarge
};
static_assert(kErrorTexts.size() == static_cast<std::size_t>(XmLoadError::DecodedSamplesTooLarge) + 1);

constexpr std::array<const char*, 2> kWarningTexts{
    "its Vorbis data end early",                              // VorbisDataEndEarly
    "its Vorbis data cannot be decoded, so it stays silent",  // VorbisDataUndecodable
};
static_assert(kWarningTexts.size() == static_cast<std::size_t>(XmLoadWarningKind::VorbisDataUndecodable) + 1);

constexpr std::string_view TextOf(XmLoadError error) {
    return kErrorTexts[static_cast<std::size_t>(error)];
}

// The texts that quote a limit quote the limit the load checks. An instrument's sample count is
// one byte in the file, so only the program's rules (at most 16) can refuse it.
static_assert(XmTextQuotes(TextOf(XmLoadError::BadSongLength), XmOrderTableSize));
static_assert(XmTextQuotes(TextOf(XmLoadError::BadChannelCount), XmMaxChannels));
static_assert(XmTextQuotes(TextOf(XmLoadError::TooManySamples), XmProgramRules.maxSamplesPerInstrument));
static_assert(XmTextQuotes(TextOf(XmLoadError::BadSampleHeaderSize), XmMaxSampleHeaderBytes));
static_assert(XmTextQuotes(TextOf(XmLoadError::SampleTooLong), XmMaxSampleLength));
static_assert(XmTextQuotes(TextOf(XmLoadError::DecodedSamplesTooLarge), XmDecodedBytesPerFileByte));

// The fields from offset 64 on are kept as read (the module record mirrors them).
void StoreHeaderFields(XmModule& module, const unsigned char* header) {
    module.songLength = XmLe16(header + 64);
    module.restartPosition = XmLe16(header + 66);
    module.channelsInFile = header[68];
    module.globalVolumeSlideMemory = header[69];
    module.patternCount = XmLe16(header + 70);
    module.instrumentCount = XmLe16(header + 72);
    module.flags = XmLe16(header + 74);
    module.defaultTempo = XmLe16(header + 76);
    module.defaultBpm = XmLe16(header + 78);
    std::memcpy(module.orderTable.data(), header + 80, XmOrderTableSize);
}

std::uint32_t HighestOrderedPattern(const XmModule& module) {
    const auto* first = module.orderTable.data();
    return *std::max_element(first, first + module.songLength);
}

// Voices, channels, pattern table and instrument table in one block, in that order. A module
// without instruments still gets one all-zero instrument record, so that a channel's
// instrument index 0 always names a record (it has no samples and plays nothing).
bool AllocateFixedTables(XmLoadContext& load) {
    XmModule& module = load.module;
    const std::size_t voices = std::size_t{2} * module.channelCount;
    const std::size_t instruments = std::max<std::uint32_t>(XmInstrumentsUsed(module), 1);
    const std::size_t voiceBytes = voices * sizeof(XmVoice);
    const std::size_t channelBytes = module.channelCount * sizeof(XmChannel);
    const std::size_t patternBytes = module.patternCount * sizeof(XmPattern);
    const std::size_t instrumentBytes = instruments * sizeof(XmInstrument);
    static_assert(sizeof(XmVoice) % alignof(XmChannel) == 0);
    static_assert(sizeof(XmChannel) % alignof(XmPattern) == 0);
    static_assert(sizeof(XmPattern) % alignof(XmInstrument) == 0);
    auto* block = static_cast<unsigned char*>(
        XmAlloc(load.arena, voiceBytes + channelBytes + patternBytes + instrumentBytes));
    if (block == nullptr) return XmLoadFail(load, XmLoadError::OutOfMemory);
    module.voices = reinterpret_cast<XmVoice*>(block);
    module.channels = reinterpret_cast<XmChannel*>(block + voiceBytes);
    module.patterns = reinterpret_cast<XmPattern*>(block + voiceBytes + channelBytes);
    module.instruments = reinterpret_cast<XmInstrument*>(block + voiceBytes + channelBytes + patternBytes);
    return true;
}

// All zero, except that the first voice of each pair steps by exactly 1.0 and is the channel's
// current voice.
void InitChannelsAndVoices(XmModule& module) {
    for (std::uint32_t c = 0; c < module.channelCount; ++c) {
        XmVoice* pair = module.voices + std::size_t{2} * c;
        pair[0] = XmVoice{};
        pair[1] = XmVoice{};
        pair[0].stepWhole = 1;
        module.channels[c] = XmChannel{};
        module.channels[c].currentVoice = pair;
    }
}

void SetStartTiming(XmModule& module) {
    module.samplesPerTick = XmSamplesPerTickForBpm(module.defaultBpm);
    module.globalVolume = XmMaxVolume;
    module.ticksPerRow = module.defaultTempo;
}

// The first tick after this is the row tick of order position 0, row 0.
void SetStartPosition(XmModule& module) {
    module.samplesLeftInTick = 0;
    module.tickCounter = 0;
    module.extraRowTicks = 0;
    module.pendingOrderPosition = 0;
    module.pendingRow = 0;
}

void StoreHeaderTexts(XmModuleTexts& texts, const unsigned char* header) {
    texts.title = XmFieldText(header + kTitleOffset, kHeaderTextBytes);
    texts.tracker = XmFieldText(header + kTrackerOffset, kHeaderTextBytes);
    texts.version = XmLe16(header + kVersionOffset);
}

bool HasSignature(const unsigned char* header) {
    return std::memcmp(header, kSignature.data(), kSignature.size()) == 0;
}

// Version 1.04: the patterns, then each instrument with its sample headers and sample data.
// Older layouts: every instrument's headers, then the patterns, then all sample data.
bool LoadPatternsAndInstruments(XmLoadContext& load, std::uint32_t patternsInFile,
                                const XmFileLayout& layout) {
    SetStartPosition(load.module);
    if (!layout.instrumentsFirst)
        return XmLoadPatterns(load, patternsInFile, layout) && XmLoadInstruments(load);
    return XmLoadInstrumentHeaders(load) && XmLoadPatterns(load, patternsInFile, layout) &&
           XmLoadAllSampleData(load);
}

bool CheckSongFields(XmLoadContext& load, std::uint32_t patternsInFile) {
    if (patternsInFile == 0) return XmLoadFail(load, XmLoadError::NoPatterns);
    if (load.module.songLength == 0 || load.module.songLength > XmOrderTableSize)
        return XmLoadFail(load, XmLoadError::BadSongLength);
    return true;
}

// The whole load on one context: header, song fields, fixed tables, then the file's parts.
bool LoadModule(XmLoadContext& load) {
    XmModule& module = load.module;
    load.reader.seeksPastEnd = load.rules.seeksPastEnd;
    module = XmModule{};
    // A source that could not be found or opened would only deliver zeros, which fail as a
    // module without patterns; saying so names the real cause.
    if (load.reader.openFailed) return XmLoadFail(load, XmLoadError::SourceNotOpened);

    std::array<unsigned char, kHeaderBytes> header{};
    XmRead(load.reader, header.data(), kHeaderBytes);
    if (load.texts != nullptr) StoreHeaderTexts(*load.texts, header.data());
    if (load.rules.checkSignature && !HasSignature(header.data()))
        return XmLoadFail(load, XmLoadError::NotXmModule);
    const XmFileLayout layout = XmLayoutForVersion(XmLe16(header.data() + kVersionOffset), load.rules);
    StoreHeaderFields(module, header.data());
    XmSeek(load.reader, std::int64_t{kHeaderSizeOffset} + XmLe32(header.data() + kHeaderSizeOffset),
           XmSeekFrom::Start);

    const std::uint32_t patternsInFile = module.patternCount;
    if (!CheckSongFields(load, patternsInFile)) return false;
    module.patternCount = static_cast<std::uint16_t>(
        std::max<std::uint32_t>(patternsInFile, HighestOrderedPattern(module) + 1));

    module.channelCount = module.channelsInFile;
    if (module.channelCount == 0 || module.channelCount > XmMaxChannels)
        return XmLoadFail(load, XmLoadError::BadChannelCount);

    if (!AllocateFixedTables(load)) return false;
    InitChannelsAndVoices(module);
    SetStartTiming(module);
    return LoadPatternsAndInstruments(load, patternsInFile, layout);
}

}  // namespace

bool XmLoadFail(XmLoadContext& load, XmLoadError error) {
    load.error = error;
    return false;
}

const char* XmLoadErrorText(XmLoadError error) {
    const auto index = static_cast<std::size_t>(error);
    return index < kErrorTexts.size() ? kErrorTexts[index] : "unknown load error";
}

std::string XmLoadWarningText(const XmLoadWarning& warning) {
    const auto index = static_cast<std::size_t>(warning.kind);
    return "sample " + std::to_string(warning.sample) + ": " +
           (index < kWarningTexts.size() ? kWarningTexts[index] : "unknown warning");
}

XmFileLayout XmLayoutForVersion(std::uint16_t version, const XmLoadRules& rules) {
    if (!rules.olderLayouts) return {false, false};
    return {version == kVersion102 || version == kVersion103, version == kVersion102};
}

std::string XmFieldText(const unsigned char* bytes, std::size_t count) {
    const auto* first = reinterpret_cast<const char*>(bytes);
    std::string text(first, std::find(first, first + count, '\0'));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

XmLoadError XmLoadModule(XmReader& reader, XmModule& module, XmArena& arena, const XmLoadRules& rules,
                         XmModuleTexts* texts, std::vector<XmLoadWarning>* warnings) {
    if (texts != nullptr) *texts = XmModuleTexts{};
    if (warnings != nullptr) warnings->clear();
    XmLoadContext load{reader, module, arena, rules, texts, warnings};
    module.loaded = LoadModule(load);
    return load.error;
}

void XmResetPlayback(XmModule& module) {
    if (!module.loaded) return;
    InitChannelsAndVoices(module);
    SetStartTiming(module);
    SetStartPosition(module);
    module.orderPosition = 0;
    module.row = 0;
}
