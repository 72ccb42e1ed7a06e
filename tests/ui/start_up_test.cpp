// The main window right after start-up: every control where the designer put it, with its
// texts, items, hints and colours; the music started; no cue played.

#include "main_window_fixture.h"

#include "assets/music/carried_module.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/widgets.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

namespace mekanor::testing {
namespace {

// One row of the designer's layout. QWidget::geometry() is relative to the parent, so ComboBox15
// at (96, 22) inside GroupBox1 at (8, 49) stands at (104, 71) in the window.
struct Placement {
    const char* name;
    QRect place;  // relative to the window, or to the group for controls inside one
};

// Image4 and Image5 share one rectangle, as do Image7 and Image8: one picture of a pair replaces
// the other, so moving one means moving its partner. ListBox1, ListBox2 and Image1 lie outside the
// 488 x 673 client area on purpose.
const Placement kPlacements[] = {
    {"RadioButton1", {8, 20, 105, 17}}, {"RadioButton2", {129, 20, 138, 17}},
    {"Image4", {391, 8, 90, 212}},      {"Image5", {391, 8, 90, 212}},
    {"GroupBox1", {8, 49, 369, 160}},   {"GroupBox2", {8, 220, 280, 318}},
    {"ComboBox1", {8, 22, 35, 21}},     {"ComboBox2", {53, 22, 35, 21}},
    {"ComboBox15", {96, 22, 220, 21}},  {"Edit1", {325, 22, 35, 21}},
    {"ComboBox7", {8, 86, 35, 21}},     {"ComboBox17", {96, 86, 220, 21}},
    {"Edit3", {325, 86, 35, 21}},       {"Button2", {8, 117, 138, 35}},
    {"Button1", {247, 117, 113, 35}},   {"ComboBox222", {8, 22, 35, 21}},
    {"ComboBox18", {49, 22, 220, 21}},  {"ComboBox28", {8, 115, 35, 21}},
    {"ComboBox36", {8, 243, 35, 21}},   {"ComboBox25", {49, 243, 220, 21}},
    {"Button4", {42, 270, 193, 35}},    {"Memo1", {294, 226, 186, 303}},
    {"Button7", {165, 544, 107, 50}},   {"Button3", {294, 544, 58, 50}},
    {"Button6", {362, 546, 118, 46}},   {"ListBox1", {505, 57, 177, 248}},
    {"ListBox2", {505, 321, 186, 232}}, {"Image7", {303, 10, 32, 32}},
    {"Image8", {303, 10, 32, 32}},      {"Image6", {345, 10, 32, 32}},
    {"Image2", {10, 546, 65, 65}},      {"Image3", {89, 546, 65, 65}},
    {"Button8", {410, 602, 70, 30}},    {"Label2", {99, 620, 110, 16}},
    {"Label4", {108, 642, 359, 16}},    {"Image1", {8, 673, 467, 113}},
};

// EXPECT rather than ASSERT lets one run report every misplaced control, and the trace names the
// row that failed.
TEST_F(MainWindowTest, ControlsSitWhereTheDesignerPutThem) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(control(p.name)->geometry(), p.place);
    }
}

// `first` is the text of item 0, while `text` is what the edit line shows. They may differ:
// ComboBox2 lists "0" first but starts at "20", and ComboBox1 starts blank although its list
// begins with "1".
struct PickerStart {
    const char* name;
    int items;
    QString first;
    QString text;
    QString hint;
};

// Shared by the percent rows below. An empty hint in a row means that no tooltip is set, since an
// empty and a null QString compare equal.
const QString kPercentHint = QStringLiteral("Проценты указанные в описании снаряжения");
const QString kBonusHint = QStringLiteral("Бонус указанный в описании снаряжения");

