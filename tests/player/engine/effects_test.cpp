// Effects and the volume column, checked on the channel state after every tick. A failure names
// the case, the row and the tick.

#include <functional>

#include "tests/player/engine/engine_support.h"

namespace {

using enginetest::C4;
using enginetest::Cell;

using Observe = int (*)();

// Plays small one-channel modules through the real loader and sequencer and compares one integer
// of engine state with a listed value after each tick. The lists of cases below pair cells with an
// observer function and the expected numbers. runCase builds the module, loads it and steps it,
// calling the observer after each tick. Observers take no arguments because the state is global,
// so they need a load that succeeded first. No audio is mixed between ticks, so voice positions
// change only through what the sequencer does.
int period() {
    return enginetest::channel().period;
}
int periodOffset() {
    return enginetest::channel().periodOffset;
}
int volume() {
    return enginetest::channel().volume;
}
int volumeOffset() {
    return enginetest::channel().volumeOffset;
}
int panning() {
    return enginetest::channel().panning;
}
int globalVolume() {
    return static_cast<int>(enginetest::module().globalVolume);
}
int envelopeVolume() {
    return enginetest::channel().envelopeVolume;
}
// A channel owns two neighbouring voices, and a note start can move to the other one. A change of
// this index therefore reveals a new or retriggered note that the period and volume would not
// show.
int voiceInPair() {
    return enginetest::currentVoiceInPair();
}
int voicePosition() {
    return static_cast<int>(enginetest::channel().currentVoice->position);
}
int voiceStartOffset() {
    return static_cast<int>(enginetest::channel().currentVoice->startOffset);
}
// The null check becomes 0 or 1, so a list such as 0, 0, 1 reads as the tick on which the voice
// received its sample.
int hasSample() {
    return enginetest::channel().currentVoice->sample != nullptr;
}

// C-4 with instrument 1 on the same row as the effect, so the case starts from a known period and
// volume.
Cell note(std::uint8_t effect, std::uint8_t parameter, std::uint8_t volumeColumn = 0) {
    return Cell{C4, 1, volumeColumn, effect, parameter};
}
// Neither note nor instrument, so the effect works on the state left by earlier rows. Parameter 0
// is how the cases ask for an effect's memory.
Cell fx(std::uint8_t effect, std::uint8_t parameter, std::uint8_t volumeColumn = 0) {
    return Cell{0, 0, volumeColumn, effect, parameter};
}
Cell column(std::uint8_t volumeColumn) {
    return Cell{0, 0, volumeColumn, 0, 0};
}

// The length of expected decides how many ticks run, and tempo how many of them belong to a row:
// nine values at tempo 3 cover three rows. Cases are filled by position, so new fields belong at
// the end with a default.
struct TickCase {
    std::string name;
    std::vector<Cell> rows;  // channel 0, one cell per row
    Observe observe;
    std::vector<int> expected;  // after each tick, from the first row tick on
    std::uint16_t tempo = 3;
    std::uint16_t flags = 1;  // 1 linear table, 0 Amiga
    std::function<void(xmtest::Module&)> adjust = nullptr;
};

// C-4 with the linear table is period 4608; the test sample has volume 48, panning 128.
std::vector<TickCase> pitchCases() {
    // Portamento parameters count four period units: 1xx with 2 gives 4608, 4600, 4592, and Fx
    // with 1 counts as 16, so 64 per tick. A linear semitone is 64 units, hence arpeggio 0x37
    // gives 192 and 448. Vibrato rounds down, which makes it lopsided: 127 * 15 / 64 is 29.8, so
    // the peak is 29 and the trough -30. Fine portamento remembers each direction separately: E10
    // after E12 and E23 moves by 2 * 4 = 8 again, from 4612 to 4604.
    return {
        {"1xx portamento up with memory",
         {note(0x1, 2), fx(0x1, 0)},
         period,
         {4608, 4600, 4592, 4592, 4584, 4576}},
        {"1xx never below 56, also from below", {Cell{96, 1, 0, 0x1, 0xFF}}, period, {1600, 580, 56}},
        {"2xx portamento down", {note(0x2, 3)}, period, {4608, 4620, 4632}},
        {"3xx tone portamento keeps the pitch and slides to the note",
         {Cell{C4, 1}, Cell{53, 0, 0, 0x3, 8}, fx(0x3, 0)},
         period,
         {4608, 4608, 4608, 4608, 4576, 4544, 4544, 4512, 4480}},
        {"3xx stops at the target",
         {Cell{C4, 1}, Cell{50, 0, 0, 0x3, 0x20}},
         period,
         {4608, 4608, 4608, 4608, 4544, 4544}},
        {"volume column Fx tone portamento at 16 x speed",
         {Cell{C4, 1}, Cell{57, 0, 0xF1}},
         period,
         {4608, 4608, 4608, 4608, 4544, 4480}},
        {"0xy arpeggio, linear", {note(0x0, 0x37)}, periodOffset, {0, 192, 448, 0, 192, 448}, 6},
        {"0xy arpeggio, Amiga: period differences that raise the pitch",
         {note(0x0, 0x0C)},
         periodOffset,
         {0, 0, -856, 0, 0, -856},
         6,
         0},
        {"4xy vibrato, sine, depth 15: steps on the row tick too",
         {note(0x4, 0x4F)},
         periodOffset,
         {0, 11, 21, 27, 29, 27, 21, 11},
         8},
        {"4xy vibrato reaches -30 at the trough",
         {note(0x4, 0x8F)},
         periodOffset,
         {0, 21, 29, 21, 0, -22, -30, -22},
         8},
        {"E4y square vibrato",
         {Cell{C4, 1, 0, 0xE, 0x42}, fx(0x4, 0xF8), fx(0x4, 0)},
         periodOffset,
         {0, 0, 0, 15, 15, 15, -16, -16, 15}},
        {"volume column vibrato speed then depth",
         {Cell{C4, 1, 0xA8}, column(0xBF)},
         periodOffset,
         {0, 0, 0, 0, 0, 21}},
        {"E1y / E2y fine portamento on the row tick only",
         {note(0xE, 0x12), fx(0xE, 0x23), fx(0xE, 0x10)},
         period,
         {4600, 4600, 4600, 4612, 4612, 4612, 4604, 4604, 4604}},
        {"X1y / X2y extra fine portamento",
         {note(0x21, 0x12), fx(0x21, 0x25), fx(0x21, 0x10)},
         period,
         {4606, 4606, 4606, 4611, 4611, 4611, 4609, 4609, 4609}},
        {"E5y sets the sample's finetune for later notes",
         {note(0xE, 0x5F), Cell{C4, 1}},
         period,
         {4608, 4608, 4608, 4601, 4601, 4601}},
    };
}

// Slides differ in the ticks they act on: Axy leaves the row tick alone (48, 46, 44), column 0x6y
// includes it (46, 44, 42), and 0x8y acts there only. EAy and EBy share one memory that keeps the
// direction as well: after EB6, EA0 goes down by 6 again, from 46 to 40.
std::vector<TickCase> volumeCases() {
    // Tremor lasts one tick longer than each digit, so T21 is 3 ticks on and 2 off, and its offset
    // of -48 cancels the sample volume exactly. Retrigger 0x63 takes two thirds on tick 3 (48 to
    // 32), then 0x71 halves on each later tick: 16, 8, 4. Tremolo offsets stay apart from the
    // volume until a row without the effect, where 48 plus the last offset is held at 64.
    return {
        {"Axy volume slide on later ticks, memory",
         {note(0xA, 0x02), fx(0xA, 0x30), fx(0xA, 0x00)},
         volume,
         {48, 46, 44, 44, 47, 50, 50, 53, 56}},
        {"volume column 0x6y slides on every tick", {Cell{C4, 1, 0x62}}, volume, {46, 44, 42}},
        {"volume column 0x8y on the row tick only",
         {Cell{C4, 1, 0x82}, column(0x93)},
         volume,
         {46, 46, 46, 49, 49, 49}},
        {"volume column sets the volume",
         {Cell{C4, 1, 0x30}, column(0x50), column(0x55)},
         volume,
         {32, 32, 32, 64, 64, 64, 64, 64, 64}},
        {"Cxx sets the volume, limited to 64", {note(0xC, 0x20), fx(0xC, 0x50)}, volume, {32, 32, 32, 64}},
        {"EAy / EBy fine volume slide with a shared memory",
         {note(0xE, 0xA4), fx(0xE, 0xB6), fx(0xE, 0xA0)},
         volume,
         {52, 52, 52, 46, 46, 46, 40, 40, 40}},
        {"ECy cuts at tick y", {note(0xE, 0xC1)}, volume, {48, 0, 0}},
        {"EC0 cuts on the row tick", {note(0xE, 0xC0)}, volume, {0, 0, 0}},
        {"Rxy retriggers with a volume change every y ticks",
         {note(0x1B, 0x12)},
         volume,
         {48, 48, 47, 47, 46, 46},
         6},
        {"R mode 6 and 7", {note(0x1B, 0x63), fx(0x1B, 0x71)}, volume, {48, 48, 48, 32, 32, 16, 8, 4}, 4},
        {"T21 tremor: 3 audible ticks, 2 silent",
         {note(0x1D, 0x21), fx(0x1D, 0)},
         volumeOffset,
         {0, 0, 0, -48, -48, 0, 0, 0, -48, -48},
         5},
        {"T00 alternates", {note(0x1D, 0x00)}, volumeOffset, {0, -48, 0, -48}, 4},
        {"7xy tremolo on later ticks", {note(0x7, 0x8F)}, volumeOffset, {0, 0, 42, 59}, 4},
        {"the last tremolo offset stays in the volume",
         {note(0x7, 0x8F), fx(0x7, 0), Cell{}},
         volume,
         {48, 48, 48, 48, 48, 48, 64}},
        {"Gxx sets the global volume, at most 64",
         {note(0x10, 0x20), fx(0x10, 0x80)},
         globalVolume,
         {32, 32, 32, 64}},
        {"Hxy slides the global volume on later ticks",
         {note(0x10, 0x20), fx(0x11, 0x02), fx(0x11, 0x30)},
         globalVolume,
         {32, 32, 32, 32, 30, 28, 28, 31, 34}},
        {"Kxx keys off without an envelope: silent at once",
         {note(0, 0), fx(0x14, 0x05)},
         envelopeVolume,
         {64, 64, 64, 0, 0, 0}},
        {"key-off note without an envelope",
         {note(0, 0), Cell{enginetest::KeyOff}},
         envelopeVolume,
         {64, 64, 64, 0, 0, 0}},
    };
}

// Volume column slides are not clamped: from 16, three steps of 8 end at -8, and three steps of 15
// then lead to 7, 22, 37. Clamping at 0 would shift the last three values. Pxy waits for the later
// ticks and remembers its parameter.
std::vector<TickCase> panningCases() {
    return {
        {"8xx sets the panning", {note(0x8, 0x40)}, panning, {64, 64, 64}},
        {"Pxy slides on later ticks, limited",
         {note(0x19, 0x80), fx(0x19, 0x00), fx(0x19, 0x0F)},
         panning,
         {128, 136, 144, 144, 152, 160, 160, 145, 130}},
        {"E8y sets 16 y", {note(0xE, 0x8C)}, panning, {192, 192, 192}},
        {"volume column panning: set, and slides on every tick without limit",
         {Cell{C4, 1, 0xC1}, column(0xD8), column(0xEF)},
         panning,
         {16, 16, 16, 8, 0, -8, 7, 22, 37}},
    };
}

// Because a retrigger also swaps voices, E92 at tempo 6 shows 0, 0, 1, 1, 0, 0. The 9xx parameter
// counts 256 values: 0x01 starts at 256, while 0x20 asks for 8192, past the loop end at 4096, so
// the voice stays the same.
std::vector<TickCase> noteCases() {
    return {
        {"a note on an idle voice starts there; the next moves to the partner",
         {Cell{C4, 1}, Cell{C4, 1}, Cell{C4, 1}},
         voiceInPair,
         {0, 0, 0, 1, 1, 1, 0}},
        {"tone portamento with a note starts no note",
         {Cell{C4, 1}, Cell{50, 1, 0, 0x3, 1}},
         voiceInPair,
         {0, 0, 0, 0}},
        {"E9y retriggers every y ticks", {note(0xE, 0x92)}, voiceInPair, {0, 0, 1, 1, 0, 0}, 6},
        {"EDy delays the note start to tick y", {note(0xE, 0xD2)}, hasSample, {0, 0, 1}},
        {"ED0 plays the note at once", {note(0xE, 0xD0)}, hasSample, {1, 1, 1}},
        {"EDy past the row's ticks starts no note", {note(0xE, 0xD5), Cell{}}, hasSample, {0, 0, 0, 0}},
        {"9xx offset waits in the voice and is used by the note start",
         {fx(0x9, 0x01), Cell{C4, 1}},
         voicePosition,
         {0, 0, 0, 256}},
        {"9xx without a note leaves the offset waiting",
         {Cell{C4, 1}, fx(0x9, 0x02)},
         voiceStartOffset,
         {0, 0, 0, 512}},
        {"9xx at or past the loop end starts no note and rewinds",
         {Cell{C4, 1}, note(0x9, 0x20)},
         voiceInPair,
         {0, 0, 0, 0}},
    };
}

void runCase(const TickCase& c) {
    // The 64 rows keep the pattern's end out of reach, since the longest lists hold ten values.
    xmtest::Module m = enginetest::oneColumnModule(c.rows, c.tempo, 1, 64);
    m.flags = c.flags;
    // The default tone has 64 values, which even the smallest 9xx offset of 256 would overrun, so
    // a longer sample is needed here.
    m.instruments = {enginetest::toneInstrument(4096)};
    // The hook runs after the defaults and before the load, because load writes the module to
    // bytes and later edits to m would not reach the engine.
    if (c.adjust) c.adjust(m);
    // A fatal assertion returns only from this function, so the ticks below never run on a module
    // that failed to load.
    ASSERT_TRUE(enginetest::load(m));
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        enginetest::TickPlace place{};
        ASSERT_TRUE(enginetest::runTick(false, &place));
        // A mismatch does not stop the loop, so one run reports all the wrong ticks of a case.
        EXPECT_EQ(c.observe(), c.expected[i]) << c.name << ": row " << place.row << ", tick " << place.tick
                                              << " (tick " << i << " of the case)";
    }
}

class EffectTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(EffectTicks, ChannelStateAfterEveryTick) {
    runCase(GetParam());
}

// GoogleTest accepts only letters, digits and underscores here and needs names unique within a
// suite instance, so two cases in one list must not reduce to the same name.
auto caseName = [](const auto& p) { return xmtest::caseName(p.param.name); };

// ValuesIn copies the cases, so the temporary vector may go away. The prefix keeps equal case
// names in different lists apart.
INSTANTIATE_TEST_SUITE_P(Pitch, EffectTicks, ::testing::ValuesIn(pitchCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Volume, EffectTicks, ::testing::ValuesIn(volumeCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Panning, EffectTicks, ::testing::ValuesIn(panningCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Notes, EffectTicks, ::testing::ValuesIn(noteCases()), caseName);

}  // namespace
