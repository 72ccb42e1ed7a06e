// Saving a Cyrillic bonus base in character sets that lack most of it (ASCII, ISO-8859-1)
// and in ones that hold it (CP1251, KOI8-R, UTF-8): the bytes alone, the whole save through a new
// file that replaces the old one, and the whole save in place (a file with a second name).
#include "calc/bonus_base.h"
#include "calc/catalogue.h"
#include "calc/save_file.h"

#include "calc/utf_text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace mekanor::calc;
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its files afterwards.
class BenchFolder {
  public:
    BenchFolder() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() / ("mekanor-save-bench-" + std::to_string(stamp));
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    // The name as the save dialog hands it over.
    std::u16string chosen(const char* name) const { return fromUtf8((path_ / name).string()); }
    fs::path file(const char* name) const { return path_ / name; }

  private:
    fs::path path_;
};

// Record lines with the catalogues' Russian names and a header now and then, about 30
// characters a line, almost all of them Cyrillic.
std::u16string makeCyrillicBase(int lineTotal) {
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
    return base;
}

void BM_EncodeBase(benchmark::State& state, const char* codeset) {
    const std::u16string base = makeCyrillicBase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(encodeBaseText(base, codeset));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveBase(benchmark::State& state, const char* codeset) {
    const std::u16string base = makeCyrillicBase(static_cast<int>(state.range(0)));
    const BenchFolder dir;
    const std::u16string chosen = dir.chosen("base");
    for (auto _ : state) {
        saveBase(chosen, base, codeset);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The saved file has a second name, so each save rewrites it in place under its lock.
void BM_SaveBaseInPlace(benchmark::State& state, const char* codeset) {
    const std::u16string base = makeCyrillicBase(static_cast<int>(state.range(0)));
    const BenchFolder dir;
    const std::u16string chosen = dir.chosen("base");
    saveBase(chosen, base, codeset);
    fs::create_hard_link(dir.file("base.txt"), dir.file("second name.txt"));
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
