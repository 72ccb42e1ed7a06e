// The mixer on hand-made voices and samples: steady gains, ramps, forward loops, ping-pong
// bounces, the sample end and voices outside their sample.

#include <cstring>
#include <memory>
#include <new>
#include <random>

#include "player/mixer/xm_mix.h"
#include "tests/player/engine/engine_support.h"

namespace {

constexpr std::uint64_t One = std::uint64_t{1} << 32;

// A sample block as the loader builds it: header, values, three spare values, the guard.
class SampleBlock {
  public:
    SampleBlock(std::vector<std::int16_t> values, std::uint8_t loopKind, std::uint32_t loopStart,
                std::uint32_t loopLength)
        : storage_((sizeof(XmSample) + (values.size() + 3) * 2) / 8 + 1) {
        sample_ = new (storage_.data()) XmSample{};
        sample_->length = static_cast<std::uint32_t>(values.size());
        sample_->loopKind = loopKind;
        sample_->loopStart = loopKind == 0 ? 0 : loopStart;
        sample_->loopLength = loopKind == 0 ? sample_->length : loopLength;
        std::copy(values.begin(), values.end(), sample_->data());
        const std::uint32_t loopEnd = sample_->loopStart + sample_->loopLength;
        if (loopKind == 1) sample_->data()[loopEnd] = sample_->data()[sample_->loopStart];
        if (loopKind == 2) sample_->data()[loopEnd] = sample_->data()[loopEnd - 1];
    }
    XmSample& sample() { return *sample_; }

  private:
    std::vector<std::uint64_t> storage_;
    XmSample* sample_;
};

std::vector<std::int16_t> hundreds(int count) {
    std::vector<std::int16_t> values;
    for (int i = 0; i < count; ++i) values.push_back(static_cast<std::int16_t>(100 * i));
    return values;
}

// A playing voice at steady gains (no ramp pending): left target and current `left`, right 0.
XmVoice steadyVoice(XmSample& sample, std::uint64_t step, std::int32_t left = 255, std::int32_t right = 0) {
    XmVoice voice{};
    voice.sample = &sample;
    voice.stepWhole = static_cast<std::uint32_t>(step >> 32);
    voice.stepFraction = static_cast<std::uint32_t>(step);
    voice.leftGainTarget = voice.leftGainCurrent = voice.leftRampTarget = static_cast<std::int16_t>(left);
    voice.rightGainTarget = voice.rightGainCurrent = voice.rightRampTarget = static_cast<std::int16_t>(right);
    return voice;
}

std::vector<float> mix(XmVoice& voice, std::uint32_t frames) {
    std::vector<float> out(2 * frames, 0.0f);
    XmMixVoice(voice, out.data(), frames);
    return out;
}

void expectLeft(const std::vector<float>& out, const std::vector<float>& expected, const char* what) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 0.01) << what << ", frame " << i;
    }
}

TEST(Mixer, SteadyGainsAddValueTimesGainOver255) {
    SampleBlock block(std::vector<std::int16_t>(100, 1000), 0, 0, 0);
    XmVoice voice = steadyVoice(block.sample(), One, 63, 64);
    const auto out = mix(voice, 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], 1000.0f * 63 / 255) << "frame " << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], 1000.0f * 64 / 255) << "frame " << i;
    }
    EXPECT_EQ(voice.position, 9u);
}

TEST(Mixer, InterpolatesWithTheTopBitsOfTheFraction) {
    SampleBlock block(hundreds(8), 0, 0, 0);
    XmVoice voice = steadyVoice(block.sample(), One / 4);
    expectLeft(mix(voice, 6), {0, 25, 50, 75, 100, 125}, "quarter steps");
}

// Interpolated values at the edges of the integer formula a + (((b - a) * w) >> 31), w the top
// 31 bits of the fraction: products just below, at and just above a whole number, both signs of
// the difference, the largest differences, and the weight halves the SSE2 path splits.
struct InterpolationCase {
    const char* name;
    std::int16_t a;
    std::int16_t b;
    std::uint32_t fraction;
    std::int32_t expected;
};

