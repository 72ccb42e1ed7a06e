// Song position and flow: which rows the row ticks play, how long rows last, and the end.

#include <utility>

#include "tests/player/engine/engine_support.h"

namespace {

using enginetest::Cell;
using enginetest::TickPlace;

using Place = std::pair<std::uint32_t, std::uint32_t>;  // order position, row

// Two channels; each pattern's cells given as (row, channel, cell).
struct Placed {
    std::uint16_t row;
    std::uint16_t channel;
    Cell cell;
};

struct PatternPlan {
    std::uint16_t rows;
    std::vector<Placed> cells;
};

xmtest::Module flowModule(const std::vector<PatternPlan>& patterns, std::vector<std::uint8_t> orders,
                          std::uint16_t restart = 0) {
    xmtest::Module m;
    m.channels = 2;
    m.tempo = 2;
    m.orders = std::move(orders);
    m.restartPosition = restart;
    m.patterns.clear();
    for (const PatternPlan& plan : patterns) {
        std::vector<Cell> cells(std::size_t{plan.rows} * 2);
        for (const Placed& p : plan.cells) cells[std::size_t{p.row} * 2 + p.channel] = p.cell;
        m.patterns.push_back(xmtest::pattern(plan.rows, cells));
    }
    return m;
}

Cell fx(std::uint8_t effect, std::uint8_t parameter) {
    return Cell{0, 0, 0, effect, parameter};
}

struct FlowCase {
    std::string name;
    xmtest::Module module;
    std::vector<Place> rows;  // positions of the first row ticks, in order
};

std::vector<FlowCase> flowCases() {
    const PatternPlan two{2, {}};
    const PatternPlan sixteen{16, {}};
    return {
        {"rows then orders then the restart position",
         flowModule({two, two}, {0, 1}),
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}},
        {"restart position 1", flowModule({two, two}, {0, 1}, 1), {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 0}}},
        {"restart position past the song length plays order 0",
         flowModule({two, two}, {0, 1}, 5),
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}}},
        {"jump then break in one row: jump's order, break's row",
         flowModule({{4, {{0, 0, fx(0xB, 5)}, {0, 1, fx(0xD, 0x10)}}}, sixteen}, {0, 0, 0, 0, 0, 1, 1}),
         {{0, 0}, {5, 10}, {5, 11}}},
        {"break then jump in one row: jump's order, row 0",
         flowModule({{4, {{0, 0, fx(0xD, 0x10)}, {0, 1, fx(0xB, 5)}}}, sixteen}, {0, 0, 0, 0, 0, 1, 1}),
         {{0, 0}, {5, 0}, {5, 1}}},
        {"jump past the song length goes to order 0",
         flowModule({{2, {{1, 0, fx(0xB, 9)}}}, two}, {1, 0}),
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}}},
        {"break on the last order goes to order 0, not the restart position",
         flowModule({two, {2, {{0, 1, fx(0xD, 0x01)}}}}, {0, 1}, 1),
         {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}}},
        {"break past the next pattern's rows plays its row 0",
         flowModule({{2, {{0, 0, fx(0xD, 0x20)}}}, {4, {}}}, {0, 1}),
         {{0, 0}, {1, 0}, {1, 1}}},
        {"pattern loop E60 then E62 plays the rows three times",
         flowModule({{4, {{1, 0, fx(0xE, 0x60)}, {2, 0, fx(0xE, 0x62)}}}}, {0}),
         {{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 3}, {0, 0}}},
        {"pattern loop after a break changes only the row",
         flowModule({{2, {{1, 0, fx(0xD, 0x01)}, {1, 1, fx(0xE, 0x61)}}}, {4, {}}}, {0, 1}),
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"loop row kept from an earlier pattern",
         flowModule({{4, {{1, 0, fx(0xE, 0x60)}}}, {4, {{2, 0, fx(0xE, 0x61)}}}, {4, {}}}, {0, 1, 2}),
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 1}, {1, 2}, {1, 3}, {2, 0}}},
    };
}

class SongFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(SongFlow, RowTicksVisitTheExpectedRows) {
    const FlowCase& c = GetParam();
    ASSERT_TRUE(enginetest::load(c.module));
    std::vector<Place> visited;
    for (int tick = 0; tick < 400 && visited.size() < c.rows.size(); ++tick) {
        TickPlace place{};
        ASSERT_TRUE(enginetest::runTick(false, &place));
        if (place.tick == 0) visited.emplace_back(place.order, place.row);
    }
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE(c.name + ", row tick " + std::to_string(i));
        ASSERT_LT(i, visited.size());
        EXPECT_EQ(visited[i].first, c.rows[i].first) << "order position";
        EXPECT_EQ(visited[i].second, c.rows[i].second) << "row";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SongFlow, ::testing::ValuesIn(flowCases()),
                         [](const auto& p) { return xmtest::caseName(p.param.name); });

