#pragma once
// The main window's controls described, the same for every toolkit: designer name, place (left,
// top, width, height; controls inside a group relative to the group), text, hint and spoken
// names. One table per kind of control; the picker rows' tables have one column each, whose
// entry i is the control of row i, kept in Form1Controls::gearRows and extraRows. A picker's text
// is what it shows at start: the item of that text, selected, or where no item has it, the text
// alone.

#include "ui/forms/links.h"
#include "ui/kit/colours.h"
#include "ui/kit/description.h"
#include "ui/pictures/picture_files.h"
#include "ui/windows_core/Unit1_controls.h"

#include <initializer_list>
#include <iterator>
#include <vector>

namespace mekanor::windows::form1 {

using Description = kit::ControlDescription<Form1Controls>;

inline constexpr char kName[] = "Form1";
inline constexpr char kCaption[] = "Mekanor calculator  Vornhold  v.1.3 Beta";
// The size the window is designed at, before its start-up sets the client height; the width
// then shrinks to Form1Handlers::kClientWidth.
inline constexpr kit::Size kDesignedClientSize{754, 813};
// The whole window is slightly see-through: this much opaque, of 255.
inline constexpr int kOpacity = 240;

// The numbers a number picker offers, from first to last.
struct NumberItems {
    int first;
    int last;
};
inline constexpr NumberItems kGearPercentItems{1, 70};
inline constexpr NumberItems kGearLevelItems{0, 20};
inline constexpr NumberItems kExtraPercentItems{0, 70};

// What a screen reader calls a picture: what a click on it does.
inline constexpr Description kPictures[] = {
    {.name = "Image4",
     .slot = &Form1Controls::Image4,
     .text = pictures::files::kGeneral,
     .place = {391, 8, 90, 212},
     .hint = "Генерал",
     .spokenName = "Генерал",
     .spokenDescription = "О программе"},
    {.name = "Image5",
     .slot = &Form1Controls::Image5,
     .text = pictures::files::kGovernor,
     .place = {391, 8, 90, 212},
     .hint = "Наместник",
     .spokenName = "Наместник",
     .spokenDescription = "О программе"},
    {.name = "Image7",
     .slot = &Form1Controls::Image7,
     .text = pictures::files::kMusicOn,
     .place = {303, 10, 32, 32},
     .hint = "Музыка",
     .spokenName = "Музыка",
     .spokenDescription = "Выключить музыку",
     .keyboard = true},
    {.name = "Image8",
     .slot = &Form1Controls::Image8,
     .text = pictures::files::kMusicOff,
     .place = {303, 10, 32, 32},
     .hint = "Музыка",
     .spokenName = "Музыка",
     .spokenDescription = "Включить музыку",
     .keyboard = true},
    {.name = "Image6",
     .slot = &Form1Controls::Image6,
     .text = pictures::files::kSettings,
     .place = {345, 10, 32, 32},
     .hint = "Настройки",
     .spokenName = "Настройки",
     .keyboard = true},
    {.name = "Image2",
     .slot = &Form1Controls::Image2,
     .text = pictures::files::kDonateBadge,
     .place = {10, 546, 65, 65},
     .hint = "Donate now :)",
     .spokenName = "Поддержать",
     .spokenDescription = "Показать или скрыть реквизиты для поддержки",
     .stretched = true,
     .keyboard = true},
    {.name = "Image3",
     .slot = &Form1Controls::Image3,
     .text = pictures::files::kInformation,
     .place = {89, 546, 65, 65},
     .hint = "Информация о программе",
     .spokenName = "О программе",
     .spokenDescription = "Информация о программе",
     .keyboard = true},
    {.name = "Image1",
     .slot = &Form1Controls::Image1,
     .text = pictures::files::kDonatePanel,
     .place = {8, 673, 467, 113},
     .spokenName = "Реквизиты для поддержки"},
};

// Buttons inside the gear group, inside the extra-bonus group, and on the window.
inline constexpr Description kGearButtons[] = {
    {.name = "Button2",
     .slot = &Form1Controls::Button2,
     .text = "Добавить данные в базу",
     .place = {8, 117, 138, 35},
     .hint = "Добавить данные в базу",
     .wrapped = true},
    {.name = "Button1",
     .slot = &Form1Controls::Button1,
     .text = "Посчитать шмотку",
     .place = {247, 117, 113, 35}},
};
inline constexpr Description kExtraButtons[] = {
    {.name = "Button4",
     .slot = &Form1Controls::Button4,
     .text = "Добавить данные в базу",
     .place = {42, 270, 193, 35},
     .hint = "Добавить данные в базу",
     .wrapped = true},
};
inline constexpr Description kBaseButtons[] = {
    {.name = "Button7",
     .slot = &Form1Controls::Button7,
     .text = "Сохранить данные в файл",
     .place = {165, 544, 107, 50},
     .wrapped = true},
    {.name = "Button3", .slot = &Form1Controls::Button3, .text = "Очистить", .place = {294, 544, 58, 50}},
    {.name = "Button6",
     .slot = &Form1Controls::Button6,
     .text = "Посчитать комплект полностью",
     .place = {362, 546, 118, 46},
     .hint = "Полный итоговый подсчёт всех бонусов",
     .wrapped = true},
    {.name = "Button8",
     .slot = &Form1Controls::Button8,
     .text = "Выход",
     .place = {410, 602, 70, 30},
     .hint = "Выход из программы"},
};

inline constexpr char kPercentHint[] = "Проценты указанные в описании снаряжения";
inline constexpr char kBonusHint[] = "Бонус указанный в описании снаряжения";
inline constexpr char kUpgradeLevel[] = "Уровень прокачки снаряжения";
inline constexpr char kFirstBonus[] = "Ближний бой";

// The gear rows' percent pickers: 1 to 70, empty at start.
inline constexpr Description kGearPercents[] = {
    {.name = "ComboBox1", .place = {8, 22, 35, 21}, .hint = kPercentHint, .spokenName = "Проценты, строка 1"},
    {.name = "ComboBox4", .place = {8, 54, 35, 21}, .hint = kPercentHint, .spokenName = "Проценты, строка 2"},
    {.name = "ComboBox7", .place = {8, 86, 35, 21}, .hint = kPercentHint, .spokenName = "Проценты, строка 3"},
};

// Their upgrade level pickers: 0 to 20, at 20. Only the last row's has a tool tip.
inline constexpr Description kGearLevels[] = {
    {.name = "ComboBox2",
     .text = "20",
     .place = {53, 22, 35, 21},
     .spokenName = "Уровень, строка 1",
     .spokenDescription = kUpgradeLevel},
    {.name = "ComboBox5",
     .text = "20",
     .place = {53, 54, 35, 21},
     .spokenName = "Уровень, строка 2",
     .spokenDescription = kUpgradeLevel},
    {.name = "ComboBox8",
     .text = "20",
     .place = {53, 86, 35, 21},
     .hint = kUpgradeLevel,
     .spokenName = "Уровень, строка 3",
     .spokenDescription = kUpgradeLevel},
};

// Their bonus-name pickers, which get the mode's catalogue once the window is made.
inline constexpr Description kGearBonusNames[] = {
    {.name = "ComboBox15",
     .text = kFirstBonus,
     .place = {96, 22, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 1"},
    {.name = "ComboBox16",
     .text = kFirstBonus,
     .place = {96, 54, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 2"},
    {.name = "ComboBox17",
     .text = kFirstBonus,
     .place = {96, 86, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 3"},
};

// Their result fields: the upgraded percentages.
inline constexpr Description kGearResults[] = {
    {.name = "Edit1", .place = {325, 22, 35, 21}, .spokenName = "Результат, строка 1"},
    {.name = "Edit2", .place = {325, 54, 35, 21}, .spokenName = "Результат, строка 2"},
    {.name = "Edit3", .place = {325, 86, 35, 21}, .spokenName = "Результат, строка 3"},
};

// The extra-bonus rows' percent pickers: 0 to 70, at 0.
inline constexpr Description kExtraPercents[] = {
    {.name = "ComboBox222",
     .text = "0",
     .place = {8, 22, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 1"},
    {.name = "ComboBox240",
     .text = "0",
     .place = {8, 54, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 2"},
    {.name = "ComboBox26",
     .text = "0",
     .place = {8, 86, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 3"},
    {.name = "ComboBox28",
     .text = "0",
     .place = {8, 115, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 4"},
    {.name = "ComboBox30",
     .text = "0",
     .place = {8, 147, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 5"},
    {.name = "ComboBox32",
     .text = "0",
     .place = {8, 179, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 6"},
    {.name = "ComboBox34",
     .text = "0",
     .place = {8, 211, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 7"},
    {.name = "ComboBox36",
     .text = "0",
     .place = {8, 243, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 8"},
};

// Their bonus-name pickers.
inline constexpr Description kExtraBonusNames[] = {
    {.name = "ComboBox18",
     .text = kFirstBonus,
     .place = {49, 22, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 1"},
    {.name = "ComboBox19",
     .text = kFirstBonus,
     .place = {49, 54, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 2"},
    {.name = "ComboBox20",
     .text = kFirstBonus,
     .place = {49, 86, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 3"},
    {.name = "ComboBox21",
     .text = kFirstBonus,
     .place = {49, 115, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 4"},
    {.name = "ComboBox22",
     .text = kFirstBonus,
     .place = {49, 147, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 5"},
    {.name = "ComboBox23",
     .text = kFirstBonus,
     .place = {49, 179, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 6"},
    {.name = "ComboBox24",
     .text = kFirstBonus,
     .place = {49, 211, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 7"},
    {.name = "ComboBox25",
     .text = kFirstBonus,
     .place = {49, 243, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 8"},
};

static_assert(std::size(kGearPercents) == calc::kGearRows && std::size(kGearLevels) == calc::kGearRows &&
              std::size(kGearBonusNames) == calc::kGearRows && std::size(kGearResults) == calc::kGearRows);
static_assert(std::size(kExtraPercents) == calc::kExtraRows &&
              std::size(kExtraBonusNames) == calc::kExtraRows);

// The mode selector: two radio buttons without captions, each with a label lying over its area
// as its caption; the labels let clicks through to the buttons beneath. The first is checked at
// start.
inline constexpr Description kModeButtons[] = {
    {.name = "RadioButton1", .slot = &Form1Controls::RadioButton1, .place = {8, 20, 105, 17}},
    {.name = "RadioButton2", .slot = &Form1Controls::RadioButton2, .place = {129, 20, 138, 17}},
};
inline constexpr Description kModeCaptions[] = {
    {.name = "Label5",
     .slot = &Form1Controls::Label5,
     .text = "ГЕНЕРАЛ",
     .place = {28, 20, 0, 0},
     .textColour = kit::colours::kWindow},
    {.name = "Label6",
     .slot = &Form1Controls::Label6,
     .text = "НАМЕСТНИК",
     .place = {146, 20, 0, 0},
     .textColour = kit::colours::kWindow},
};

// The gear group and the extra-bonus group, with their captions.
inline constexpr Description kGearGroup{
    .name = "GroupBox1", .slot = &Form1Controls::GroupBox1, .text = " Шмотки ", .place = {8, 49, 369, 160}};
inline constexpr Description kExtraGroup{.name = "GroupBox2",
                                         .slot = &Form1Controls::GroupBox2,
                                         .text = "Самоцветы, Герой, За комплект",
                                         .place = {8, 220, 280, 318}};

// The bonus base: a multi-line box with both scroll bars, and what a screen reader calls them.
inline constexpr Description kBase{.name = "Memo1",
                                   .slot = &Form1Controls::Memo1,
                                   .place = {294, 226, 186, 303},
                                   .spokenName = "База бонусов"};
inline constexpr char kBaseAcrossName[] = "Прокрутка базы по горизонтали";
inline constexpr char kBaseDownName[] = "Прокрутка базы по вертикали";

// The catalogue holders beyond the window's right edge: the General's and the Governor's names.
inline constexpr Description kGeneralHolder{
    .name = "ListBox1", .slot = &Form1Controls::ListBox1, .place = {505, 57, 177, 248}};
inline constexpr Description kGovernorHolder{
    .name = "ListBox2", .slot = &Form1Controls::ListBox2, .place = {505, 321, 186, 232}};

// The author and forum lines at the bottom; the two links take the keyboard.
inline constexpr Description kShellLabels[] = {
    {.name = "Label1",
     .slot = &Form1Controls::Label1,
     .text = "Закодил ",
     .place = {8, 620, 0, 0},
     .textColour = kit::colours::kMenuBar},
    {.name = "Label2",
     .slot = &Form1Controls::Label2,
     .text = ">>>ZORTAN<<<",
     .place = {99, 620, 110, 16},
     .hint = "Ссылка на форумный аккаунт",
     .textColour = kit::colours::kMenuBar,
     .keyboard = true},
    {.name = "Label3",
     .slot = &Form1Controls::Label3,
     .text = "Для форума:",
     .place = {8, 642, 0, 0},
     .textColour = kit::colours::kMenuBar},
    {.name = "Label4",
     .slot = &Form1Controls::Label4,
     .text = links::kForumRussian,
     .place = {108, 642, 359, 16},
     .hint = "Ссылка на русский форум",
     .textColour = kit::colours::kMenuBar,
     .keyboard = true},
};

// The order Tab goes through the window, as it reads, top to bottom and left to right: the mode
// selector and the icons beside it, the gear rows and their buttons, the extra-bonus rows and
// their button, the base, the row of badges and buttons under it, "Выход", the two links. Hidden
// and disabled controls are passed over.
inline std::vector<kit::Control*> tabOrder(const Form1Controls& ui) {
    std::vector<kit::Control*> order;
    const auto add = [&order](std::initializer_list<kit::Control*> controls) {
        order.insert(order.end(), controls);
    };
    add({ui.RadioButton1, ui.RadioButton2, ui.Image7, ui.Image8, ui.Image6});
    for (const GearRowControls& row : ui.gearRows) add({row.percent, row.level, row.bonusName, row.result});
    add({ui.Button2, ui.Button1});
    for (const ExtraRowControls& row : ui.extraRows) add({row.percent, row.bonusName});
    add({ui.Button4, ui.Memo1, ui.Image2, ui.Image3, ui.Button7, ui.Button3, ui.Button6, ui.Button8,
         ui.Label2, ui.Label4});
    return order;
}

}  // namespace mekanor::windows::form1