const InterpolationCase interpolationCases[] = {
    {"weight 0", 700, -700, 1, 700},
    {"half exactly", 0, 2, 0x80000000u, 1},
    {"just below one", 0, 2, 0x7FFFFFFEu, 0},
    {"lowest fraction bit is dropped", 0, 2, 0x7FFFFFFFu, 0},
    {"just above one", 0, 2, 0x80000002u, 1},
    {"negative, just below minus one", 0, -2, 0x80000002u, -2},
    {"negative, minus one exactly", 0, -2, 0x80000000u, -1},
    {"negative, just above minus one", 0, -2, 0x7FFFFFFEu, -1},
    {"negative tiny product floors to minus one", 5, 4, 2, 4},
    {"largest rise, largest weight", -32768, 32767, 0xFFFFFFFFu, 32766},
    {"largest fall, largest weight", 32767, -32768, 0xFFFFFFFFu, -32768},
    {"largest fall, smallest weight", 32767, -32768, 2, 32766},
    {"a third of a fall floors past the whole number", 300, 0, 0x55555556u, 199},
    {"third of a fall, one weight step less", 300, 0, 0x55555554u, 200},
    {"low weight half zero", -1000, 31000, 0x40000000u, 7000},
    {"low weight half 0x8000", -1000, 31000, 0x40010000u, 7000},
    {"low weight half all ones", -1000, 31000, 0x4001FFFEu, 7000},
    {"high weight half zero", 32767, -32768, 0x0001FFFEu, 32765},
    {"high weight half zero, rising", -32768, 32767, 0x0001FFFEu, -32767},
};

// Each case as a sample a, b, a, b ... read at the case's fraction on every frame: with every SIMD
// width, at step 0 (the AVX2 kernel takes steps below 2, and its window lies at the end of the
// values when going backward) and at step 2.0 (SSE2 and scalar only); steady and ramping gains,
// forward and backward. 15 frames: a pass of eight, a quad, a pair and a single frame.
TEST(Mixer, InterpolationIsTheExactIntegerFormulaOnEveryPath) {
    constexpr std::uint32_t Frames = 15;
    for (const XmSimdWidth width : enginetest::simdWidths()) {
        const enginetest::UsingWidth narrowed(width);
        for (const InterpolationCase& c : interpolationCases) {
            std::vector<std::int16_t> values;
            for (std::uint32_t i = 0; i < 2 * Frames + 2; ++i) values.push_back(i % 2 == 0 ? c.a : c.b);
            SampleBlock block(values, 0, 0, 0);
            for (const std::uint64_t step : {std::uint64_t{0}, 2 * One}) {
                for (const bool backward : {false, true}) {
                    for (const bool ramping : {false, true}) {
                        XmVoice voice = steadyVoice(block.sample(), step, 255, ramping ? 0 : 255);
                        voice.rightGainCurrent = 255;  // a ramp on the right; the left gain stays exactly 1
                        voice.direction = backward ? 1 : 0;
                        voice.position = backward ? 2 * Frames : 0;
                        voice.positionFraction = c.fraction;
                        const auto out = mix(voice, Frames);
                        for (std::uint32_t i = 0; i < Frames; ++i) {
                            EXPECT_EQ(out[2 * i], static_cast<float>(c.expected))
                                << c.name << ", " << enginetest::nameOf(width) << ", step " << (step >> 32)
                                << (backward ? ", backward" : ", forward")
                                << (ramping ? ", ramping" : ", steady") << ", frame " << i;
                        }
                    }
                }
            }
        }
    }
}

// Voices on a sample of random values, mixed with each SIMD width: every output value and the
// voice afterwards are the same bit for bit as with the scalar kernels. The cases take the AVX2
// kernel in and out (steps just below 2 and above, samples shorter than its window), put its window
// at the end of the values (loops that end there, both directions), end backward runs at the
// first value (the frames of a last, partial pass would lie before it) and mix ramps.
struct SimdWidthCase {
    const char* name;
    std::uint32_t length;
    std::uint8_t loopKind;
    std::uint32_t loopStart;
    std::uint32_t loopLength;
    std::uint64_t step;
    std::uint8_t direction;
    std::uint32_t position;
    std::int16_t rightStart;  // the right gain; a different target ramps
    std::int16_t rightTarget;
};

