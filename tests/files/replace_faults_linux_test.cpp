// Replacing a file when the disk fills up, the folder or the whole mount is read-only or the name
// is not a regular file: the file keeps its old bytes or holds all the new ones, and the error
// gives the system's reason. Each replacement runs in a child process, which lowers its
// file-size limit, mounts a small tmpfs in its own mount namespace (as root, read-only for some
// cases) or gives up root's privileges for a read-only folder.
#include "files/replace.h"
#include "tests/files/child_process.h"
#include "tests/files/test_folder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <vector>

namespace filestest {
namespace {

using mekanor::files::replaceFile;
using mekanor::files::WriteError;

enum class Fault { None, FileSizeLimit, SmallTmpfs, ReadOnlyMount };
enum class Folder { Writable, ReadOnly };

struct FaultCase {
    const char* name;
    Fault fault;
    Folder folder;
    int oldLines;
    int newLines;
};

constexpr int kSmall = 150;   // about 6 KB: more than the file-size limit, less than a buffer
constexpr int kLarge = 8000;  // about 300 KB
constexpr rlim_t kFileSizeLimit = 4096;
const char* const kTmpfsOptions = "size=64k,mode=0777";

// A bonus base as the calculator saves it: UTF-8 with the byte-order mark.
std::string textOf(int lines, const char* value) {
    std::string text = "\xEF\xBB\xBF";
    for (int i = 0; i < lines; ++i) {
        text += std::string("Ближний\u00A0бой --- ") + value + " %\r\n";
    }
    return text;
}

bool writeShared(const fs::path& path, const std::string& bytes) {
    return writeFile(path, bytes) && ::chmod(path.c_str(), 0666) == 0;
}

// Fills the file system holding `folder` up to its last byte.
void fillUp(const fs::path& folder) {
    std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
    if (filler == nullptr) return;
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) > 0) {
    }
    while (std::fwrite("x", 1, 1, filler) > 0) {
    }
    std::fclose(filler);
}