// Tick counters seen by the ticks of the first rows of a one-column module.
std::vector<std::uint32_t> tickCounters(const std::vector<Cell>& column, std::uint16_t tempo, int ticks) {
    std::vector<std::uint32_t> counters;
    EXPECT_TRUE(enginetest::load(enginetest::oneColumnModule(column, tempo)));
    for (int i = 0; i < ticks; ++i) {
        TickPlace place{};
        enginetest::runTick(false, &place);
        counters.push_back(place.tick);
    }
    return counters;
}

TEST(SongTiming, FirstTickIsTheRowTickOfOrderZeroRowZero) {
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({Cell{enginetest::C4, 1}})));
    TickPlace place{99, 99, 99};
    ASSERT_TRUE(enginetest::runTick(false, &place));
    EXPECT_EQ(place.order, 0u);
    EXPECT_EQ(place.row, 0u);
    EXPECT_EQ(place.tick, 0u);
    EXPECT_EQ(enginetest::module().samplesLeftInTick, 960u);  // 125 BPM
}

TEST(SongTiming, PatternDelayAddsTicksThatKeepCountingUp) {
    // EE2 at 3 ticks per row: the row lasts 9 ticks, counters 0..8.
    const auto counters = tickCounters({fx(0xE, 0xE2)}, 3, 12);
    const std::vector<std::uint32_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2};
    EXPECT_EQ(counters, expected);
}

TEST(SongTiming, SpeedZeroMakesEveryTickARowTick) {
    const auto counters = tickCounters({fx(0xF, 0x00), Cell{}, Cell{}, Cell{}}, 3, 4);
    EXPECT_EQ(counters, (std::vector<std::uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(enginetest::module().row, 3u);
}

TEST(SongTiming, SpeedChangeAppliesToItsOwnRow) {
    const auto counters = tickCounters({fx(0xF, 0x02), Cell{}, fx(0xF, 0x1F)}, 4, 6);
    EXPECT_EQ(counters, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(enginetest::module().ticksPerRow, 31u);
}

struct BpmCase {
    std::uint8_t parameter;
    std::uint32_t samplesPerTick;
};

class SongBpm : public ::testing::TestWithParam<BpmCase> {};

TEST_P(SongBpm, AppliesToTheTickThatSetsIt) {
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({fx(0xF, GetParam().parameter)})));
    ASSERT_TRUE(enginetest::runTick());
    EXPECT_EQ(enginetest::module().samplesLeftInTick, GetParam().samplesPerTick);
}

INSTANTIATE_TEST_SUITE_P(Cases, SongBpm,
                         ::testing::Values(BpmCase{0x20, 3750}, BpmCase{0x7D, 960}, BpmCase{0xFF, 470}),
                         [](const auto& p) {
                             return std::string("F").append(std::to_string(p.param.parameter));
                         });

// A song that stops at its end plays its last row to the last tick: the row tick that would
// follow it ends the song. Ticks counted are those that ran before the end.
struct EndCase {
    std::string name;
    std::vector<Cell> column;  // one pattern of column.size() rows, 3 ticks per row
    int ticks;                 // ticks that run before the end
    std::uint32_t lastTick;    // the tick counter of the last of them
};

class SongEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SongEnd, NoLoopEndsAfterTheLastRowHasPlayedAllItsTicks) {
    const auto rows = static_cast<std::uint16_t>(GetParam().column.size());
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule(GetParam().column, 3, 1, rows), true));
    int ticks = 0;
    TickPlace last{};
    TickPlace place{};
    while (enginetest::runTick(true, &place) && ticks < 100) {
        last = place;
        ++ticks;
    }
    EXPECT_EQ(ticks, GetParam().ticks);
    EXPECT_EQ(last.row, rows - 1u);  // the last row was the last to play
    EXPECT_EQ(last.tick, GetParam().lastTick);
    EXPECT_FALSE(enginetest::runTick(true));  // and the song stays ended
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SongEnd,
    ::testing::Values(EndCase{"three_plain_rows", {Cell{}, Cell{}, Cell{}}, 9, 2},
                      // EE2 on the last row: it lasts 3 + 2 x 3 ticks.
                      EndCase{"pattern_delay_on_the_last_row", {Cell{}, Cell{}, fx(0xE, 0xE2)}, 15, 8},
                      // F06 on the last row: it lasts 6 ticks.
                      EndCase{"speed_set_on_the_last_row", {Cell{}, Cell{}, fx(0xF, 0x06)}, 12, 5}),
    [](const auto& p) { return p.param.name; });