TEST_F(MainWindowTest, PickersStartWithTheirItemsTextsAndHints) {
    const PickerStart pickers[] = {
        {"ComboBox1", 70, "1", "", kPercentHint},
        {"ComboBox4", 70, "1", "", kPercentHint},
        {"ComboBox7", 70, "1", "", kPercentHint},
        {"ComboBox2", 21, "0", "20", ""},
        {"ComboBox5", 21, "0", "20", ""},
        {"ComboBox8", 21, "0", "20", QStringLiteral("Уровень прокачки снаряжения")},
        {"ComboBox222", 71, "0", "0", kPercentHint},
        {"ComboBox36", 71, "0", "0", kPercentHint},
        {"ComboBox15", 18, "Ближний бой", "Ближний бой", kBonusHint},
        {"ComboBox25", 18, "Ближний бой", "Ближний бой", kBonusHint},
    };
    for (const PickerStart& p : pickers) {
        SCOPED_TRACE(p.name);
        auto* box = control<QComboBox>(p.name);
        EXPECT_TRUE(box->isEditable());
        EXPECT_EQ(box->count(), p.items);
        EXPECT_EQ(box->itemText(0), p.first);
        EXPECT_EQ(box->currentText(), p.text);
        EXPECT_EQ(box->toolTip(), p.hint);
    }
    // All eleven bonus pickers start with no item selected, even though ComboBox15 and ComboBox25
    // show "Ближний бой": an editable box keeps its edit text apart from its current index. Code
    // that reads the index at this point gets -1, not 0. Index 17 is the last of the 18 items.
    for (int n = 15; n <= 25; ++n) {
        auto* box = control<QComboBox>(QStringLiteral("ComboBox%1").arg(n).toLatin1().constData());
        EXPECT_EQ(box->currentIndex(), -1) << n;
        EXPECT_EQ(box->itemText(17), QStringLiteral("Время тушения врага")) << n;
    }
}

// The eleven bonus-name pickers the mode refills: ComboBox15..17 in the gear rows, then
// ComboBox18..25 in the extra-bonus rows, top to bottom.
TEST_F(MainWindowTest, BonusPickersAreComboBox15To25RowByRow) {
    // Tops inside each group, indexed from the picker's number: n = 16 takes gearTops[1] = 54, and
    // n = 21 takes extraTops[3] = 115. The rows are 32 apart except for the step of 29 from 86 to
    // 115, so the tops cannot be computed from a single step.
    const int gearTops[] = {22, 54, 86};
    const int extraTops[] = {22, 54, 86, 115, 147, 179, 211, 243};
    for (int n = 15; n <= 25; ++n) {
        SCOPED_TRACE(n);
        const bool gear = n <= 17;
        auto* box = control<QComboBox>(QStringLiteral("ComboBox%1").arg(n).toLatin1().constData());
        // Ends the test here if the picker is missing, because the lines below dereference it.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget()->objectName(),
                  gear ? QStringLiteral("GroupBox1") : QStringLiteral("GroupBox2"));
        EXPECT_EQ(box->geometry(),
                  gear ? QRect(96, gearTops[n - 15], 220, 21) : QRect(49, extraTops[n - 18], 220, 21));
    }
}

// isVisible() is true only when the control and all its parents are shown, so these checks need
// the form to be on screen already. For each stacked pair both halves are checked, which catches
// two pictures showing at once as well as none.
TEST_F(MainWindowTest, StartsInGeneralModeWithEmptyResultsAndBase) {
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_TRUE(control("Image4")->isVisible());
    EXPECT_FALSE(control("Image5")->isVisible());
    EXPECT_TRUE(control("Image7")->isVisible());
    EXPECT_FALSE(control("Image8")->isVisible());
    for (const char* result : {"Edit1", "Edit2", "Edit3"}) {
        EXPECT_TRUE(text(result).isEmpty()) << result;
    }
    EXPECT_TRUE(base().isEmpty());
    EXPECT_EQ(control<QListWidget>("ListBox1")->count(), 18);
    EXPECT_EQ(control<QListWidget>("ListBox2")->count(), 17);
}

// The client area ends right above the donate panel, whatever frame a window manager adds.
TEST_F(MainWindowTest, WindowHasItsCaptionClientSizeAndCatalogueHoldersBeyondTheEdge) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mekanor calculator  Vornhold  v.1.3 Beta"));
    EXPECT_EQ(form->size(), QSize(488, 673));
    EXPECT_EQ(control("Image1")->y(), form->height());
    // The opacity is 240 of 255, about 0.941. The tolerance of 0.01 is wider than two steps of
    // 1/255, so rounding to eight bits does not fail the check.
    EXPECT_NEAR(form->windowOpacity(), 240 / 255.0, 0.01);
    for (const char* holder : {"ListBox1", "ListBox2"}) {
        // Lying beyond the edge is not enough: a wider window would uncover the lists, so they
        // must be hidden too. isVisibleTo() tells whether a list would appear with the form shown,
        // so the answer does not depend on the form's own state.
        EXPECT_GE(control(holder)->x(), form->width()) << holder;
        EXPECT_FALSE(control(holder)->isVisibleTo(form.get())) << holder;
    }
}