// The whole scenario runs in the child (a private tmpfs is visible there only); the outcome
// comes back through the pipe: why it was skipped, or the error, the bytes and the entries.
std::string replaceUnderFault(const FaultCase& c, const fs::path& folder) {
    forked::Report out;
    const bool ownTmpfs = c.fault == Fault::SmallTmpfs || c.fault == Fault::ReadOnlyMount;
    if (ownTmpfs) {
        if (geteuid() != 0) {
            return out.put("a tmpfs needs root").bytes();
        }
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("mekanor-test", folder.c_str(), "tmpfs", 0, kTmpfsOptions) != 0) {
            return out.put("no private mount namespace here").bytes();
        }
    }
    const fs::path path = folder / "base.txt";
    writeShared(path, textOf(c.oldLines, "1"));
    if (c.fault == Fault::SmallTmpfs) {
        fillUp(folder);
    }
    if (c.fault == Fault::ReadOnlyMount &&
        mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return out.put("the tmpfs cannot be made read-only here").bytes();
    }
    if (c.folder == Folder::ReadOnly) {
        chmod(folder.c_str(), 0555);
        if (!forked::dropRootPrivileges()) {
            return out.put("root cannot become nobody here").bytes();
        }
    }
    if (c.fault == Fault::FileSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::string error;
    try {
        replaceFile(path, textOf(c.newLines, "2"));
    } catch (const WriteError& failure) {
        error = failure.reason();
    }
    return out.put("").put(error).put(readFile(path)).put(entries(folder)).bytes();
}

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplaceUnderFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ReplaceUnderFault, KeepsTheOldFileOrWritesTheWholeNewOne) {
    const FaultCase& c = GetParam();
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    chmod(dir.path().c_str(), 0777);  // nobody may write there too
    const forked::ChildResult child = forked::runInChild([&] { return replaceUnderFault(c, dir.path()); });
    ASSERT_TRUE(child.exitedNormally);
    forked::Report in(child.output);
    if (const std::string skipped = in.take(); !skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
    const std::string error = in.take();
    const std::string after = in.take();
    const std::vector<std::string> found = in.takeList();
    ASSERT_FALSE(in.broken());

    std::vector<std::string> expectedEntries{"base.txt"};
    if (c.fault == Fault::SmallTmpfs) {
        expectedEntries.push_back("filler");
    }
    EXPECT_EQ(found, expectedEntries) << "no new file is left behind";
    if (c.fault == Fault::None) {
        EXPECT_EQ(error, "");
        EXPECT_TRUE(after == textOf(c.newLines, "2")) << "the whole new text";
        return;
    }
    const char* reason = c.fault == Fault::FileSizeLimit   ? "File too large"
                         : c.fault == Fault::ReadOnlyMount ? "Read-only file system"
                                                           : "No space left on device";
    EXPECT_EQ(error, reason);
    EXPECT_TRUE(after == textOf(c.oldLines, "1")) << "the old text, " << after.size() << " bytes found";
}

const FaultCase kFaultCases[] = {
    {"Fits_WritableFolder", Fault::None, Folder::Writable, 1, kLarge},
    {"Fits_ReadOnlyFolder_Grows", Fault::None, Folder::ReadOnly, 1, kLarge},
    {"Fits_ReadOnlyFolder_Shrinks", Fault::None, Folder::ReadOnly, kLarge, kSmall},
    {"SizeLimit_WritableFolder_Small", Fault::FileSizeLimit, Folder::Writable, 1, kSmall},
    {"SizeLimit_WritableFolder_Large", Fault::FileSizeLimit, Folder::Writable, 1, kLarge},
    {"SizeLimit_ReadOnlyFolder_Small", Fault::FileSizeLimit, Folder::ReadOnly, 1, kSmall},
    {"SizeLimit_ReadOnlyFolder_Large", Fault::FileSizeLimit, Folder::ReadOnly, 1, kLarge},
    // The limit lies inside the old file: rewriting it in place fails part way through the old
    // bytes, which are then put back.
    {"SizeLimit_WritableFolder_OldBeyondLimit", Fault::FileSizeLimit, Folder::Writable, kLarge, kSmall},
    {"SizeLimit_ReadOnlyFolder_OldBeyondLimit", Fault::FileSizeLimit, Folder::ReadOnly, kLarge, kSmall},
    {"FullTmpfs_WritableFolder_Small", Fault::SmallTmpfs, Folder::Writable, 1, kSmall},
    {"FullTmpfs_WritableFolder_Large", Fault::SmallTmpfs, Folder::Writable, 1, kLarge},
    {"FullTmpfs_ReadOnlyFolder_Small", Fault::SmallTmpfs, Folder::ReadOnly, 1, kSmall},
    {"FullTmpfs_ReadOnlyFolder_Large", Fault::SmallTmpfs, Folder::ReadOnly, 1, kLarge},
    {"ReadOnlyMount_Root", Fault::ReadOnlyMount, Folder::Writable, 1, kSmall},
    {"ReadOnlyMount_Nobody", Fault::ReadOnlyMount, Folder::ReadOnly, kSmall, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceUnderFault, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& param) {
                             return std::string(param.param.name);
                         });

// Names that are not regular files are refused before anything is opened: a link to a device
// is not replaced by a file (nor written to), a pipe does not wait for a reader.
TEST(ReplaceTarget, ANameThatIsNoRegularFileIsRefused) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const fs::path device = dir / "device.txt";
    const fs::path pipe = dir / "pipe.txt";
    const fs::path folder = dir / "folder.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_TRUE(fs::create_directory(folder));
    std::vector<std::pair<fs::path, std::string>> cases = {
        {pipe, "Not a regular file"},
        {folder, "Is a directory"},
    };
    // Root gets a device node of its own (the full device, 1:7), so that a fault here could
    // never replace /dev/full; others link to /dev/full, which they cannot replace.
    const bool hasDevice = geteuid() == 0 ? mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0
                                          : symlink("/dev/full", device.c_str()) == 0;
    if (hasDevice) {
        cases.emplace_back(device, "Not a regular file");
    }
    for (const auto& [path, reason] : cases) {
        try {
            replaceFile(path, "text");
            ADD_FAILURE() << "written to " << path;
        } catch (const WriteError& error) {
            EXPECT_EQ(error.reason(), reason) << path;
        }
    }
    EXPECT_EQ(entries(dir.path()).size(), cases.size());
    struct stat full {};
    if (hasDevice) {
        ASSERT_EQ(stat(device.c_str(), &full), 0);
        EXPECT_TRUE(S_ISCHR(full.st_mode));
    }
}

}  // namespace
}  // namespace filestest
