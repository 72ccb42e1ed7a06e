// The loaded module object: the file's texts the loader keeps, what it owns and how it hands it
// on, and what a failed load leaves.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "player/loader/xm_loaded_module.h"
#include "tests/player/loader/xm_load_support.h"

namespace {

using xmtest::Instrument;
using xmtest::Module;
using xmtest::Sample;

Sample namedSample(std::string name) {
    Sample s;
    s.data = xmtest::eightBitData({1, 2, 3, 4});
    s.name = std::move(name);
    return s;
}

// Names that show each rule: blanks at the end go, a NUL ends the text, a field is read whole
// (22 bytes) or as far as a short sample header reaches (a 30-byte header keeps 12 name bytes).
Module namedModule(std::uint16_t version) {
    Module m;
    m.version = version;
    m.title = "Song title   ";
    m.tracker = std::string("Track\0er", 8);
    Instrument drums;
    drums.name = "drums";
    drums.samples = {namedSample("kick  "), namedSample("snare")};
    Instrument empty;
    empty.name = "nothing here";
    Instrument shortHeaders;
    shortHeaders.name = "abcdefghijklmnopqrstuv";
    shortHeaders.sampleHeaderSize = 30;
    shortHeaders.samples = {namedSample("abcdefghijklmnopqrstuv")};
    m.instruments = {drums, empty, shortHeaders};
    return m;
}

TEST(LoadedModuleTexts, KeepsTheFileTextsInEveryLayout) {
    for (const std::uint16_t version : {0x0104, 0x0103, 0x0102}) {
        SCOPED_TRACE(version);
        const XmLoadedModule loaded(xmtest::writeXm(namedModule(version)), XmToolRules);
        ASSERT_TRUE(loaded.loaded()) << XmLoadErrorText(loaded.error());
        const XmModuleTexts& texts = loaded.texts();
        EXPECT_EQ(texts.title, "Song title");
        EXPECT_EQ(texts.tracker, "Track");
        EXPECT_EQ(texts.version, version);
        EXPECT_EQ(texts.instrumentNames,
                  (std::vector<std::string>{"drums", "nothing here", "abcdefghijklmnopqrstuv"}));
        EXPECT_EQ(texts.sampleNames,
                  (std::vector<std::vector<std::string>>{{"kick", "snare"}, {}, {"abcdefghijkl"}}));
    }
}

TEST(LoadedModuleTexts, ALoadThatDoesNotAskKeepsNone) {
    const XmLoadedModule loaded(xmtest::writeXm(namedModule(0x0104)), XmToolRules,
                                XmLoadedModule::Texts::Skip);
    ASSERT_TRUE(loaded.loaded());
    EXPECT_EQ(loaded.texts().title, "");
    EXPECT_TRUE(loaded.texts().instrumentNames.empty());
    EXPECT_TRUE(loaded.texts().sampleNames.empty());
}

// The module's blocks belong to one object at a time: a move leaves the source empty (not
// loaded, naming no block), and handing the module on keeps every pointer valid. Loading
// touches nothing of the player's.
TEST(LoadedModule, OwnsItsBlocksAndHandsThemOnWhole) {
    const std::size_t playerBytes = xmState.arena.bytes;
    XmLoadedModule first(xmtest::writeXm(namedModule(0x0104)), XmProgramRules);
    ASSERT_TRUE(first.loaded());
    EXPECT_GT(first.arenaBytes(), 0u);
    EXPECT_EQ(xmState.arena.bytes, playerBytes);
    const XmChannel* channels = first.module().channels;
    const std::size_t bytes = first.arenaBytes();

    XmLoadedModule second(std::move(first));
    EXPECT_FALSE(first.loaded());
    EXPECT_EQ(first.module().channels, nullptr);
    EXPECT_EQ(first.arenaBytes(), 0u);
    EXPECT_TRUE(first.texts().instrumentNames.empty());
    EXPECT_EQ(second.module().channels, channels);
    EXPECT_EQ(second.arenaBytes(), bytes);
    EXPECT_EQ(second.texts().instrumentNames.size(), 3u);

    // Assigned over a loaded module, the one it held is released (the sanitizers see a leak).
    XmLoadedModule third(xmtest::writeXm(Module{}), XmProgramRules);
    third = std::move(second);
    EXPECT_EQ(third.module().channels, channels);

    XmArena arena{};
    XmModule module{};
    third.moveInto(arena, module);
    EXPECT_FALSE(third.loaded());
    EXPECT_EQ(third.arenaBytes(), 0u);
    EXPECT_EQ(module.channels, channels);
    EXPECT_EQ(arena.bytes, bytes);
    EXPECT_EQ(xmtest::moduleViolation(module), "");
    XmArenaDestroy(arena, module);
    EXPECT_EQ(module.channels, nullptr);
}

TEST(LoadedModule, AFailedLoadKeepsItsReasonAndNoBlock) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        XmLoadError error;
        bool shortReads;
    };
    std::vector<std::uint8_t> cut = xmtest::writeXm(namedModule(0x0104));
    cut.resize(60);
    const Case cases[] = {
        {"another format", std::vector<std::uint8_t>(400, 'M'), XmLoadError::NotXmModule, false},
        {"cut before the song fields", cut, XmLoadError::NoPatterns, true},
        {"nothing", {}, XmLoadError::NotXmModule, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmLoadedModule loaded(c.bytes, XmToolRules);
        EXPECT_FALSE(loaded.loaded());
        EXPECT_EQ(loaded.error(), c.error);
        EXPECT_EQ(loaded.shortReads() != 0, c.shortReads);
        EXPECT_EQ(loaded.arenaBytes(), 0u);
        EXPECT_EQ(loaded.module().voices, nullptr);
    }
}

}  // namespace
