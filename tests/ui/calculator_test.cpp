// The calculator's handlers through the window: item calculation, the bonus base blocks,
// clearing, saving and the set summary, with their warnings and error boxes.

#include "main_window_fixture.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <ostream>

namespace mekanor::testing {
namespace {

const QString kClick = QStringLiteral("cue SOUNDCLICK");
const QString kFileCue = QStringLiteral("file mywav.wav");
const QString kNoData = QStringLiteral("warning Где данные? | Вы забыли ввести данные!");

// Index r of each array belongs to row r + 1 of the window. The locale decides the decimal sign of
// the results, and an empty expected text means that the row's bonus has no factor.
struct ItemCase {
    const char* name;
    QLocale locale;
    const char* percent[3];
    const char* level[3];
    const char* bonus[3];
    const char* expected[3];
};

class ItemCalculation : public MainWindowTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemCalculation, WritesPercentPlusLevelTimesFactor) {
    const ItemCase& c = GetParam();
    // The result is written with the default locale's decimal sign, so the locale must be set
    // before the click: the same sum reads 9,9 in Russian and 9.9 in English.
    QLocale::setDefault(c.locale);
    const char* rows[3][4] = {{"ComboBox1", "ComboBox2", "ComboBox15", "Edit1"},
                              {"ComboBox4", "ComboBox5", "ComboBox16", "Edit2"},
                              {"ComboBox7", "ComboBox8", "ComboBox17", "Edit3"}};
    for (int r = 0; r < 3; ++r) {
        setText(rows[r][0], QString::fromUtf8(c.percent[r]));
        setText(rows[r][1], QString::fromUtf8(c.level[r]));
        setText(rows[r][2], QString::fromUtf8(c.bonus[r]));
        // The old text shows that each result is really rewritten. Without it, the rows that
        // expect an empty result would pass even if the handler never touched them.
        control<QLineEdit>(rows[r][3])->setText(QStringLiteral("old"));
    }
    click("Button1");
    EXPECT_EQ(fake.log, QStringList({kClick}));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(text(rows[r][3]), QString::fromUtf8(c.expected[r])) << "row " << r + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ItemCalculation,
    ::testing::Values(ItemCase{"comma",
                               QLocale(QLocale::Russian, QLocale::Russia),
                               {"5", "5", "10"},
                               {"7", "20", "0"},
                               {"Ближний бой", "Ров", "Честь"},
                               {"9,9", "11", "10"}},
                      ItemCase{"point",
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               {"5", "3", "-4"},
                               {"7", "7", "1"},
                               {"Ближний бой", "Стрелки", "Разрушение зданий противника"},
                               {"9.9", "5.8", "-3.9"}},
                      ItemCase{"no_factor",
                               QLocale::c(),
                               {"5", "5", "0"},
                               {"20", "20", "20"},
                               {"ближний бой", "Сила во дворе", "Честь"},
                               {"", "", "10"}}),
    [](const ::testing::TestParamInfo<ItemCase>& param) { return std::string(param.param.name); });

// The third row's percent, ComboBox7, is left empty. All three percents are checked before any
// result is written, so even the complete first row keeps its old text.
TEST_F(MainWindowTest, MissingPercentWarnsAndKeepsTheResults) {
    setText("ComboBox1", QStringLiteral("5"));
    setText("ComboBox4", QStringLiteral("5"));
    control<QLineEdit>("Edit1")->setText(QStringLiteral("old"));
    click("Button1");
    EXPECT_EQ(fake.log, QStringList({kClick, kFileCue, kNoData}));
    EXPECT_EQ(text("Edit1"), QStringLiteral("old"));
    EXPECT_TRUE(fake.lastFileCue.endsWith(QStringLiteral("/mywav.wav")));
}

struct BadNumberCase {
    const char* picker;
    const char* text;
};

class BadNumber : public MainWindowTest, public ::testing::WithParamInterface<BadNumberCase> {};

// The handler ends at the first text that is not a whole number; the error box names it.
TEST_P(BadNumber, EndsTheHandlerWithAnErrorNamingTheText) {
    // All three percents are filled first, so that the handler gets past its missing-data warning.
    // The bad text goes in afterwards because some cases replace one of these very percents.
    for (const char* percent : {"ComboBox1", "ComboBox4", "ComboBox7"}) {
        setText(percent, QStringLiteral("5"));
    }
    control<QLineEdit>("Edit2")->setText(QStringLiteral("old"));
    setText(GetParam().picker, QString::fromUtf8(GetParam().text));
    click("Button1");
    EXPECT_EQ(fake.log, QStringList({kClick, QStringLiteral("error")}));
    EXPECT_TRUE(fake.lastError.contains(QString::fromUtf8(GetParam().text))) << fake.lastError.toStdString();
    // In the cases for ComboBox7 and ComboBox8 the bad text is in the third row, yet the second
    // result must stay: the numbers of all rows are read before that result is written.
    EXPECT_EQ(text("Edit2"), QStringLiteral("old"));
}

// A number with letters after it, a decimal fraction, an empty level, a word, and a number too
// large for 32 bits. An empty level is an error, whereas an empty percent only brings the warning.
INSTANTIATE_TEST_SUITE_P(Texts, BadNumber,
                         ::testing::Values(BadNumberCase{"ComboBox1", "12abc"},
                                           BadNumberCase{"ComboBox5", "2,5"}, BadNumberCase{"ComboBox8", ""},
                                           BadNumberCase{"ComboBox7", "Ров"},
                                           BadNumberCase{"ComboBox2", "99999999999"}));

// Edit2 is still empty at the first click, so the whole block is refused and the base stays
// untouched, although the other two results are there.
TEST_F(MainWindowTest, GearBlockNeedsAllThreeResults) {
    control<QLineEdit>("Edit1")->setText(QStringLiteral("19"));
    control<QLineEdit>("Edit3")->setText(QStringLiteral("9,9"));
    setBase(QStringLiteral("keep"));
    click("Button2");
    EXPECT_EQ(fake.log, QStringList({kClick, kFileCue, kNoData}));
    EXPECT_EQ(base(), QStringLiteral("keep"));

    // A result of 0 counts as data, and its line is kept in this block. The result texts are
    // copied as they stand, and "keep", which has no line break of its own, is ended before the
    // blank line and the header.
    control<QLineEdit>("Edit2")->setText(QStringLiteral("0"));
    setText("ComboBox16", QStringLiteral("Стена"));
    click("Button2");
    EXPECT_EQ(base(), QStringLiteral("keep\n\n------ Шмотки ------\n\n"
                                     "Ближний бой --- 19 %\nСтена --- 0 %\nБлижний бой --- 9,9 %\n"));
}

// A line goes when its number starts with 0, so both "0 %" and "0,5 %" leave the base while "10 %"
// stays. The pickers left at zero add no lines, which leaves "Ров --- 7 %" as the only new one.
TEST_F(MainWindowTest, ExtraBlockPurgesZeroLinesOfTheWholeBase) {
    setBase(QStringLiteral("Честь --- 0 %\nРов --- 0,5 %\nСтена --- 10 %\n"));
    setText("ComboBox240", QStringLiteral("7"));
    setText("ComboBox19", QStringLiteral("Ров"));
    click("Button4");
    EXPECT_EQ(fake.log, QStringList({kClick}));
    EXPECT_EQ(base(), QStringLiteral("Стена --- 10 %\n\n------ Бонусы героя ------\n"
                                     "------ Бонусы самоцветов ------\n------ Бонусы за комплект ------\n\n"
                                     "Ров --- 7 %\n"));
}

TEST_F(MainWindowTest, ExtraBlockWithAllZerosAddsHeadersOnly) {
    click("Button4");
    EXPECT_EQ(base(), QStringLiteral("\n------ Бонусы героя ------\n------ Бонусы самоцветов ------\n"
                                     "------ Бонусы за комплект ------\n\n"));
}

// Each click uses up one queued answer. The cue and the question come before the answer is known,
// so the log is the same for No and Yes and only the base tells them apart.
TEST_F(MainWindowTest, ClearAsksFirstAndObeysTheAnswer) {
    const QStringList asked{kClick, kFileCue,
                            QStringLiteral("question Прими решение :) | Точно хочешь Очистить базу?")};
    setBase(QStringLiteral("a\nb\n"));
    fake.answers = {false};
    click("Button3");
    EXPECT_EQ(fake.log, asked);
    EXPECT_EQ(base(), QStringLiteral("a\nb\n"));

    fake.log.clear();
    fake.answers = {true};
    click("Button3");
    EXPECT_EQ(fake.log, asked);
    EXPECT_TRUE(base().isEmpty());
}

class SaveTest : public MainWindowTest {
  protected:
    // Reads without QIODevice::Text, so that the byte-order mark and the CR LF pairs reach the
    // comparison unchanged.
    QByteArray fileBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    QTemporaryDir dir;
};

TEST_F(SaveTest, EmptyBaseWarnsWithoutTheDialog) {
    click("Button7");
    EXPECT_EQ(fake.log, QStringList({kClick, kFileCue, kNoData}));
}

// The test environment's locale is UTF-8: byte-order mark, UTF-8, CR LF line breaks.
TEST_F(SaveTest, WritesTheBaseWithCrLfUnderTheNameWithTxtAppended) {
    setBase(QStringLiteral("Ближний бой --- 19 %\nlast typed"));
    fake.files = {dir.filePath(QStringLiteral("set")), dir.filePath(QStringLiteral("set.txt"))};
    click("Button7");
    EXPECT_EQ(fake.log, QStringList({kClick, QStringLiteral("save dialog")}));
    // The first dialog starts in the program's own folder, and the next one in the folder of the
    // file just saved. Both paths end in a slash.
    EXPECT_EQ(fake.lastDialogFolder, QCoreApplication::applicationDirPath() + QStringLiteral("/"));
    EXPECT_EQ(fake.lastDialogFilter, QStringLiteral("txt (.txt)"));
    // The last line has no line break in the box and gets none in the file.
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ближний бой --- 19 %\r\nlast typed").toUtf8();
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("set.txt"))), expected);

    click("Button7");  // the chosen name already ends in ".txt"
    EXPECT_EQ(fake.lastDialogFolder, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("set.txt.txt"))), expected);
}

