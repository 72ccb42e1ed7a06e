// A new file written in pieces, on every system: it has no name until it is complete, takes its
// name whole (over an earlier file too, under any name the file system takes), and when dropped
// leaves an earlier file as it was and nothing beside it.
#include "files/new_file.h"
#include "files/path_text.h"
#include "tests/files/test_folder.h"

#include <gtest/gtest.h>

namespace filestest {
namespace {

using mekanor::files::NewFile;
using mekanor::files::pathFromUtf8;
using mekanor::files::WriteError;

TEST(NewFile, TakesItsNameOnlyWhenCommitted) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const fs::path path = dir / "song.wav";
    NewFile file(path);
    EXPECT_FALSE(file.replacesFile());
    file.append("HEAD");
    file.append(std::string(100000, 'x'));
    file.writeAt(0, "head");
    EXPECT_EQ(file.size(), 100004u);
    EXPECT_FALSE(fs::exists(path)) << "no name before it is complete";
    file.commit(true);
    EXPECT_EQ(readFile(path), "head" + std::string(100000, 'x'));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"song.wav"});
}

TEST(NewFile, ReplacesAnEarlierFileWhole) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const fs::path path = dir / "song.wav";
    ASSERT_TRUE(writeFile(path, "an earlier, longer file"));
    NewFile file(path);
    EXPECT_TRUE(file.replacesFile());
    file.append("new");
    EXPECT_EQ(readFile(path), "an earlier, longer file") << "untouched until the commit";
    file.commit(false);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"song.wav"});
}

// Dropped, by discard or by going out of scope: an earlier file stays, nothing is left beside it.
TEST(NewFile, DroppedLeavesTheEarlierFileAndNothingElse) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const fs::path earlier = dir / "earlier.wav";
    ASSERT_TRUE(writeFile(earlier, "old"));
    {
        NewFile file(earlier);
        file.append("new");
        file.discard();
    }
    {
        NewFile file(dir / "fresh.wav");
        file.append("new");
    }
    EXPECT_EQ(readFile(earlier), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"earlier.wav"});
}

// The new file never needs a longer name than its target, so the longest names and Cyrillic
// ones are written again and again.
TEST(NewFile, AnyNameIsOverwrittenAgainAndAgain) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    for (const std::string& name : {std::string(246, 'n') + ".wav", std::string("Мелодия.wav")}) {
        SCOPED_TRACE(name);
        const fs::path path = dir / pathFromUtf8(name);
        for (int round = 0; round < 3; ++round) {
            NewFile file(path);
            file.append("round " + std::to_string(round));
            ASSERT_NO_THROW(file.commit(true));
            EXPECT_EQ(readFile(path), "round " + std::to_string(round));
        }
        EXPECT_EQ(entries(dir.path()).size(), 1u);
        fs::remove(path);
    }
}

TEST(NewFile, AFolderOrAMissingFolderIsRefused) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    for (const fs::path& path : {dir.path(), dir / "missing" / "song.wav"}) {
        SCOPED_TRACE(path.string());
        EXPECT_THROW(NewFile file(path), WriteError);
    }
    EXPECT_TRUE(entries(dir.path()).empty());
}

}  // namespace
}  // namespace filestest
