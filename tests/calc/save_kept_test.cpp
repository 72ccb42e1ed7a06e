// Saving over a file keeps it the user's file: its other names, owner, group and mode stay, a
// name of any length the file system takes can be overwritten, a folder that refuses the rename
// gets the file rewritten in place, two saves in place take turns, and every failure names the
// system's reason. Each case runs as root and as the unprivileged "nobody", on the build folder's
// file system and on a tmpfs, in a child process that mounts the tmpfs in its own mount
// namespace, makes the files as root and then drops root's privileges when it saves as nobody.
#include "calc/errors.h"
#include "calc/save_file.h"
#include "child_process.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

namespace mekanor::calc {
namespace {

// The build folder's file system, a tmpfs, and the build folder's file system as one that makes
// no unnamed files would be (a system-call filter refuses O_TMPFILE), where the new file has a
// short name of its own from the start.
enum class Place { BuildFolder, Tmpfs, NoUnnamedFiles };
enum class Saver { Root, Nobody };

// The names the case's files are made under.
enum class Layout {
    Plain,          // the saved name, when the file exists
    HardLink,       // and "other.txt", a second name of the same file
    SymbolicLink,   // a link to "real.txt"
    LongestName,    // a name of 255 bytes, ".txt" included
    NameTooLong,    // 256 bytes
    MissingFolder,  // inside a folder that does not exist
    ThroughFile,    // inside a "folder" that is a file
};

constexpr uid_t kSaverId = static_cast<uid_t>(-2);  // whoever saves: root or nobody
constexpr gid_t kSaverGroup = static_cast<gid_t>(-2);
constexpr uid_t kOtherUser = 4321;
constexpr gid_t kOtherGroup = 4321;
constexpr gid_t kSharedGroup = 4000;  // nobody is a member when it saves

struct Ids {
    uid_t user;
    gid_t group;
};

struct Expect {
    const char* reason;        // the error's reason, or null when the save goes through
    std::optional<Ids> owner;  // the saved file's owner and group afterwards; none: as before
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

const Ids kSavers{kSaverId, kSaverGroup};
const Ids kOthers{kOtherUser, kOtherGroup};
const Ids kSaverInSharedGroup{kSaverId, kSharedGroup};
// Expectations: saved with the owner, group and mode the file had (in place or not), or refused
// with the system's reason and the old file untouched.
const Expect kSaved{nullptr, {}, false};
const Expect kSavedInPlace{nullptr, {}, true};
const Expect kDenied{"Permission denied", {}, false};
const Expect kNameTooLong{"File name too long", {}, false};
const Expect kNoFolder{"No such file or directory", {}, false};
const Expect kNotAFolder{"Not a directory", {}, false};

const KeepCase kKeepCases[] = {
    // Root may write any file; nobody may not write its read-only file, nor replace it.
    {"ReadOnlyMode0444", 0777, 0444, kSaverInSharedGroup, Layout::Plain, kSaved, kDenied},
    {"Mode0640", 0777, 0640, kSaverInSharedGroup, Layout::Plain, kSaved, kSaved},
    {"Mode0755", 0777, 0755, kSaverInSharedGroup, Layout::Plain, kSaved, kSaved},
    {"SetgidMode2770", 0777, 02770, kSaverInSharedGroup, Layout::Plain, kSaved, kSaved},
    {"SetuidMode4755", 0777, 04755, kSaverInSharedGroup, Layout::Plain, kSaved, kSaved},
    // Only root may give a file to someone else; nobody's new file stays its own.
    {"OtherUsersFile", 0777, 0666, kOthers, Layout::Plain, kSaved, {nullptr, kSavers, false}},
    {"HardLink", 0777, 0644, kSavers, Layout::HardLink, kSavedInPlace, kSavedInPlace},
    // The system clears setgid when someone but root writes the file; the save sets it again.
    {"HardLinkSetgid", 0777, 02770, kSaverInSharedGroup, Layout::HardLink, kSavedInPlace, kSavedInPlace},
    {"SymbolicLink", 0777, 0640, kSaverInSharedGroup, Layout::SymbolicLink, kSaved, kSaved},
    {"LongestNameExisting", 0777, 0644, kSavers, Layout::LongestName, kSaved, kSaved},
    {"LongestNameNew", 0777, 0, kSavers, Layout::LongestName, kSaved, kSaved},
    {"NameTooLong", 0777, 0, kSavers, Layout::NameTooLong, kNameTooLong, kNameTooLong},
    // A shared folder with the sticky bit: nobody may not rename over another user's file, but
    // may write it.
    {"StickyFolderWritableFile", 01777, 0666, kOthers, Layout::Plain, kSaved, kSavedInPlace},
    {"StickyFolderReadOnlyFile", 01777, 0644, kOthers, Layout::Plain, kSaved, kDenied},
    {"ReadOnlyFolderWritableFile", 0555, 0666, kOthers, Layout::Plain, kSaved, kSavedInPlace},
    {"ReadOnlyFolderReadOnlyFile", 0555, 0444, kOthers, Layout::Plain, kSaved, kDenied},
    {"ReadOnlyFolderNewFile", 0555, 0, kSavers, Layout::Plain, kSaved, kDenied},
    {"MissingFolder", 0777, 0, kSavers, Layout::MissingFolder, kNoFolder, kNoFolder},
    {"ThroughFile", 0777, 0644, kSavers, Layout::ThroughFile, kNotAFolder, kNotAFolder},
};

const QString kOldText = QStringLiteral("Ближний бой --- 1 %\r\n");
QString newText() {
    QString text;
    for (int i = 0; i < 300; ++i) text += QStringLiteral("Дальний бой --- %1 %\r\n").arg(i);
    return text;
}
QByteArray savedBytes(const QString& text) {
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString chosenName(Layout layout) {
    switch (layout) {
        case Layout::LongestName:
            return QString(251, u'n');
        case Layout::NameTooLong:
            return QString(252, u'n');
        case Layout::MissingFolder:
            return QStringLiteral("missing/base");
        case Layout::ThroughFile:
            return QStringLiteral("base.txt/base");
        default:
            return QStringLiteral("base");
    }
}

// The name of the file the case makes (the saved one, except in the failing layouts).
QString fileName(Layout layout) {
    return layout == Layout::ThroughFile ? QStringLiteral("base.txt") : chosenName(layout) + ".txt";
}

struct Facts {
    QString skipped;
    QString error;
    QByteArray saved;        // the bytes under the saved name
    QByteArray otherName;    // the bytes under the second name, if any
    bool stillLink = false;  // the saved name is still a symbolic link
    quint32 user = 0, group = 0, mode = 0, links = 0;
    bool sameInode = false;
    QStringList before, after;  // the folder's entries around the save
};

QDataStream& operator<<(QDataStream& out, const Facts& f) {
    return out << f.skipped << f.error << f.saved << f.otherName << f.stillLink << f.user << f.group << f.mode
               << f.links << f.sameInode << f.before << f.after;
}
QDataStream& operator>>(QDataStream& in, Facts& f) {
    return in >> f.skipped >> f.error >> f.saved >> f.otherName >> f.stillLink >> f.user >> f.group >>
           f.mode >> f.links >> f.sameInode >> f.before >> f.after;
}

QByteArray report(const Facts& facts) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << facts;
    return bytes;
}

QByteArray skip(const char* reason) {
    Facts facts;
    facts.skipped = QString::fromUtf8(reason);
    return report(facts);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

uid_t idOf(Saver saver) {
    return saver == Saver::Root ? 0 : forked::kNobody;
}
Ids resolved(Ids ids, Saver saver) {
    return {ids.user == kSaverId ? idOf(saver) : ids.user,
            ids.group == kSaverGroup ? idOf(saver) : ids.group};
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
const char* prepareRoot(Place place, const QString& root) {
    if (place == Place::NoUnnamedFiles && !refuseUnnamedFiles()) {
        return "no system-call filter here";
    }
    if (place != Place::Tmpfs) {
        return nullptr;
    }
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("mekanor-test", QFile::encodeName(root).constData(), "tmpfs", 0, "size=4m,mode=0755") != 0) {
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
bool makeFiles(const KeepCase& c, Saver saver, const QString& folder) {
    bool made = QDir().mkpath(folder);
    const QString file = folder + u'/' + fileName(c.layout);
    if (c.fileMode != 0) {
        const QString real = c.layout == Layout::SymbolicLink ? folder + QStringLiteral("/real.txt") : file;
        QFile out(real);
        made = made && out.open(QIODevice::WriteOnly) && out.write(savedBytes(kOldText)) > 0 && out.flush();
        const Ids owner = resolved(c.owner, saver);
        const QByteArray realName = QFile::encodeName(real);
        made = made && chown(realName.constData(), owner.user, owner.group) == 0 &&
               chmod(realName.constData(), c.fileMode) == 0;
        if (c.layout == Layout::SymbolicLink) {
            made = made && symlink("real.txt", QFile::encodeName(file).constData()) == 0;
        }
        if (c.layout == Layout::HardLink) {
            made = made && link(realName.constData(),
                                QFile::encodeName(folder + QStringLiteral("/other.txt")).constData()) == 0;
        }
    }
    return made && chmod(QFile::encodeName(folder).constData(), c.folderMode) == 0;
}

QByteArray runCase(const KeepCase& c, Place place, Saver saver, const QString& root) {
    if (const char* notHere = prepareRoot(place, root)) {
        return skip(notHere);
    }
    const QString folder = root + QStringLiteral("/case");
    if (!makeFiles(c, saver, folder)) {
        Facts facts;
        facts.error = QStringLiteral("the case's files could not be made");
        facts.saved = "(no files)";
        return report(facts);
    }
    const QString saved = folder + u'/' + fileName(c.layout);
    struct stat before {};
    stat(QFile::encodeName(saved).constData(), &before);
    if (saver == Saver::Nobody) {
        if (!forked::dropRootPrivileges({kSharedGroup})) {
            return skip("root cannot become nobody here");
        }
        if (access(QFile::encodeName(root).constData(), X_OK) != 0) {
            return skip("nobody cannot reach the test folder");
        }
    }
    Facts facts;
    facts.before = entries(folder);
    try {
        saveBase(folder + u'/' + chosenName(c.layout), newText(), "UTF-8");
    } catch (const FileCreateError& error) {
        facts.error = error.message();
    }
    facts.after = entries(folder);
    facts.saved = readFile(saved);
    if (c.layout == Layout::HardLink) {
        facts.otherName = readFile(folder + QStringLiteral("/other.txt"));
    }
    struct stat status {};
    const QByteArray savedName = QFile::encodeName(saved);
    facts.stillLink = lstat(savedName.constData(), &status) == 0 && S_ISLNK(status.st_mode);
    if (stat(savedName.constData(), &status) == 0) {
        facts.user = status.st_uid;
        facts.group = status.st_gid;
        facts.mode = status.st_mode & 07777;
        facts.links = static_cast<quint32>(status.st_nlink);
        facts.sameInode = status.st_ino == before.st_ino && c.fileMode != 0;
    }
    return report(facts);
}

using KeepParam = std::tuple<KeepCase, Place, Saver>;

void PrintTo(const KeepCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(Place place, std::ostream* out) {
    *out << placeName(place);
}
void PrintTo(Saver saver, std::ostream* out) {
    *out << (saver == Saver::Root ? "root" : "nobody");
}

// The folder a case runs in: in the build tree, or a tmpfs over it (as root); /dev/shm stands
// in for the tmpfs when the tests do not run as root.
std::unique_ptr<QTemporaryDir> caseRoot(Place place) {
    QString parent = QStringLiteral(MEKANOR_TEST_BUILD_FOLDER);
    struct statfs shm {};
    if (place == Place::Tmpfs && geteuid() != 0) {
        if (statfs("/dev/shm", &shm) != 0 || shm.f_type != TMPFS_MAGIC) {
            return nullptr;
        }
        parent = QStringLiteral("/dev/shm");
    }
    auto dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/save-kept-XXXXXX"));
    if (!dir->isValid()) {
        return nullptr;
    }
    chmod(QFile::encodeName(dir->path()).constData(), 0755);
    return dir;
}

class SaveKeeps : public testing::TestWithParam<KeepParam> {};

TEST_P(SaveKeeps, TheUsersFile) {
    const auto& [c, place, saver] = GetParam();
    if (geteuid() != 0) {
        GTEST_SKIP() << "making other users' files and saving as both root and nobody needs root";
    }
    const std::unique_ptr<QTemporaryDir> root = caseRoot(place);
    if (root == nullptr) {
        GTEST_SKIP() << "no tmpfs here";
    }
    const forked::ChildResult child = forked::runInChild(
        [&, c = c, place = place, saver = saver] { return runCase(c, place, saver, root->path()); });
    ASSERT_TRUE(child.exitedNormally);
    Facts facts;
    QDataStream in(child.output);
    in >> facts;
    ASSERT_EQ(in.status(), QDataStream::Ok);
    if (!facts.skipped.isEmpty()) {
        GTEST_SKIP() << facts.skipped.toStdString();
    }
    const Expect& expect = saver == Saver::Root ? c.asRoot : c.asNobody;
    const QString folder = root->path() + QStringLiteral("/case");
    if (expect.reason != nullptr) {
        const QString path = folder + u'/' + chosenName(c.layout) + QStringLiteral(".txt");
        EXPECT_EQ(facts.error.toStdString(),
                  QStringLiteral("Cannot create file \"%1\". %2").arg(path, expect.reason).toStdString());
        EXPECT_EQ(facts.after, facts.before) << "nothing made, nothing left behind";
        if (c.fileMode != 0) {
            EXPECT_TRUE(facts.saved == savedBytes(kOldText)) << "the old text stays";
        }
        return;
    }
    EXPECT_EQ(facts.error.toStdString(), "");
    EXPECT_TRUE(facts.saved == savedBytes(newText())) << facts.saved.size() << " bytes saved";
    QStringList expectedAfter = facts.before;
    if (!expectedAfter.contains(fileName(c.layout))) {
        expectedAfter << fileName(c.layout);
        expectedAfter.sort();
    }
    EXPECT_EQ(facts.after, expectedAfter) << "no new file is left behind";
    if (c.fileMode == 0) {
        return;  // a new file: the umask says its mode
    }
    const Ids owner = resolved(expect.owner.value_or(c.owner), saver);
    EXPECT_EQ(facts.user, owner.user);
    EXPECT_EQ(facts.group, owner.group);
    EXPECT_EQ(facts.mode, c.fileMode) << std::oct << facts.mode;
    if (expect.inPlace) {
        EXPECT_TRUE(facts.sameInode) << "rewritten in place";
    }
    if (c.layout == Layout::HardLink) {
        EXPECT_EQ(facts.links, 2u);
        EXPECT_TRUE(facts.otherName == facts.saved) << "the other name shows the new text too";
    }
    if (c.layout == Layout::SymbolicLink) {
        EXPECT_TRUE(facts.stillLink);
    }
}

std::string keepCaseName(const testing::TestParamInfo<KeepParam>& info) {
    const auto& [c, place, saver] = info.param;
    return std::string(c.name) + "_" + placeName(place) + (saver == Saver::Root ? "_Root" : "_Nobody");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveKeeps,
                         testing::Combine(testing::ValuesIn(kKeepCases),
                                          testing::Values(Place::BuildFolder, Place::Tmpfs,
                                                          Place::NoUnnamedFiles),
                                          testing::Values(Saver::Root, Saver::Nobody)),
                         keepCaseName);

// Two programs saving the same file in place at once, each again and again: the file ends as one
// of the two texts after every round, never as a mix or with the longer text's tail after the
// shorter. Root saves over a file with a second name, nobody in a read-only folder.
QString textOf(int lines, QStringView value) {
    QString text;
    for (int i = 0; i < lines; ++i) text += QStringLiteral("Сила --- %1 %\r\n").arg(value);
    return text;
}

constexpr int kRounds = 30;

QByteArray runTwoSaves(Place place, Saver saver, const QString& root) {
    if (const char* notHere = prepareRoot(place, root)) {
        return skip(notHere);
    }
    const KeepCase shared{"",      saver == Saver::Root ? mode_t{0777} : mode_t{0555},      0666,
                          kOthers, saver == Saver::Root ? Layout::HardLink : Layout::Plain, {},
                          {}};
    const QString folder = root + QStringLiteral("/case");
    if (!makeFiles(shared, saver, folder)) {
        return skip("the case's files could not be made");
    }
    if (saver == Saver::Nobody && !forked::dropRootPrivileges()) {
        return skip("root cannot become nobody here");
    }
    const QString texts[] = {textOf(4000, u"1"), textOf(3, u"2")};
    Facts facts;
    for (int round = 0; round < kRounds; ++round) {
        // Both savers wait on the pipe, which closing its end lets go at once.
        int startLine[2];
        if (pipe(startLine) != 0) {
            return skip("no pipe");
        }
        pid_t savers[2];
        for (int which = 0; which < 2; ++which) {
            savers[which] = fork();
            if (savers[which] == 0) {
                close(startLine[1]);
                char go = 0;
                while (read(startLine[0], &go, 1) < 0 && errno == EINTR) {
                }
                try {
                    saveBase(folder + QStringLiteral("/base"), texts[which], "UTF-8");
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
        }
        close(startLine[0]);
        close(startLine[1]);
        for (const pid_t child : savers) {
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0) {
                facts.error += QStringLiteral("a save failed in round %1; ").arg(round);
            }
        }
        const QByteArray saved = readFile(folder + QStringLiteral("/base.txt"));
        facts.after << (saved == savedBytes(texts[0]) ? QStringLiteral("first")
                        : saved == savedBytes(texts[1])
                            ? QStringLiteral("second")
                            : QStringLiteral("mixed, %1 bytes").arg(saved.size()));
    }
    return report(facts);
}

class TwoSavesInPlace : public testing::TestWithParam<std::tuple<Place, Saver>> {};

TEST_P(TwoSavesInPlace, TakeTurns) {
    const auto [place, saver] = GetParam();
    if (geteuid() != 0) {
        GTEST_SKIP() << "making the shared file and saving as nobody needs root";
    }
    const std::unique_ptr<QTemporaryDir> root = caseRoot(place);
    if (root == nullptr) {
        GTEST_SKIP() << "no tmpfs here";
    }
    const forked::ChildResult child =
        forked::runInChild([&] { return runTwoSaves(place, saver, root->path()); });
    ASSERT_TRUE(child.exitedNormally);
    Facts facts;
    QDataStream in(child.output);
    in >> facts;
    ASSERT_EQ(in.status(), QDataStream::Ok);
    if (!facts.skipped.isEmpty()) {
        GTEST_SKIP() << facts.skipped.toStdString();
    }
    EXPECT_EQ(facts.error.toStdString(), "");
    ASSERT_EQ(facts.after.size(), kRounds);
    for (const QString& outcome : facts.after) {
        EXPECT_TRUE(outcome == u"first" || outcome == u"second") << outcome.toStdString();
    }
}

std::string placeAndSaverName(const testing::TestParamInfo<std::tuple<Place, Saver>>& info) {
    const auto [place, saver] = info.param;
    return std::string(placeName(place)) + (saver == Saver::Root ? "_Root" : "_Nobody");
}

INSTANTIATE_TEST_SUITE_P(Places, TwoSavesInPlace,
                         testing::Combine(testing::Values(Place::BuildFolder, Place::Tmpfs),
                                          testing::Values(Saver::Root, Saver::Nobody)),
                         placeAndSaverName);

}  // namespace
}  // namespace mekanor::calc