TEST(SongEnd, WithoutNoLoopTheSongGoesOn) {
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({Cell{}, Cell{}})));
    for (int ticks = 0; ticks < 100; ++ticks) ASSERT_TRUE(enginetest::runTick(false));
}

TEST(SongLength, MeasuredWithoutMixingAndLeavesTheSongAtItsStart) {
    // Rows 0..1 at 3 ticks, F06 on row 2 (6 ticks), F20 on row 3 (6 ticks at 32 BPM), and the
    // last row, 4, plays all its 6 ticks at 32 BPM before the song ends.
    ASSERT_TRUE(
        enginetest::load(enginetest::oneColumnModule({Cell{}, Cell{}, fx(0xF, 0x06), fx(0xF, 0x20)})));
    const XmSongLength length = XmMeasureSong(xmState.module, 3600ull * XmOutputRate);
    EXPECT_TRUE(length.ends);
    EXPECT_EQ(length.rows, 5u);
    EXPECT_EQ(length.frames, 2u * 3 * 960 + 6 * 960 + 2 * 6 * 3750);
    EXPECT_EQ(enginetest::module().ticksPerRow, 3u);
    EXPECT_EQ(enginetest::module().pendingRow, 0);
    TickPlace place{};
    ASSERT_TRUE(enginetest::runTick(false, &place));
    EXPECT_EQ(place.row, 0u);
}

TEST(SongLength, ASongThatJumpsBackRepeatsFromTheJumpTarget) {
    // Rows 0 and 1 play, then B00 takes the song back to order position 0, row 0.
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({Cell{}, fx(0xB, 0)})));
    const XmSongLength length = XmMeasureSong(xmState.module, XmOutputRate * 60);
    EXPECT_FALSE(length.ends);
    EXPECT_TRUE(length.loops);
    EXPECT_EQ(length.rows, 2u);
    EXPECT_EQ(length.frames, 2u * 3 * 960);
    EXPECT_EQ(length.loopOrder, 0u);
    EXPECT_EQ(length.loopRow, 0u);
}

TEST(SongLength, APatternLoopIsNotTheSongComingBack) {
    // E60 on row 0, E62 on row 1: rows 0 and 1 play three times, then the last row, 2.
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({fx(0xE, 0x60), fx(0xE, 0x62)})));
    const XmSongLength length = XmMeasureSong(xmState.module, XmOutputRate * 60);
    EXPECT_TRUE(length.ends);
    EXPECT_FALSE(length.loops);
    EXPECT_EQ(length.rows, 7u);
}

TEST(SongLength, APatternBreakBackToTheStartRepeats) {
    // D00 on row 1 of the last (only) order position goes to order position 0, row 0.
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({Cell{}, fx(0xD, 0x00), Cell{}})));
    const XmSongLength length = XmMeasureSong(xmState.module, XmOutputRate * 60);
    EXPECT_TRUE(length.loops);
    EXPECT_EQ(length.rows, 2u);
}

// Where the song first plays a row, walked from its start; rows it never plays have no frame.
// A row is 3 ticks of 960 frames.
TEST(SongLength, FrameOfTheFirstPlayOfARow) {
    constexpr std::uint64_t kRow = 3 * 960;
    // Order position 0 row 0 breaks to row 1 of order position 1 (D01), which plays rows 1..3.
    xmtest::Module broken = enginetest::oneColumnModule({fx(0xD, 0x01), Cell{}, Cell{}});
    broken.orders = {0, 0};
    // Rows 0 and 1, then B00 takes the song back to its start.
    const xmtest::Module jumping = enginetest::oneColumnModule({Cell{}, fx(0xB, 0)});
    const struct {
        const char* name;
        const xmtest::Module& module;
        std::uint32_t order;
        std::uint32_t row;
        std::optional<std::uint64_t> frame;
    } kCases[] = {
        {"the first row", broken, 0, 0, 0},
        {"an order position entered by a break", broken, 1, XmAnyRow, kRow},
        {"the row a break lands on", broken, 1, 1, kRow},
        {"a later row", broken, 1, 3, 3 * kRow},
        {"a row the break skips", broken, 1, 0, std::nullopt},
        {"an order position past the song", broken, 2, XmAnyRow, std::nullopt},
        {"the row a repeating song returns to", jumping, 0, 0, 0},
        {"the jump's row", jumping, 0, 1, kRow},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(enginetest::load(c.module));
        EXPECT_EQ(XmFrameOfRow(xmState.module, c.order, c.row, XmOutputRate * 60), c.frame);
        EXPECT_EQ(enginetest::module().pendingRow, 0) << "the song is left at its start";
    }
}

}  // namespace
