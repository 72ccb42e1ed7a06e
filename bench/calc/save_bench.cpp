// Saving a Cyrillic bonus base in character sets that lack most of it (ASCII, ISO-8859-1)
// and in ones that hold it (CP1251, KOI8-R, UTF-8): the bytes alone, the whole save through a new
// file that replaces the old one, and the whole save in place (a file with a second name).
#include "calc/bonus_base.h"
#include "calc/catalogue.h"
#include "calc/save_file.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace mekanor::calc;

// Record lines with the catalogues' Russian names and a header now and then, about 30
// characters a line, almost all of them Cyrillic.
QString makeCyrillicBase(int lineTotal) {
    Catalogue names = generalCatalogue();
    names.insert(names.end(), governorCatalogue().begin(), governorCatalogue().end());
    const std::u16string_view values[] = {u"19", u"9,9", u"12,5", u"3", u"100", u"7,7"};
    std::u16string base;
    base.reserve(static_cast<std::size_t>(lineTotal) * 40);
    for (int i = 0; i < lineTotal; ++i) {
        const auto line = static_cast<std::size_t>(i);
        appendLine(base, i % 16 == 15
                             ? std::u16string(kGearHeader)
                             : recordLine(names[line % names.size()], values[line % std::size(values)]));
    }
    return QString::fromStdU16String(base);
}

void BM_EncodeBase(benchmark::State& state, const char* codeset) {
    const QString base = makeCyrillicBase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(encodeBaseText(base, codeset));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveBase(benchmark::State& state, const char* codeset) {
    const QString base = makeCyrillicBase(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("base"));
    for (auto _ : state) {
        saveBase(chosen, base, codeset);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The saved file has a second name, so each save rewrites it in place under its lock.
void BM_SaveBaseInPlace(benchmark::State& state, const char* codeset) {
    const QString base = makeCyrillicBase(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("base"));
    saveBase(chosen, base, codeset);
    QFile::link(chosen + QStringLiteral(".txt"), dir.filePath(QStringLiteral("second name.txt")));
    for (auto _ : state) {
        saveBase(chosen, base, codeset);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void lineCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_EncodeBase, ascii, "ANSI_X3.4-1968")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_EncodeBase, latin1, "ISO-8859-1")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_EncodeBase, cp1251, "CP1251")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_EncodeBase, utf8, "UTF-8")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBase, ascii, "ANSI_X3.4-1968")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBase, latin1, "ISO-8859-1")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBase, cp1251, "CP1251")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBase, koi8r, "KOI8-R")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBase, utf8, "UTF-8")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBaseInPlace, ascii, "ANSI_X3.4-1968")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBaseInPlace, latin1, "ISO-8859-1")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBaseInPlace, cp1251, "CP1251")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBaseInPlace, koi8r, "KOI8-R")->Apply(lineCounts);
BENCHMARK_CAPTURE(BM_SaveBaseInPlace, utf8, "UTF-8")->Apply(lineCounts);

BENCHMARK_MAIN();