TEST_F(MainWindowTest, CaptionsAndHintsOfButtonsAndPictures) {
    // The expected texts are UTF-8 bytes, hence fromUtf8() in the loops below. Button2 and Button4
    // carry the same caption, so a failure is told apart by the control's name.
    const std::pair<const char*, const char*> captions[] = {
        {"Button1", "Посчитать шмотку"},
        {"Button2", "Добавить данные в базу"},
        {"Button4", "Добавить данные в базу"},
        {"Button7", "Сохранить данные в файл"},
        {"Button3", "Очистить"},
        {"Button6", "Посчитать комплект полностью"},
        {"Button8", "Выход"},
    };
    for (const auto& [name, caption] : captions) {
        EXPECT_EQ(control<QPushButton>(name)->text(), QString::fromUtf8(caption)) << name;
    }
    // Both pictures of the music pair have the same hint, so it stays the same whichever of them
    // is showing.
    const std::pair<const char*, const char*> hints[] = {
        {"Image4", "Генерал"},
        {"Image5", "Наместник"},
        {"Image7", "Музыка"},
        {"Image8", "Музыка"},
        {"Image6", "Настройки"},
        {"Image2", "Donate now :)"},
        {"Image3", "Информация о программе"},
        {"Button8", "Выход из программы"},
        {"Button6", "Полный итоговый подсчёт всех бонусов"},
        {"Button2", "Добавить данные в базу"},
        {"Label2", "Ссылка на форумный аккаунт"},
        {"Label4", "Ссылка на русский форум"},
    };
    for (const auto& [name, hint] : hints) {
        EXPECT_EQ(control(name)->toolTip(), QString::fromUtf8(hint)) << name;
    }
    // The space that ends Label1's text is part of the expected value.
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("Закодил "));
    EXPECT_EQ(control<QLabel>("Label3")->text(), QStringLiteral("Для форума:"));
    EXPECT_EQ(control<QLabel>("Label5")->text(), QStringLiteral("ГЕНЕРАЛ"));
    EXPECT_EQ(control<QLabel>("Label6")->text(), QStringLiteral("НАМЕСТНИК"));
}

// One bold white label over each group's caption, and start-up run again adds no second one.
TEST_F(MainWindowTest, GroupCaptionsAreOverlaidOnce) {
    // Counts the labels directly inside the group whose text equals its title, spaces included,
    // and checks the look of each one found. Labels nested deeper are not counted.
    const auto overlays = [](QGroupBox* group) {
        int count = 0;
        for (QLabel* label : group->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->text() == group->title()) {
                EXPECT_TRUE(label->font().bold());
                EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
                EXPECT_EQ(label->pos(), QPoint(8, 0));
                ++count;
            }
        }
        return count;
    };
    // Runs start-up a second time on a form that has already been through it. A count of 2 below
    // would mean that the overlay was added again.
    form->FormCreate();
    for (const char* name : {"GroupBox1", "GroupBox2"}) {
        auto* group = control<QGroupBox>(name);
        EXPECT_EQ(overlays(group), 1) << name;
        // A property that was never set reads as 0 here, so this fails both for a missing tag and
        // for one counted up to 2.
        EXPECT_EQ(group->property("tag").toInt(), 1) << name;
    }
    EXPECT_EQ(control<QGroupBox>("GroupBox1")->title(), QStringLiteral(" Шмотки "));
}

// Whatever face stands in for the designed one, no text is cut: labels keep theirs inside their
// boxes, buttons inside their borders with a margin.
TEST_F(MainWindowTest, NoTextIsClipped) {
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            continue;
        }
        // Measured with the label's own alignment flags, so a label that wraps is judged as
        // wrapped text and the others as they are laid out.
        const int flags = static_cast<int>(label->alignment());
        EXPECT_TRUE(forms::textFitsBox(label->text(), label->font(), label->rect(), flags))
            << label->text().toStdString() << " in " << label->width() << " px";
    }
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        // Only a WrapButton may break its caption over several lines; a plain button's caption has
        // to fit without word wrap.
        const bool wraps = qobject_cast<forms::WrapButton*>(button) != nullptr;
        const int flags = Qt::AlignCenter | (wraps ? Qt::TextWordWrap : 0);
        EXPECT_TRUE(forms::textFitsBox(button->text(), button->font(),
                                       forms::buttonCaptionArea(button->rect()), flags))
            << button->text().toStdString();
    }
    // The fit must not come from enlarging the label: Label2 still has the rectangle listed in
    // kPlacements.
    EXPECT_EQ(control<QLabel>("Label2")->geometry(), QRect(99, 620, 110, 16));
}

