// Replacing a file keeps it the user's file: its other names, owner, group and mode stay, a name
// of any length the file system takes can be overwritten, a folder that refuses the rename gets
// the file rewritten in place, two rewrites in place take turns, and every failure gives the
// system's reason. Each case runs as root and as the unprivileged "nobody", on the build
// folder's file system and on a tmpfs, in a child process that mounts the tmpfs in its own mount
// namespace, makes the files as root and then drops root's privileges when it writes as nobody.
#include "files/replace.h"
#include "tests/files/child_process.h"
#include "tests/files/test_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/magic.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>

namespace filestest {
namespace {

using mekanor::files::replaceFile;
using mekanor::files::WriteError;

// The build folder's file system, a tmpfs, and the build folder's file system as one that makes
// no unnamed files would be (a system-call filter refuses O_TMPFILE), where the new file has a
// short name of its own from the start.
enum class Place { BuildFolder, Tmpfs, NoUnnamedFiles };
enum class Writer { Root, Nobody };

// The names the case's files are made under.
enum class Layout {
    Plain,          // the written name, when the file exists
    HardLink,       // and "other.txt", a second name of the same file
    SymbolicLink,   // a link to "real.txt"
    LongestName,    // a name of 255 bytes
    NameTooLong,    // 256 bytes
    MissingFolder,  // inside a folder that does not exist
    ThroughFile,    // inside a "folder" that is a file
};

constexpr uid_t kWriterId = static_cast<uid_t>(-2);  // whoever writes: root or nobody
constexpr gid_t kWriterGroup = static_cast<gid_t>(-2);
constexpr uid_t kOtherUser = 4321;
constexpr gid_t kOtherGroup = 4321;
constexpr gid_t kSharedGroup = 4000;  // nobody is a member when it writes

struct Ids {
    uid_t user;
    gid_t group;
};

struct Expect {
    const char* reason;        // the error's reason, or null when the replacement goes through
    std::optional<Ids> owner;  // the written file's owner and group afterwards; none: as before
    bool inPlace;              // the file was rewritten, not replaced (the same inode)
};

struct KeepCase {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;  // 0: no file yet
    Ids owner;
    Layout layout;
    Expect asRoot;
    Expect asNobody;
};

const Ids kWriters{kWriterId, kWriterGroup};
const Ids kOthers{kOtherUser, kOtherGroup};
const Ids kWriterInSharedGroup{kWriterId, kSharedGroup};
// Expectations: written with the owner, group and mode the file had (in place or not), or
// refused with the system's reason and the old file untouched.
const Expect kWritten{nullptr, {}, false};
const Expect kWrittenInPlace{nullptr, {}, true};
const Expect kDenied{"Permission denied", {}, false};
const Expect kNameTooLong{"File name too long", {}, false};
const Expect kNoFolder{"No such file or directory", {}, false};
const Expect kNotAFolder{"Not a directory", {}, false};

const KeepCase kKeepCases[] = {
    // Root may write any file; nobody may not write its read-only file, nor replace it.
    {"ReadOnlyMode0444", 0777, 0444, kWriterInSharedGroup, Layout::Plain, kWritten, kDenied},
    {"Mode0640", 0777, 0640, kWriterInSharedGroup, Layout::Plain, kWritten, kWritten},
    {"Mode0755", 0777, 0755, kWriterInSharedGroup, Layout::Plain, kWritten, kWritten},
    {"SetgidMode2770", 0777, 02770, kWriterInSharedGroup, Layout::Plain, kWritten, kWritten},
    {"SetuidMode4755", 0777, 04755, kWriterInSharedGroup, Layout::Plain, kWritten, kWritten},
    // Only root may give a file to someone else; nobody's new file stays its own.
    {"OtherUsersFile", 0777, 0666, kOthers, Layout::Plain, kWritten, {nullptr, kWriters, false}},
    {"HardLink", 0777, 0644, kWriters, Layout::HardLink, kWrittenInPlace, kWrittenInPlace},
    // The system clears setgid when someone but root writes the file; the rewrite sets it again.
    {"HardLinkSetgid", 0777, 02770, kWriterInSharedGroup, Layout::HardLink, kWrittenInPlace, kWrittenInPlace},
    {"SymbolicLink", 0777, 0640, kWriterInSharedGroup, Layout::SymbolicLink, kWritten, kWritten},
    {"LongestNameExisting", 0777, 0644, kWriters, Layout::LongestName, kWritten, kWritten},
    {"LongestNameNew", 0777, 0, kWriters, Layout::LongestName, kWritten, kWritten},
    {"NameTooLong", 0777, 0, kWriters, Layout::NameTooLong, kNameTooLong, kNameTooLong},
    // A shared folder with the sticky bit: nobody may not rename over another user's file, but
    // may write it.
    {"StickyFolderWritableFile", 01777, 0666, kOthers, Layout::Plain, kWritten, kWrittenInPlace},
    {"StickyFolderReadOnlyFile", 01777, 0644, kOthers, Layout::Plain, kWritten, kDenied},
    {"ReadOnlyFolderWritableFile", 0555, 0666, kOthers, Layout::Plain, kWritten, kWrittenInPlace},
    {"ReadOnlyFolderReadOnlyFile", 0555, 0444, kOthers, Layout::Plain, kWritten, kDenied},
    {"ReadOnlyFolderNewFile", 0555, 0, kWriters, Layout::Plain, kWritten, kDenied},
    {"MissingFolder", 0777, 0, kWriters, Layout::MissingFolder, kNoFolder, kNoFolder},
    {"ThroughFile", 0777, 0644, kWriters, Layout::ThroughFile, kNotAFolder, kNotAFolder},
};

const std::string kOldText = "\xEF\xBB\xBFБлижний бой --- 1 %\r\n";
std::string newText() {
    std::string text = "\xEF\xBB\xBF";
    for (int i = 0; i < 300; ++i) text += "Дальний бой --- " + std::to_string(i) + " %\r\n";
    return text;
}

// The name the case writes.
std::string writtenName(Layout layout) {
    switch (layout) {
        case Layout::LongestName:
            return std::string(251, 'n') + ".txt";
        case Layout::NameTooLong:
            return std::string(252, 'n') + ".txt";
        case Layout::MissingFolder:
            return "missing/base.txt";
        case Layout::ThroughFile:
            return "base.txt/base.txt";
        default:
            return "base.txt";
    }
}

// The name of the file the case makes (the written one, except in the failing layouts).
std::string fileName(Layout layout) {
    return layout == Layout::ThroughFile ? "base.txt" : writtenName(layout);
}

struct Facts {
    std::string skipped;
    std::string error;
    std::string written;     // the bytes under the written name
    std::string otherName;   // the bytes under the second name, if any
    bool stillLink = false;  // the written name is still a symbolic link
    std::uint64_t user = 0, group = 0, mode = 0, links = 0;
    bool sameInode = false;
    std::vector<std::string> before, after;  // the folder's entries around the replacement
};

std::string report(const Facts& f) {
    forked::Report out;
    out.put(f.skipped).put(f.error).put(f.written).put(f.otherName).put(std::uint64_t{f.stillLink});
    out.put(f.user).put(f.group).put(f.mode).put(f.links).put(std::uint64_t{f.sameInode});
    return out.put(f.before).put(f.after).bytes();
}

bool read(forked::Report& in, Facts& f) {
    f.skipped = in.take();
    f.error = in.take();
    f.written = in.take();
    f.otherName = in.take();
    f.stillLink = in.takeNumber() != 0;
    f.user = in.takeNumber();
    f.group = in.takeNumber();
    f.mode = in.takeNumber();
    f.links = in.takeNumber();
    f.sameInode = in.takeNumber() != 0;
    f.before = in.takeList();
    f.after = in.takeList();
    return !in.broken();
}

std::string skip(const char* reason) {
    Facts facts;
    facts.skipped = reason;
    return report(facts);
}

uid_t idOf(Writer writer) {
    return writer == Writer::Root ? 0 : forked::kNobody;
}
Ids resolved(Ids ids, Writer writer) {
    return {ids.user == kWriterId ? idOf(writer) : ids.user,
            ids.group == kWriterGroup ? idOf(writer) : ids.group};
}

// In the child: makes every open with O_TMPFILE fail with EOPNOTSUPP, as on a file system
// without unnamed files. The filter only ever refuses.
bool refuseUnnamedFiles() {
    constexpr std::uint32_t kUnnamedFlag = O_TMPFILE & ~O_DIRECTORY;
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kUnnamedFlag),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUnnamedFlag, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        return false;
    }
    const int probe = open(".", O_TMPFILE | O_WRONLY, 0600);
    if (probe >= 0) {
        close(probe);
        return false;
    }
    return errno == EOPNOTSUPP;
}