TEST_F(SaveTest, OverwritesWithoutAQuestionAndCancelWritesNothing) {
    const QString chosen = dir.filePath(QStringLiteral("twice"));
    setBase(QStringLiteral("first\n"));
    fake.files = {chosen};
    click("Button7");
    setBase(QStringLiteral("second\n"));
    fake.files = {chosen};
    click("Button7");
    // The second save replaces the contents instead of adding to them, and the final line break is
    // written once.
    EXPECT_EQ(fileBytes(chosen + QStringLiteral(".txt")), QByteArray("\xEF\xBB\xBFsecond\r\n"));
    EXPECT_FALSE(fake.log.contains(QStringLiteral("error")));

    fake.log.clear();
    click("Button7");  // no file queued: the user cancels
    EXPECT_EQ(fake.log, QStringList({kClick, QStringLiteral("save dialog")}));
}

// Saving does not create missing folders. The error names the path with ".txt" added, which is the
// file that was really tried.
TEST_F(SaveTest, AFileThatCannotBeCreatedShowsThePathAndKeepsTheOldFile) {
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/base"));
    setBase(QStringLiteral("text\n"));
    fake.files = {missingFolder};
    click("Button7");
    EXPECT_EQ(fake.log.last(), QStringLiteral("error"));
    EXPECT_TRUE(fake.lastError.contains(missingFolder + QStringLiteral(".txt")))
        << fake.lastError.toStdString();
    EXPECT_EQ(base(), QStringLiteral("text\n"));
}

