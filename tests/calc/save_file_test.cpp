#include "calc/save_file.h"
#include "calc/errors.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
        EXPECT_EQ(error.path(), chosen + ".txt");
        EXPECT_TRUE(error.message().contains(chosen + ".txt"));
    }
    EXPECT_FALSE(QFile::exists(chosen + ".txt"));
}

TEST_F(SaveFile, ReadOnlyFolderKeepsAWritableFileWorking) {
    ASSERT_TRUE(dir_.isValid());
    const QString chosen = dir_.filePath("base");
    saveBase(chosen, QStringLiteral("old"), "UTF-8");
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
    saveBase(chosen, QStringLiteral("new"), "CP1251");
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(contents(chosen + ".txt"), QByteArray("new"));
}

}  // namespace
}  // namespace mekanor::calc
