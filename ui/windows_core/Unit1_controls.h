#pragma once
// The main window's controls, seen through the kit, filled once when the window makes them.
// Each member bears its control's designer name; the picker rows are kept as rows, in designer
// order.

#include "calc/bonus_base.h"
#include "calc/upgrade.h"
#include "ui/kit/control.h"

#include <array>
#include <cstddef>

// A gear row: percent picker, level picker, bonus-name picker, result field.
struct GearRowControls {
    mekanor::kit::Control* percent = nullptr;
    mekanor::kit::Control* level = nullptr;
    mekanor::kit::Control* bonusName = nullptr;
    mekanor::kit::Control* result = nullptr;
};

// An extra-bonus row: percent picker, bonus-name picker.
struct ExtraRowControls {
    mekanor::kit::Control* percent = nullptr;
    mekanor::kit::Control* bonusName = nullptr;
};

// The eleven bonus-name pickers, "ComboBox15".."ComboBox25": the gear rows' first, then the
// extra-bonus rows'.
inline constexpr std::size_t kBonusPickers = mekanor::calc::kGearRows + mekanor::calc::kExtraRows;

struct Form1Controls {
    using Control = mekanor::kit::Control;

    // Mode selector (the two radio buttons and their caption labels), the portraits and the
    // music and settings icons.
    Control* RadioButton1 = nullptr;
    Control* RadioButton2 = nullptr;
    Control* Label5 = nullptr;
    Control* Label6 = nullptr;
    Control* Image4 = nullptr;
    Control* Image5 = nullptr;
    Control* Image7 = nullptr;
    Control* Image8 = nullptr;
    Control* Image6 = nullptr;

    // Gear group: rows ComboBox1/2/15 + Edit1, ComboBox4/5/16 + Edit2, ComboBox7/8/17 + Edit3.
    Control* GroupBox1 = nullptr;
    std::array<GearRowControls, mekanor::calc::kGearRows> gearRows{};
    Control* Button2 = nullptr;
    Control* Button1 = nullptr;

    // Extra-bonus group: rows ComboBox222/18, 240/19, 26/20, 28/21, 30/22, 32/23, 34/24, 36/25.
    Control* GroupBox2 = nullptr;
    std::array<ExtraRowControls, mekanor::calc::kExtraRows> extraRows{};
    Control* Button4 = nullptr;

    // The bonus base and its buttons.
    Control* Memo1 = nullptr;
    Control* Button7 = nullptr;
    Control* Button3 = nullptr;
    Control* Button6 = nullptr;

    // The catalogue holders beyond the window's right edge.
    Control* ListBox1 = nullptr;
    Control* ListBox2 = nullptr;

    // Shell controls: donate badge and panel, About badge, exit, author and forum labels.
    Control* Image2 = nullptr;
    Control* Image3 = nullptr;
    Control* Image1 = nullptr;
    Control* Button8 = nullptr;
    Control* Label1 = nullptr;
    Control* Label2 = nullptr;
    Control* Label3 = nullptr;
    Control* Label4 = nullptr;

    // The bonus-name pickers in the order above.
    std::array<Control*, kBonusPickers> bonusPickers() const {
        std::array<Control*, kBonusPickers> pickers{};
        std::size_t next = 0;
        for (const GearRowControls& row : gearRows) pickers[next++] = row.bonusName;
        for (const ExtraRowControls& row : extraRows) pickers[next++] = row.bonusName;
        return pickers;
    }
};