TEST_F(MainWindowTest, LinksAreBlueWithTheHandCursor) {
    for (const char* name : {"Label2", "Label4"}) {
        // QLabel paints its text in the WindowText colour, so this is the role to check.
        EXPECT_EQ(control(name)->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << name;
        EXPECT_EQ(control(name)->cursor().shape(), Qt::PointingHandCursor) << name;
    }
}

// The text controls are made while the application's font is lent from their parent: each ends
// with the font a plainly made one has (its parent's; the base's text too), and the
// application's font is back.
TEST_F(MainWindowTest, TextControlsEndWithTheFontsOfPlainlyMadeOnes) {
    // The search is recursive, so it also finds the line edits inside the editable combo boxes.
    // The plain edit is made with the same parent, inherits the same font, and leaves that parent
    // again at the end of the pass.
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        QLineEdit plain(edit->parentWidget());
        EXPECT_EQ(edit->font(), plain.font()) << edit->parentWidget()->objectName().toStdString();
        // Fonts can compare equal and still differ in which attributes were set explicitly. That
        // mask decides what a later font change on the parent still reaches, so it is compared
        // separately.
        EXPECT_EQ(edit->font().resolveMask(), plain.font().resolveMask());
    }
    auto* base = control<QPlainTextEdit>("Memo1");
    QPlainTextEdit plain(form.get());
    EXPECT_EQ(base->font(), plain.font());
    // The document keeps a default font of its own, which could stay wrong while the widget's font
    // is right.
    EXPECT_EQ(base->document()->defaultFont(), plain.document()->defaultFont());
    EXPECT_EQ(QFont(), QGuiApplication::font());
    // Without this difference the checks above could not tell a lent font from the application's
    // own.
    EXPECT_NE(QGuiApplication::font(), form->font());
}

TEST(ApplicationFontOf, LendsTheWidgetsFontForItsLifeOnly) {
    const QFont application = QGuiApplication::font();
    QWidget parent;
    QFont own = application;
    // pixelSize() is -1 for a font sized in points. Either branch gives a font unlike the
    // application's: 12 pixels become 15, and a point size becomes 23 pixels.
    own.setPixelSize(application.pixelSize() > 0 ? application.pixelSize() + 3 : 23);
    parent.setFont(own);
    {
        // The loan lasts as long as this object, so it needs a name and a scope; a temporary would
        // give the font back at once. Meanwhile a default-made QFont equals the parent's font with
        // underline switched on, not a plain copy of it.
        const forms::ApplicationFontOf lent(&parent);
        QFont underlined = own;
        underlined.setUnderline(true);
        EXPECT_EQ(QFont(), underlined);
    }
    EXPECT_EQ(QGuiApplication::font(), application);
    QLineEdit* edit = forms::newInParentFont<QLineEdit>(&parent);
    EXPECT_EQ(edit->parentWidget(), &parent);
    // The finished edit has the parent's font without the underline seen during the loan. The
    // parent owns the edit and deletes it.
    EXPECT_EQ(edit->font(), own);
    EXPECT_EQ(QGuiApplication::font(), application);
}

// Start-up plays no cue; the music starts from the carried module, looping, then level 1.
TEST(MainWindowStartUp, StartsTheCarriedMusicAndPlaysNoCue) {
    // Declared outside the block so that it outlives the form and its log can be read afterwards.
    FakePlatform fake;
    {
        TForm1 form(fake.services());
        EXPECT_EQ(form.saveDialogFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/"));
    }
    const QString played = QStringLiteral("music play looping %1 bytes").arg(assets::carriedModule().size());
    // The whole list is compared after the form is destroyed, so an extra entry, a cue, a changed
    // order or a call logged during destruction fails the test.
    EXPECT_EQ(fake.log, QStringList({played, QStringLiteral("music volume 1")}));
}

}  // namespace
}  // namespace mekanor::testing