const SimdWidthCase simdWidthCases[] = {
    {"slow forward loop", 300, 1, 100, 200, One / 3 + 7, 0, 5, 255, 255},
    {"forward loop, step just below 2", 300, 1, 100, 200, 2 * One - 1, 0, 5, 255, 255},
    {"forward loop, step 2", 300, 1, 100, 200, 2 * One, 0, 5, 255, 255},
    {"forward loop, step 2.5", 300, 1, 100, 200, 2 * One + One / 2, 0, 5, 255, 255},
    {"forward loop, step 5.3", 300, 1, 100, 200, 5 * One + One * 3 / 10, 0, 5, 255, 255},
    {"tiny step", 300, 0, 0, 0, 1000, 0, 7, 255, 255},
    {"ping-pong at the sample end", 300, 2, 50, 250, One * 77 / 100, 0, 280, 255, 255},
    {"ping-pong backward from the end, step just below 2", 300, 2, 30, 270, 2 * One - 3, 1, 299, 255, 255},
    {"ping-pong from the first value, backward to it", 300, 2, 0, 300, One * 17 / 10, 1, 250, 255, 255},
    {"no loop, runs off the end", 300, 0, 0, 0, One * 3 / 2, 0, 0, 255, 255},
    {"sample shorter than the window", 10, 1, 2, 8, One * 6 / 10, 0, 0, 255, 255},
    {"sample of 14 values, window of all of them", 14, 2, 0, 14, One * 13 / 10, 0, 0, 255, 255},
    {"ramp down", 300, 1, 100, 200, One * 9 / 10, 0, 3, 255, 0},
    {"ramp up, backward", 300, 2, 100, 200, One / 2 + 11, 1, 250, 17, 240},
};

TEST(Mixer, EverySimdWidthMixesTheSameBits) {
    constexpr std::uint32_t Frames = 1000;
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> value(-32768, 32767);
    for (const SimdWidthCase& c : simdWidthCases) {
        std::vector<std::int16_t> values(c.length);
        for (std::int16_t& v : values) v = static_cast<std::int16_t>(value(random));
        SampleBlock block(values, c.loopKind, c.loopStart, c.loopLength);
        const auto fraction = static_cast<std::uint32_t>(random());
        const auto mixWith = [&](XmSimdWidth width, XmVoice& voice) {
            const enginetest::UsingWidth narrowed(width);
            voice = steadyVoice(block.sample(), c.step, 200, c.rightStart);
            voice.rightGainTarget = c.rightTarget;
            voice.direction = c.direction;
            voice.position = c.position;
            voice.positionFraction = fraction;
            return mix(voice, Frames);
        };
        XmVoice reference{};
        const auto expected = mixWith(XmSimdWidth::Scalar, reference);
        for (const XmSimdWidth width : enginetest::simdWidths()) {
            XmVoice voice{};
            const auto out = mixWith(width, voice);
            EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0)
                << c.name << ", " << enginetest::nameOf(width);
            EXPECT_EQ(voice.sample, reference.sample) << c.name << ", " << enginetest::nameOf(width);
            EXPECT_EQ(voice.position, reference.position) << c.name << ", " << enginetest::nameOf(width);
            EXPECT_EQ(voice.positionFraction, reference.positionFraction)
                << c.name << ", " << enginetest::nameOf(width);
            EXPECT_EQ(voice.direction, reference.direction) << c.name << ", " << enginetest::nameOf(width);
            EXPECT_EQ(voice.rightGainCurrent, reference.rightGainCurrent)
                << c.name << ", " << enginetest::nameOf(width);
        }
    }
}