// In the child: puts a private tmpfs over `root`, or the filter in place, when the case wants
// one. Null when done, else why not.
const char* prepareRoot(Place place, const fs::path& root) {
    if (place == Place::NoUnnamedFiles && !refuseUnnamedFiles()) {
        return "no system-call filter here";
    }
    if (place != Place::Tmpfs) {
        return nullptr;
    }
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("mekanor-test", root.c_str(), "tmpfs", 0, "size=4m,mode=0755") != 0) {
        return "no private mount namespace for a tmpfs here";
    }
    return nullptr;
}

const char* placeName(Place place) {
    switch (place) {
        case Place::Tmpfs:
            return "Tmpfs";
        case Place::NoUnnamedFiles:
            return "NoUnnamedFiles";
        default:
            return "BuildFolder";
    }
}

// In the child, as root: the case's folder and files; false when they cannot all be made.
bool makeFiles(const KeepCase& c, Writer writer, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    bool made = !error;
    const fs::path file = folder / fileName(c.layout);
    if (c.fileMode != 0) {
        const fs::path real = c.layout == Layout::SymbolicLink ? folder / "real.txt" : file;
        made = made && writeFile(real, kOldText);
        const Ids owner = resolved(c.owner, writer);
        made =
            made && chown(real.c_str(), owner.user, owner.group) == 0 && chmod(real.c_str(), c.fileMode) == 0;
        if (c.layout == Layout::SymbolicLink) {
            made = made && symlink("real.txt", file.c_str()) == 0;
        }
        if (c.layout == Layout::HardLink) {
            made = made && link(real.c_str(), (folder / "other.txt").c_str()) == 0;
        }
    }
    return made && chmod(folder.c_str(), c.folderMode) == 0;
}