TEST_F(SaveTest, AReadOnlyFileStaysAsItWas) {
    setBase(QStringLiteral("text\n"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QFile old(locked + QStringLiteral(".txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    old.setPermissions(QFileDevice::ReadOwner);
    // Some accounts, such as root, may write despite the permissions. The save would then succeed,
    // so the test is skipped before the click.
    if (QFileInfo(old.fileName()).isWritable()) {
        GTEST_SKIP() << "running with rights that ignore file permissions";
    }
    fake.files = {locked};
    click("Button7");
    EXPECT_EQ(fake.log.last(), QStringLiteral("error"));
    EXPECT_EQ(fileBytes(old.fileName()), QByteArray("old"));
}

// No-break spaces and line separators (U+2028) that the user typed or pasted stay exactly
// what they are through the handlers that rewrite the box (purge, summary) and into the file.
TEST_F(SaveTest, NoBreakSpaceAndLineSeparatorSurvivePurgeSummaryAndSave) {
    // The middle line is there to be purged. The other two must come through with their special
    // characters, and U+2028 must not split the note into two lines.
    const QString typed =
        QStringLiteral("Стена\u00A0--- 4 %\nСтена --- 0 %\nзаметка\u2028вторая\u00A0часть\n");
    const QString purged = QStringLiteral(
        "Стена\u00A0--- 4 %\nзаметка\u2028вторая\u00A0часть\n\n"
        "------ Бонусы героя ------\n------ Бонусы самоцветов ------\n"
        "------ Бонусы за комплект ------\n\n");
    setBase(typed);
    click("Button4");
    EXPECT_EQ(base(), purged);
    setText("ComboBox240", QStringLiteral("3"));
    setText("ComboBox19", QStringLiteral("Стена"));
    click("Button4");
    click("Button6");
    // The slice starts just after the note's line, so it repeats the blank line and the headers
    // that the second click on Button4 adds. The total is 3 and not 7, because the line with the
    // no-break space before its dashes is not counted.
    const QString summed = purged + purged.sliced(purged.indexOf(u'\n', purged.indexOf(u'\u2028')) + 1) +
                           QStringLiteral("Стена --- 3 %\n\n--- Итоговый подсчёт: ---\n\nСтена --- 3 %\n");
    EXPECT_EQ(base(), summed);

    fake.files = {dir.filePath(QStringLiteral("exact"))};
    click("Button7");
    QString saved = summed;
    saved.replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("exact.txt"))),
              QByteArray("\xEF\xBB\xBF") + saved.toUtf8());
}

// Unlike the other buttons tested here, the summary plays no click cue, so the log starts with the
// warning's file cue.
TEST_F(MainWindowTest, SummaryNeedsABase) {
    click("Button6");
    EXPECT_EQ(fake.log, QStringList({kFileCue, kNoData}));
    EXPECT_TRUE(base().isEmpty());
}

struct SummaryCase {
    const char* name;
    bool governor;
    QString base;
    QString appended;
};

// Names the case in test listings instead of dumping its bytes, padding included.
void PrintTo(const SummaryCase& c, std::ostream* out) {
    *out << c.name;
}

class Summary : public MainWindowTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(Summary, AppendsTheTotalsOfTheModeInForce) {
    const SummaryCase& c = GetParam();
    if (c.governor) {
        QTest::mouseClick(control("RadioButton2"), Qt::LeftButton, {}, QPoint(70, 8));
    }
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    setBase(c.base);
    // Drops whatever the mode change logged, so that the empty log below speaks for the summary
    // alone.
    fake.log.clear();
    click("Button6");
    EXPECT_TRUE(fake.log.isEmpty());  // no cue of its own
    EXPECT_EQ(base(), c.base + QStringLiteral("\n--- Итоговый подсчёт: ---\n\n") + c.appended);
}

// Names are matched without regard to case, so 19 + 5 = 24 and 2 + 3 = 5. The totals do not follow
// the order of the base, and the governor's summary leaves out "Честь". In "user_edits" the text
// after the percent sign is ignored, "2.5" is no number in the Russian locale, and "Ров" gets no
// total.
INSTANTIATE_TEST_SUITE_P(
    Modes, Summary,
    ::testing::Values(
        SummaryCase{"general", false,
                    QStringLiteral("Честь --- 9,5 %\nБЛИЖНИЙ БОЙ --- 19 %\nБлижний бой --- 5 %\n"),
                    QStringLiteral("Ближний бой --- 24 %\nЧесть --- 9,5 %\n")},
        SummaryCase{"governor", true,
                    QStringLiteral("Честь --- 9 %\nПотеря ресурсов после грабежа --- 2 %\n"
                                   "потеря ресурсов после грабежа --- 3 %\nСтена --- 1 %\n"),
                    QStringLiteral("Стена --- 1 %\nПотеря ресурсов после грабежа --- 5 %\n")},
        SummaryCase{"user_edits", false,
                    QStringLiteral("header only\n\nРов --- 2.5 %\nРов --- -1 %\nСтрелки --- 3 % typed\n"),
                    QStringLiteral("Стрелки --- 3 %\n")}),
    [](const ::testing::TestParamInfo<SummaryCase>& param) { return std::string(param.param.name); });

// The first summary adds its own "Стена --- 4 %" line to the base, and the second counts it like
// any other: 4 + 4 = 8.
TEST_F(MainWindowTest, SecondSummaryCountsTheFirstOnceMore) {
    setBase(QStringLiteral("Стена --- 4 %\n"));
    click("Button6");
    click("Button6");
    EXPECT_TRUE(base().endsWith(QStringLiteral("Стена --- 8 %\n")));
}

}  // namespace
}  // namespace mekanor::testing