TEST(Mixer, RampFadesInOver139Frames) {
    SampleBlock block(std::vector<std::int16_t>(1000, 1000), 0, 0, 0);
    XmVoice voice = steadyVoice(block.sample(), One, 0, 0);
    voice.rightGainTarget = 128;
    const auto out = mix(voice, 200);
    EXPECT_EQ(out[1], 0.0f) << "the first frame is still silent";
    EXPECT_NEAR(out[2 * 69 + 1], 1000.0 * 69 / 139 * 128 / 255, 0.05);
    EXPECT_NEAR(out[2 * 138 + 1], 1000.0 * 138 / 139 * 128 / 255, 0.05);
    EXPECT_FLOAT_EQ(out[2 * 139 + 1], 1000.0f * 128 / 255) << "after the ramp: the target";
    EXPECT_EQ(out[2 * 150], 0.0f);
    EXPECT_EQ(voice.rampFramesLeft, 0);
    EXPECT_EQ(voice.rightGainCurrent, 128);
}

TEST(Mixer, ChangeDuringARampStartsFromTheGainsReached) {
    SampleBlock block(std::vector<std::int16_t>(1000, 1000), 0, 0, 0);
    XmVoice voice = steadyVoice(block.sample(), One, 0, 0);
    voice.rightGainTarget = 128;
    mix(voice, 70);
    EXPECT_EQ(voice.rightGainCurrent, 64) << "70 / 139 of 128, rounded";
    EXPECT_EQ(voice.rampFramesLeft, 69);
    voice.rightGainTarget = 0;
    const auto out = mix(voice, 140);
    EXPECT_NEAR(out[1], 1000.0 * 64 / 255, 0.01);
    EXPECT_NEAR(out[2 * 70 + 1], 1000.0 * 64 / 255 * 69 / 139, 0.05);
    EXPECT_EQ(out[2 * 139 + 1], 0.0f);
    EXPECT_EQ(voice.rightGainCurrent, 0);
}

TEST(Mixer, ForwardLoopContinuesAtLoopStartPlusTheOvershoot) {
    SampleBlock block(hundreds(8), 1, 2, 4);
    XmVoice voice = steadyVoice(block.sample(), One);
    expectLeft(mix(voice, 11), {0, 100, 200, 300, 400, 500, 200, 300, 400, 500, 200}, "step 1");
}

TEST(Mixer, StepLargerThanTheLoopWrapsByWholeLoops) {
    SampleBlock block(hundreds(8), 1, 2, 4);
    XmVoice voice = steadyVoice(block.sample(), 5 * One);
    expectLeft(mix(voice, 8), {0, 500, 200, 300, 400, 500, 200, 300}, "step 5");
}

TEST(Mixer, PingPongBouncesAtBothEnds) {
    SampleBlock block(hundreds(8), 2, 2, 4);
    XmVoice voice = steadyVoice(block.sample(), One);
    // Going back from just below 6 (2 * end - position - 2^-32), each value lies a hair above the
    // one below it: the integer interpolation floors 400 + 100 * (1 - 2^-31) to 499.
    expectLeft(mix(voice, 15), {0, 100, 200, 300, 400, 500, 500, 499, 399, 299, 200, 300, 400, 500, 500},
               "step 1");
}

TEST(Mixer, PingPongWithAStepBeyondTheLoopBouncesUntilInside) {
    SampleBlock block(hundreds(8), 2, 2, 4);
    XmVoice voice = steadyVoice(block.sample(), 5 * One);
    expectLeft(mix(voice, 4), {0, 500, 200, 499}, "step 5");
    EXPECT_EQ(voice.position, 4u);
    EXPECT_EQ(voice.positionFraction, 0u);
    EXPECT_EQ(voice.direction, 0);
}

TEST(Mixer, SampleWithoutLoopStopsAndItsLastValueMeetsTheGuardZero) {
    SampleBlock block(std::vector<std::int16_t>(4, 1000), 0, 0, 0);
    XmVoice voice = steadyVoice(block.sample(), One / 2);
    expectLeft(mix(voice, 10), {1000, 1000, 1000, 1000, 1000, 1000, 1000, 500, 0, 0}, "half steps");
    EXPECT_EQ(voice.sample, nullptr);
    EXPECT_EQ(voice.position, 0u);
}