std::string runCase(const KeepCase& c, Place place, Writer writer, const fs::path& root) {
    if (const char* notHere = prepareRoot(place, root)) {
        return skip(notHere);
    }
    const fs::path folder = root / "case";
    if (!makeFiles(c, writer, folder)) {
        Facts facts;
        facts.error = "the case's files could not be made";
        facts.written = "(no files)";
        return report(facts);
    }
    const fs::path written = folder / fileName(c.layout);
    struct stat before {};
    stat(written.c_str(), &before);
    if (writer == Writer::Nobody) {
        if (!forked::dropRootPrivileges({kSharedGroup})) {
            return skip("root cannot become nobody here");
        }
        if (access(root.c_str(), X_OK) != 0) {
            return skip("nobody cannot reach the test folder");
        }
    }
    Facts facts;
    facts.before = entries(folder);
    try {
        replaceFile(folder / writtenName(c.layout), newText());
    } catch (const WriteError& error) {
        facts.error = error.reason();
    }
    facts.after = entries(folder);
    facts.written = readFile(written);
    if (c.layout == Layout::HardLink) {
        facts.otherName = readFile(folder / "other.txt");
    }
    struct stat status {};
    facts.stillLink = lstat(written.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    if (stat(written.c_str(), &status) == 0) {
        facts.user = status.st_uid;
        facts.group = status.st_gid;
        facts.mode = status.st_mode & 07777;
        facts.links = status.st_nlink;
        facts.sameInode = status.st_ino == before.st_ino && c.fileMode != 0;
    }
    return report(facts);
}

using KeepParam = std::tuple<KeepCase, Place, Writer>;

void PrintTo(const KeepCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(Place place, std::ostream* out) {
    *out << placeName(place);
}
void PrintTo(Writer writer, std::ostream* out) {
    *out << (writer == Writer::Root ? "root" : "nobody");
}

// The folder a case runs in: in the build tree, or a tmpfs over it (as root); /dev/shm stands
// in for the tmpfs when the tests do not run as root.
std::unique_ptr<TestFolder> caseRoot(Place place) {
    fs::path parent = MEKANOR_TEST_BUILD_FOLDER;
    struct statfs shm {};
    if (place == Place::Tmpfs && geteuid() != 0) {
        if (statfs("/dev/shm", &shm) != 0 || shm.f_type != TMPFS_MAGIC) {
            return nullptr;
        }
        parent = "/dev/shm";
    }
    auto dir = std::make_unique<TestFolder>(parent);
    if (!dir->valid()) {
        return nullptr;
    }
    chmod(dir->path().c_str(), 0755);
    return dir;
}

class ReplaceKeeps : public testing::TestWithParam<KeepParam> {};

TEST_P(ReplaceKeeps, TheUsersFile) {
    const auto& [c, place, writer] = GetParam();
    if (geteuid() != 0) {
        GTEST_SKIP() << "making other users' files and writing as both root and nobody needs root";
    }
    const std::unique_ptr<TestFolder> root = caseRoot(place);
    if (root == nullptr) {
        GTEST_SKIP() << "no tmpfs here";
    }
    const forked::ChildResult child = forked::runInChild(
        [&, c = c, place = place, writer = writer] { return runCase(c, place, writer, root->path()); });
    ASSERT_TRUE(child.exitedNormally);
    Facts facts;
    forked::Report in(child.output);
    ASSERT_TRUE(read(in, facts));
    if (!facts.skipped.empty()) {
        GTEST_SKIP() << facts.skipped;
    }
    const Expect& expect = writer == Writer::Root ? c.asRoot : c.asNobody;
    if (expect.reason != nullptr) {
        EXPECT_EQ(facts.error, expect.reason);
        EXPECT_EQ(facts.after, facts.before) << "nothing made, nothing left behind";
        if (c.fileMode != 0) {
            EXPECT_TRUE(facts.written == kOldText) << "the old text stays";
        }
        return;
    }
    EXPECT_EQ(facts.error, "");
    EXPECT_TRUE(facts.written == newText()) << facts.written.size() << " bytes written";
    std::vector<std::string> expectedAfter = facts.before;
    if (std::find(expectedAfter.begin(), expectedAfter.end(), fileName(c.layout)) == expectedAfter.end()) {
        expectedAfter.push_back(fileName(c.layout));
        std::sort(expectedAfter.begin(), expectedAfter.end());
    }
    EXPECT_EQ(facts.after, expectedAfter) << "no new file is left behind";
    if (c.fileMode == 0) {
        return;  // a new file: the umask says its mode
    }
    const Ids owner = resolved(expect.owner.value_or(c.owner), writer);
    EXPECT_EQ(facts.user, owner.user);
    EXPECT_EQ(facts.group, owner.group);
    EXPECT_EQ(facts.mode, c.fileMode) << std::oct << facts.mode;
    if (expect.inPlace) {
        EXPECT_TRUE(facts.sameInode) << "rewritten in place";
    }
    if (c.layout == Layout::HardLink) {
        EXPECT_EQ(facts.links, 2u);
        EXPECT_TRUE(facts.otherName == facts.written) << "the other name shows the new text too";
    }
    if (c.layout == Layout::SymbolicLink) {
        EXPECT_TRUE(facts.stillLink);
    }
}

std::string keepCaseName(const testing::TestParamInfo<KeepParam>& info) {
    const auto& [c, place, writer] = info.param;
    return std::string(c.name) + "_" + placeName(place) + (writer == Writer::Root ? "_Root" : "_Nobody");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceKeeps,
                         testing::Combine(testing::ValuesIn(kKeepCases),
                                          testing::Values(Place::BuildFolder, Place::Tmpfs,
                                                          Place::NoUnnamedFiles),
                                          testing::Values(Writer::Root, Writer::Nobody)),
                         keepCaseName);

// Two programs rewriting the same file in place at once, each again and again: the file ends as
// one of the two texts after every round, never as a mix or with the longer text's tail after
// the shorter. Root writes over a file with a second name, nobody in a read-only folder.
std::string textOf(int lines, const char* value) {
    std::string text = "\xEF\xBB\xBF";
    for (int i = 0; i < lines; ++i) text += std::string("Сила --- ") + value + " %\r\n";
    return text;
}

constexpr int kRounds = 30;

std::string runTwoRewrites(Place place, Writer writer, const fs::path& root) {
    if (const char* notHere = prepareRoot(place, root)) {
        return skip(notHere);
    }
    const KeepCase shared{"",      writer == Writer::Root ? mode_t{0777} : mode_t{0555},      0666,
                          kOthers, writer == Writer::Root ? Layout::HardLink : Layout::Plain, {},
                          {}};
    const fs::path folder = root / "case";
    if (!makeFiles(shared, writer, folder)) {
        return skip("the case's files could not be made");
    }
    if (writer == Writer::Nobody && !forked::dropRootPrivileges()) {
        return skip("root cannot become nobody here");
    }
    const std::string texts[] = {textOf(4000, "1"), textOf(3, "2")};
    Facts facts;
    for (int round = 0; round < kRounds; ++round) {
        // Both writers wait on the pipe, which closing its end lets go at once.
        int startLine[2];
        if (pipe(startLine) != 0) {
            return skip("no pipe");
        }
        pid_t writers[2];
        for (int which = 0; which < 2; ++which) {
            writers[which] = fork();
            if (writers[which] == 0) {
                close(startLine[1]);
                char go = 0;
                while (::read(startLine[0], &go, 1) < 0 && errno == EINTR) {
                }
                try {
                    replaceFile(folder / "base.txt", texts[which]);
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
        }
        close(startLine[0]);
        close(startLine[1]);
        for (const pid_t child : writers) {
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0) {
                facts.error += "a rewrite failed in round " + std::to_string(round) + "; ";
            }
        }
        const std::string written = readFile(folder / "base.txt");
        facts.after.push_back(written == texts[0]   ? "first"
                              : written == texts[1] ? "second"
                                                    : "mixed, " + std::to_string(written.size()) + " bytes");
    }
    return report(facts);
}

class TwoRewritesInPlace : public testing::TestWithParam<std::tuple<Place, Writer>> {};

TEST_P(TwoRewritesInPlace, TakeTurns) {
    const auto [place, writer] = GetParam();
    if (geteuid() != 0) {
        GTEST_SKIP() << "making the shared file and writing as nobody needs root";
    }
    const std::unique_ptr<TestFolder> root = caseRoot(place);
    if (root == nullptr) {
        GTEST_SKIP() << "no tmpfs here";
    }
    const forked::ChildResult child =
        forked::runInChild([&] { return runTwoRewrites(place, writer, root->path()); });
    ASSERT_TRUE(child.exitedNormally);
    Facts facts;
    forked::Report in(child.output);
    ASSERT_TRUE(read(in, facts));
    if (!facts.skipped.empty()) {
        GTEST_SKIP() << facts.skipped;
    }
    EXPECT_EQ(facts.error, "");
    ASSERT_EQ(facts.after.size(), std::size_t{kRounds});
    for (const std::string& outcome : facts.after) {
        EXPECT_TRUE(outcome == "first" || outcome == "second") << outcome;
    }
}

std::string placeAndWriterName(const testing::TestParamInfo<std::tuple<Place, Writer>>& info) {
    const auto [place, writer] = info.param;
    return std::string(placeName(place)) + (writer == Writer::Root ? "_Root" : "_Nobody");
}

INSTANTIATE_TEST_SUITE_P(Places, TwoRewritesInPlace,
                         testing::Combine(testing::Values(Place::BuildFolder, Place::Tmpfs),
                                          testing::Values(Writer::Root, Writer::Nobody)),
                         placeAndWriterName);

}  // namespace
}  // namespace filestest
