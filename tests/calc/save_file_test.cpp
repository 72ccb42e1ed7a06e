#include "calc/save_file.h"
#include "calc/errors.h"
#include "child_process.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <clocale>
#include <cstdlib>

namespace mekanor::calc {
namespace {

const QString kBase = QStringLiteral("Ближний бой --- 19 %\r\nЁж € 漢 😀\r\n");

struct EncodeCase {
    const char* codeset;
    QByteArray bytes;
};

TEST(SaveBytes, FollowTheLocaleCodeset) {
    const EncodeCase cases[] = {
        {"UTF-8", QByteArray("\xEF\xBB\xBF") + kBase.toUtf8()},
        {"utf8", QByteArray("\xEF\xBB\xBF") + kBase.toUtf8()},
        {"CP1251", QByteArray("\xC1\xEB\xE8\xE6\xED\xE8\xE9 \xE1\xEE\xE9 --- 19 %\r\n\xA8\xE6 \x88 ? ?\r\n")},
        {"KOI8-R", QByteArray("\xE2\xCC\xC9\xD6\xCE\xC9\xCA \xC2\xCF\xCA --- 19 %\r\n\xB3\xD6 ? ? ?\r\n")},
        {"ANSI_X3.4-1968", QByteArray("??????? ??? --- 19 %\r\n?? ? ? ?\r\n")},
        {"ISO-8859-1", QByteArray("??????? ??? --- 19 %\r\n?? ? ? ?\r\n")},
        {"GB18030", QByteArray::fromHex("a7a2a7dda7daa7d8a7dfa7daa7db20a7d2a7e0a7db") + " --- 19 %\r\n" +
                        QByteArray::fromHex("a7a7a7d820a2e3209d68209439fc36") + "\r\n"},
        {"no-such-codeset", QByteArray("\xEF\xBB\xBF") + kBase.toUtf8()},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.codeset);
        EXPECT_EQ(encodeBaseText(kBase, c.codeset).toHex(' '), c.bytes.toHex(' '));
    }
}

TEST(SaveBytes, EmptyTextInASingleByteCodeset) {
    EXPECT_EQ(encodeBaseText(QString(), "CP1251"), QByteArray());
}

// Each character the set lacks is one "?", wherever it stands and however often it comes;
// an unpaired surrogate is no character and is one "?" too.
TEST(SaveBytes, EveryLackedCharacterIsOneQuestionMark) {
    QString text;
    QByteArray expected;
    for (int i = 0; i < 2000; ++i) {
        text += QStringLiteral("Ров ü € 😀 x\r\n");
        expected += QByteArray("??? \xFC ? ? x\r\n");
    }
    text += QChar(0xD800);
    text += QStringLiteral("end");
    expected += "?end";
    EXPECT_EQ(encodeBaseText(text, "ISO-8859-1"), expected);
}

struct LocaleCase {
    const char* localeName;  // what setlocale(LC_ALL, "") returned; null when it failed
    const char* langinfoCodeset;
    const char* saved;
};

TEST(SaveCodeset, LocalesThatCannotHoldRussianSaveUtf8) {
    const LocaleCase cases[] = {
        {nullptr, "ANSI_X3.4-1968", "UTF-8"},  // locale not installed: the C locale stays
        {"C", "ANSI_X3.4-1968", "UTF-8"},      {"POSIX", "ANSI_X3.4-1968", "UTF-8"},
        {"en_US", "US-ASCII", "UTF-8"},        {"C.UTF-8", "UTF-8", "UTF-8"},
        {"ru_RU.CP1251", "CP1251", "CP1251"},  {"ru_RU.KOI8-R", "KOI8-R", "KOI8-R"},
        {"de_DE", "ISO-8859-1", "ISO-8859-1"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.localeName == nullptr ? "(not set)" : c.localeName);
        EXPECT_EQ(savingCodeset(c.localeName, c.langinfoCodeset), QByteArray(c.saved));
    }
}

TEST(SavePath, AlwaysAppendsTxt) {
    EXPECT_EQ(savePathFor("/tmp/base"), "/tmp/base.txt");
    EXPECT_EQ(savePathFor("/tmp/base.txt"), "/tmp/base.txt.txt");
}

class SaveFile : public testing::Test {
  protected:
    QByteArray contents(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir dir_;
};

TEST_F(SaveFile, WritesAndOverwritesWithoutAsking) {
    ASSERT_TRUE(dir_.isValid());
    const QString chosen = dir_.filePath("base");
    saveBase(chosen, QStringLiteral("a much longer first text\r\n"), "CP1251");
    saveBase(chosen, QStringLiteral("Ров --- 3 %"), "CP1251");
    EXPECT_EQ(contents(chosen + ".txt"), QByteArray("\xD0\xEE\xE2 --- 3 %"))
        << "truncated, no final break added";
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST_F(SaveFile, UncreatableFileNamesThePath) {
    ASSERT_TRUE(dir_.isValid());
    const QString chosen = dir_.filePath("missing-folder/base");
    try {
        saveBase(chosen, QStringLiteral("x"), "UTF-8");
        ADD_FAILURE() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(QString::fromStdU16String(error.path()), chosen + ".txt");
        EXPECT_EQ(QString::fromStdU16String(error.message()).toStdString(),
                  QStringLiteral("Cannot create file \"%1.txt\". No such file or directory")
                      .arg(chosen)
                      .toStdString());
    }
    EXPECT_FALSE(QFile::exists(chosen + ".txt"));
}

// A name of 250 bytes, ".txt" included, is overwritten time after time: the file written
// beside it never needs a longer name.
TEST_F(SaveFile, ALongNameIsOverwrittenAgainAndAgain) {
    ASSERT_TRUE(dir_.isValid());
    const QString chosen = dir_.filePath(QString(246, u'n'));
    for (const QString& text : {QStringLiteral("first\r\n"), QStringLiteral("second\r\n")}) {
        saveBase(chosen, text, "UTF-8");
        EXPECT_EQ(contents(chosen + ".txt"), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The program's start-up path in a fresh process: the locale comes from the environment, and a
// C locale or one that is not installed saves UTF-8 with the byte-order mark, never "?".
TEST_F(SaveFile, UnderACOrMissingLocaleTheBaseIsSavedAsUtf8) {
    ASSERT_TRUE(dir_.isValid());
    const char* environments[][2] = {
        {"LC_ALL", "C"}, {"LC_ALL", "POSIX"}, {"LC_ALL", "xx_XX.UTF-8"}, {"LANG", "xx_XX.ISO-8859-5"}};
    for (const auto& [variable, value] : environments) {
        SCOPED_TRACE(value);
        const QString chosen = dir_.filePath(QString::fromLatin1(value));
        const forked::ChildResult child = forked::runInChild([&] {
            unsetenv("LC_ALL");
            unsetenv("LC_CTYPE");
            unsetenv("LANG");
            setenv(variable, value, 1);
            adoptUserLocale();
            saveBase(chosen, kBase, userCodeset());
            return QByteArray(std::setlocale(LC_ALL, nullptr));
        });
        ASSERT_TRUE(child.exitedNormally);
        if (QByteArray(value).startsWith("xx_")) {
            EXPECT_EQ(child.output, QByteArray("C")) << "the made-up locale is not installed";
        }
        EXPECT_EQ(contents(chosen + ".txt").toHex(' '),
                  (QByteArray("\xEF\xBB\xBF") + kBase.toUtf8()).toHex(' '));
    }
}

class FirstSaveFolder : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        chmod(QFile::encodeName(dir_.path()).constData(), 0755);  // nobody may look inside
    }
    QString folder(const char* name, mode_t mode) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(path));
        chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }
    // The choice an unprivileged user's program makes (as root, in a child run as nobody).
    QString chosenAsUser(const QString& program, const QString& documents, const QString& home) {
        const forked::ChildResult child = forked::runInChild([&] {
            if (!forked::dropRootPrivileges()) {
                return QByteArray("cannot drop privileges");
            }
            return firstSaveFolder(program, documents, home).toUtf8();
        });
        EXPECT_TRUE(child.exitedNormally);
        return QString::fromUtf8(child.output);
    }
    bool canDropRootPrivileges() {
        return forked::runInChild([] {
                   return QByteArray(forked::dropRootPrivileges() ? "yes" : "no");
               }).output == "yes";
    }
    QTemporaryDir dir_;
};

TEST_F(FirstSaveFolder, ProgramFolderWhenWritableElseDocumentsElseHome) {
    if (!canDropRootPrivileges()) {
        GTEST_SKIP() << "root cannot become nobody here";
    }
    const QString home = folder("home", 0777);
    const QString writable = folder("writable", 0777);
    const QString readOnly = folder("read-only", 0555);
    const QString missing = dir_.filePath(QStringLiteral("home/Documents"));
    EXPECT_EQ(chosenAsUser(writable, home, home), writable);
    EXPECT_EQ(chosenAsUser(readOnly, writable, home), writable);
    EXPECT_EQ(chosenAsUser(readOnly, readOnly, home), home);
    EXPECT_EQ(chosenAsUser(readOnly, missing, home), home);
    EXPECT_EQ(chosenAsUser(readOnly, QString(), home), home);
    EXPECT_FALSE(QFileInfo::exists(missing)) << "nothing is created";
}

}  // namespace
}  // namespace mekanor::calc