TEST(Mixer, EmptySampleEndsAtOnce) {
    SampleBlock block({}, 0, 0, 0);
    XmVoice voice = steadyVoice(block.sample(), One);
    expectLeft(mix(voice, 4), {0, 0, 0, 0}, "empty");
    EXPECT_EQ(voice.sample, nullptr);
}

TEST(Mixer, VoiceOutsideItsSampleIsSkippedUnchanged) {
    SampleBlock block(std::vector<std::int16_t>(4, 1000), 0, 0, 0);
    XmVoice voice = steadyVoice(block.sample(), One);
    voice.position = 200;
    expectLeft(mix(voice, 4), {0, 0, 0, 0}, "outside");
    EXPECT_EQ(voice.position, 200u);
    EXPECT_EQ(voice.sample, &block.sample());
}

TEST(Mixer, TinyStepUsesTheFixedDivisorAndMovesOn) {
    SampleBlock block(hundreds(8), 0, 0, 0);
    XmVoice voice = steadyVoice(block.sample(), 100);
    mix(voice, 1000);
    EXPECT_EQ(voice.position, 0u);
    EXPECT_EQ(voice.positionFraction, 100000u);
}

// A backward segment toward a loop start of 0 whose frame count is rounded up may put its last
// frame a hair before the first value: it must read the first value, not one before it.
TEST(Mixer, BackwardSegmentNeverReadsBeforeTheFirstValue) {
    SampleBlock block(std::vector<std::int16_t>(4, 1000), 2, 0, 4);
    const std::uint64_t step = 256ull * 34952 + 255;         // frames-to-end estimate 1000
    const std::uint64_t start = 256ull * (999 * 34952 + 1);  // the 1000th frame lands before 0
    XmVoice voice = steadyVoice(block.sample(), step);
    voice.position = static_cast<std::uint32_t>(start >> 32);
    voice.positionFraction = static_cast<std::uint32_t>(start);
    voice.direction = 1;
    const auto out = mix(voice, 1000);
    EXPECT_NEAR(out[2 * 999], 1000.0, 0.01);
    EXPECT_EQ(voice.direction, 0) << "bounced at the start";
    EXPECT_LT(voice.position, 4u);
}

// A forward loop at 0 whose end the estimate stops a hair short of wraps to the first value
// instead of before it (where the voice would stand outside its sample for good).
TEST(Mixer, ForwardLoopStoppedShortOfItsEndStaysInside) {
    SampleBlock block({50, 100, 200, 300}, 1, 0, 4);
    XmVoice voice = steadyVoice(block.sample(), One);
    voice.position = 1;
    voice.positionFraction = static_cast<std::uint32_t>(One - 200);
    const auto out = mix(voice, 3);
    EXPECT_NEAR(out[4], 50.0, 0.01) << "the third frame plays the first value";
    EXPECT_EQ(voice.sample, &block.sample());
    EXPECT_EQ(voice.position, 1u);
}

TEST(Mixer, AllVoicesOfTheModuleAddUp) {
    xmtest::Module m = enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1, 0x50}}, 3, 2);
    m.patterns[0].cells[1] = xmtest::Cell{enginetest::C4, 1, 0x50};
    ASSERT_TRUE(enginetest::load(m));
    ASSERT_TRUE(enginetest::runTick());
    std::vector<float> both(2 * 200, 0.0f);
    XmMixVoices(xmState.module, both.data(), 200);
    ASSERT_TRUE(enginetest::load(m));
    ASSERT_TRUE(enginetest::runTick());
    std::vector<float> one(2 * 200, 0.0f);
    XmMixVoice(xmState.module.voices[0], one.data(), 200);
    for (int i = 0; i < 400; ++i) EXPECT_FLOAT_EQ(both[i], 2 * one[i]) << "value " << i;
}

}  // namespace
