#pragma once
// The main window's controls as typed pointers, filled once when the window creates them.
// Each member bears its control's designer name, which is also the control's object name;
// the picker rows are kept as rows, in designer order.

#include "calc/bonus_base.h"
#include "calc/upgrade.h"

#include <array>
#include <cstddef>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace mekanor::forms {
class ClickableLabel;
class ExclusiveRadioButton;
}  // namespace mekanor::forms

// A gear row: percent picker, level picker, bonus-name picker, result field.
struct GearRowControls {
    QComboBox* percent = nullptr;
    QComboBox* level = nullptr;
    QComboBox* bonusName = nullptr;
    QLineEdit* result = nullptr;
};

// An extra-bonus row: percent picker, bonus-name picker.
struct ExtraRowControls {
    QComboBox* percent = nullptr;
    QComboBox* bonusName = nullptr;
};

// The eleven bonus-name pickers, "ComboBox15".."ComboBox25": the gear rows' first, then the
// extra-bonus rows'.
inline constexpr std::size_t kBonusPickers = mekanor::calc::kGearRows + mekanor::calc::kExtraRows;

struct Form1Controls {
    // Mode selector, the portraits and the music and settings icons.
    mekanor::forms::ExclusiveRadioButton* RadioButton1 = nullptr;
    mekanor::forms::ExclusiveRadioButton* RadioButton2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    mekanor::forms::ClickableLabel* Image4 = nullptr;
    mekanor::forms::ClickableLabel* Image5 = nullptr;
    mekanor::forms::ClickableLabel* Image7 = nullptr;
    mekanor::forms::ClickableLabel* Image8 = nullptr;
    mekanor::forms::ClickableLabel* Image6 = nullptr;

    // Gear group: rows ComboBox1/2/15 + Edit1, ComboBox4/5/16 + Edit2, ComboBox7/8/17 + Edit3.
    QGroupBox* GroupBox1 = nullptr;
    std::array<GearRowControls, mekanor::calc::kGearRows> gearRows{};
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;

    // Extra-bonus group: rows ComboBox222/18, 240/19, 26/20, 28/21, 30/22, 32/23, 34/24, 36/25.
    QGroupBox* GroupBox2 = nullptr;
    std::array<ExtraRowControls, mekanor::calc::kExtraRows> extraRows{};
    QPushButton* Button4 = nullptr;

    // The bonus base and its buttons.
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button6 = nullptr;

    // The catalogue holders beyond the window's right edge.
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;

    // Shell controls: donate badge and panel, About badge, exit, author and forum labels.
    mekanor::forms::ClickableLabel* Image2 = nullptr;
    mekanor::forms::ClickableLabel* Image3 = nullptr;
    mekanor::forms::ClickableLabel* Image1 = nullptr;
    QPushButton* Button8 = nullptr;
    QLabel* Label1 = nullptr;
    mekanor::forms::ClickableLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    mekanor::forms::ClickableLabel* Label4 = nullptr;

    // The bonus-name pickers in the order above.
    std::array<QComboBox*, kBonusPickers> bonusPickers() const {
        std::array<QComboBox*, kBonusPickers> pickers{};
        std::size_t next = 0;
        for (const GearRowControls& row : gearRows) pickers[next++] = row.bonusName;
        for (const ExtraRowControls& row : extraRows) pickers[next++] = row.bonusName;
        return pickers;
    }
};
