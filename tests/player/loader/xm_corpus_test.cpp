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

// What the loader makes of the known files from memory, by the program's rules and by the
// command-line tool's; any other file must load or fail cleanly. One song has an instrument of 23
// samples, which only the tool's rules allow; dontyou.xm is a 1.02 file, which the program's
// rules read as 1.04 (it loads, but without its samples).
struct Known {
    XmLoadError byProgram;
    XmLoadError byTool;
};
const std::map<std::string, Known> kKnownFiles = {
    {"JUHO_-_Ihana_paiva.xm", {XmLoadError::Ok, XmLoadError::Ok}},
    {"grass_near_the_house.xm", {XmLoadError::TooManySamples, XmLoadError::Ok}},
    {"roadblas.xm", {XmLoadError::Ok, XmLoadError::Ok}},
    {"xyce-dans_la_rue.xm", {XmLoadError::Ok, XmLoadError::Ok}},
    {"dontyou.xm", {XmLoadError::Ok, XmLoadError::Ok}},
    {"beep.oxm", {XmLoadError::Ok, XmLoadError::VorbisSamples}},
    {"load_xm_vorbis_crash.oxm", {XmLoadError::Ok, XmLoadError::VorbisSamples}},
    {"crystals.mod", {XmLoadError::NoPatterns, XmLoadError::NotXmModule}},
    {"weirdloop.s3m", {XmLoadError::BadSongLength, XmLoadError::NotXmModule}},
    {"fltmacro.it", {XmLoadError::BadSongLength, XmLoadError::NotXmModule}},
    {"Inertiaload-1.med", {XmLoadError::NoPatterns, XmLoadError::NotXmModule}},
    {"TEMPO.MTM", {XmLoadError::BadSongLength, XmLoadError::NotXmModule}},
};

// Loads from memory and from the file by `rules`; each load must give a sound module or a reason.
bool loadBothWays(const fs::path& file, const std::vector<std::uint8_t>& bytes, const XmLoadRules& rules) {
    const bool loaded = loadBytes(bytes, XmArenaDefaultLimit, rules);
    if (loaded) {
        EXPECT_EQ(xmtest::moduleViolation(xmState.module), "");
    } else {
        EXPECT_NE(lastLoadError(), XmLoadError::Ok);
    }
    const XmLoadError fromMemory = lastLoadError();
    // From a file, reads at the end do not move the position, so a module cut short (as one of
    // the songs is) can read differently: it must still load or fail cleanly.
    if (loadSource(XmFileReader, file.c_str(), 0, rules)) {
        EXPECT_EQ(xmtest::moduleViolation(xmState.module), "");
    } else {
        EXPECT_NE(lastLoadError(), XmLoadError::Ok);
    }
    XmReleaseModule();
    lastLoad().error = fromMemory;
    return loaded;
}

void checkFolder(const char* folder) {
    const auto files = modulesIn(folder);
    if (files.empty()) GTEST_SKIP() << "no corpus folder " << folder;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const auto bytes = readAll(file);
        const auto known = kKnownFiles.find(name);
        loadBothWays(file, bytes, XmProgramRules);
        if (known != kKnownFiles.end()) {
            EXPECT_EQ(lastLoadError(), known->second.byProgram) << XmLoadErrorText(lastLoadError());
        }
        const XmLoadError byProgram = lastLoadError();
        loadBothWays(file, bytes, XmToolRules);
        if (known != kKnownFiles.end()) {
            EXPECT_EQ(lastLoadError(), known->second.byTool) << XmLoadErrorText(lastLoadError());
        }
        std::printf("%-40s program: %s; tool: %s\n", name.c_str(),
                    byProgram == XmLoadError::Ok ? "loads" : XmLoadErrorText(byProgram),
                    lastLoadError() == XmLoadError::Ok ? "loads" : XmLoadErrorText(lastLoadError()));
    }
}

TEST_F(CorpusTest, SongsLoadOrFailCleanly) {
    checkFolder("songs");
}

TEST_F(CorpusTest, MalformedModulesLoadOrFailCleanly) {
    checkFolder("malformed");
}

// Modules of other formats are refused by the tool's rules as not XM, OXM files for their Vorbis
// data; the 1.02 file loads with all its samples.
TEST_F(CorpusTest, OtherFormatsAreToldApart) {
    checkFolder("formats");
    const fs::path old = fs::path(MEKANOR_CORPUS_DIR) / "formats" / "dontyou.xm";
    if (!fs::exists(old)) return;
    ASSERT_TRUE(loadBytes(readAll(old), XmArenaDefaultLimit, XmToolRules));
    std::uint32_t samples = 0;
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(module()); ++i)
        samples += module().instruments[i].sampleCount;
    EXPECT_EQ(samples, 20u);
}

}  // namespace
