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
void refill(benchmark::State& state, QString& work, const QString& base) {
    state.PauseTiming();
    work.resize(base.size());
    std::copy(base.cbegin(), base.cend(), work.begin());
    state.ResumeTiming();
}

// Record lines cycling through both catalogues' names and a spread of values; one line in
// eight is a zero line, one in sixteen is a header or blank, as real blocks mix them.
QString makeBase(int lineTotal) {
    const QStringList names = generalCatalogue() + governorCatalogue();
    const QString values[] = {"19", "9,9", "0", "12,5", "3", "0,5", "100", "7,7"};
    QString base;
    base.reserve(static_cast<qsizetype>(lineTotal) * 40);
    for (int i = 0; i < lineTotal; ++i) {
        if (i % 16 == 15) {
            appendLine(base, i % 32 == 15 ? kGearHeader : QStringView());
            continue;
        }
        appendLine(base, recordLine(names[i % names.size()], values[i % std::size(values)]));
    }
    return base;
}

void BM_PurgeZeroLines(benchmark::State& state) {
    const QString base = makeBase(static_cast<int>(state.range(0)));
    QString work;
    work.reserve(base.size() + 4096);
    for (auto _ : state) {
        refill(state, work, base);
        purgeZeroLines(work);
        benchmark::DoNotOptimize(work.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SummaryBlock(benchmark::State& state) {
    const QString base = makeBase(static_cast<int>(state.range(0)));
    const QString comma = QStringLiteral(",");
    QString work;
    work.reserve(base.size() + 4096);
    for (auto _ : state) {
        refill(state, work, base);
        appendSummaryBlock(work, CommanderMode::Governor, comma);
        benchmark::DoNotOptimize(work.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PurgeZeroLines)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryBlock)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
