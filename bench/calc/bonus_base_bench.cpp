// Zero-line purge and set summary over large bases (100,000 and 1,000,000 record lines).
#include "calc/bonus_base.h"
#include "calc/catalogue.h"
#include "calc/summary.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace mekanor::calc;

// The window hands the operation a text it owns. Each iteration refills one buffer, allocated
// once, with the base outside the timed part, so neither copying nor page faults of a fresh
// 60 MB allocation count as the operation's time.
void refill(benchmark::State& state, std::u16string& work, const std::u16string& base) {
    state.PauseTiming();
    work.resize(base.size());
    std::copy(base.cbegin(), base.cend(), work.begin());
    state.ResumeTiming();
}

// Record lines cycling through both catalogues' names and a spread of values; one line in
// eight is a zero line, one in sixteen is a header or blank, as real blocks mix them.
std::u16string makeBase(int lineTotal) {
    Catalogue names = generalCatalogue();
    names.insert(names.end(), governorCatalogue().begin(), governorCatalogue().end());
    const std::u16string_view values[] = {u"19", u"9,9", u"0", u"12,5", u"3", u"0,5", u"100", u"7,7"};
    std::u16string base;
    base.reserve(static_cast<std::size_t>(lineTotal) * 40);
    for (int i = 0; i < lineTotal; ++i) {
        if (i % 16 == 15) {
            appendLine(base, i % 32 == 15 ? kGearHeader : std::u16string_view());
            continue;
        }
        appendLine(base, recordLine(names[static_cast<std::size_t>(i) % names.size()],
                                    values[static_cast<std::size_t>(i) % std::size(values)]));
    }
    return base;
}

void BM_PurgeZeroLines(benchmark::State& state) {
    const std::u16string base = makeBase(static_cast<int>(state.range(0)));
    std::u16string work;
    work.reserve(base.size() + 4096);
    for (auto _ : state) {
        refill(state, work, base);
        purgeZeroLines(work);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SummaryBlock(benchmark::State& state) {
    const std::u16string base = makeBase(static_cast<int>(state.range(0)));
    const std::u16string_view comma = u",";
    std::u16string work;
    work.reserve(base.size() + 4096);
    for (auto _ : state) {
        refill(state, work, base);
        appendSummaryBlock(work, CommanderMode::Governor, comma);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PurgeZeroLines)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryBlock)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
