// Every module of the shared corpus loads, or is refused with a reason; real songs load and
// keep every invariant. Skipped when the corpus is not there.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/player/loader/xm_load_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> modulesIn(const char* folder) {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(MEKANOR_CORPUS_DIR) / folder;
    std::error_code error;
    if (!fs::is_directory(dir, error)) return files;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusTest : public LoaderTest {};

// What the loader makes of the known songs from memory; any other file must load or fail
// cleanly. One song has an instrument of 23 samples, which the loader refuses.
const std::map<std::string, XmLoadError> kKnownSongs = {
    {"JUHO_-_Ihana_paiva.xm", XmLoadError::Ok},
    {"grass_near_the_house.xm", XmLoadError::TooManySamples},
    {"roadblas.xm", XmLoadError::Ok},
    {"xyce-dans_la_rue.xm", XmLoadError::Ok},
};

TEST_F(CorpusTest, SongsLoadOrFailCleanly) {
    const auto songs = modulesIn("songs");
    if (songs.empty()) GTEST_SKIP() << "no corpus songs";
    for (const fs::path& song : songs) {
        const std::string name = song.filename().string();
        SCOPED_TRACE(name);
        const auto bytes = readAll(song);
        const bool loaded = loadBytes(bytes);
        if (auto known = kKnownSongs.find(name); known != kKnownSongs.end()) {
            EXPECT_EQ(xmState.loadError, known->second) << XmLoadErrorText(xmState.loadError);
        }
        if (loaded) {
            EXPECT_EQ(xmtest::moduleViolation(module()), "");
            RecordProperty(name + "_arena_bytes", std::to_string(XmArenaBytes()));
        }
        std::printf("%-28s %7zu file bytes, %s %zu\n", name.c_str(), bytes.size(),
                    loaded ? "arena bytes" : XmLoadErrorText(xmState.loadError), XmArenaBytes());
        // From a file, reads at the end do not move the position, so a module cut short (as
        // one of the songs is) can read differently: it must still load or fail cleanly.
        if (XmLoadSource(XmFileReader, song.c_str(), 0)) {
            EXPECT_EQ(xmtest::moduleViolation(module()), "");
        } else {
            EXPECT_NE(xmState.loadError, XmLoadError::Ok);
        }
        XmArenaDestroy();
    }
}

TEST_F(CorpusTest, MalformedModulesLoadOrFailCleanly) {
    const auto files = modulesIn("malformed");
    if (files.empty()) GTEST_SKIP() << "no malformed corpus";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = readAll(file);
        if (loadBytes(bytes)) {
            EXPECT_EQ(xmtest::moduleViolation(module()), "");
        } else {
            EXPECT_NE(xmState.loadError, XmLoadError::Ok);
        }
        std::printf("%-40s %s\n", file.filename().c_str(),
                    xmState.loadError == XmLoadError::Ok ? "loads" : XmLoadErrorText(xmState.loadError));
        XmArenaDestroy();
    }
}

}  // namespace
