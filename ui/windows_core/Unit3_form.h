#pragma once
// The Settings window, the same for every toolkit: a language picker that only shows the one
// language of the program (disabled, and read by nothing: the interface is Russian throughout),
// and the OK button. Each toolkit's window makes the controls from the descriptions and derives
// from Form3Handlers.

#include "ui/kit/colours.h"
#include "ui/kit/control.h"
#include "ui/kit/description.h"
#include "ui/platform/services.h"

// The Settings window's controls, each named like its designer name, filled when they are made.
struct Form3Controls {
    mekanor::kit::Control* Label1 = nullptr;
    mekanor::kit::Control* ComboBox1 = nullptr;
    mekanor::kit::Control* BitBtn1 = nullptr;
};

namespace mekanor::windows::form3 {

using Description = kit::ControlDescription<Form3Controls>;

inline constexpr char kName[] = "Form3";
inline constexpr char kCaption[] = "Настройки";
inline constexpr kit::Size kClientSize{347, 461};

// Money green, in bold "Comic Sans MS".
inline constexpr Description kLanguageLabel{.name = "Label1",
                                            .slot = &Form3Controls::Label1,
                                            .text = "Язык:",
                                            .place = {22, 19, 45, 23},
                                            .pixelHeight = 16,
                                            .textColour = kit::colours::kMoneyGreen};
// Shows the one language of the interface among these items; disabled, and out of the keyboard's way.
inline constexpr Description kLanguagePicker{.name = "ComboBox1",
                                             .slot = &Form3Controls::ComboBox1,
                                             .text = "Russian",
                                             .place = {73, 22, 118, 21},
                                             .spokenName = "Язык",
                                             .enabled = false};
inline constexpr const char* kLanguages[] = {"Russian", "English"};
inline constexpr Description kOkButton{
    .name = "BitBtn1", .slot = &Form3Controls::BitBtn1, .text = "Ок", .place = {272, 408, 59, 37}};

}  // namespace mekanor::windows::form3

class Form3Handlers {
  public:
    // `window` is the toolkit's window these handlers belong to; it and `services` (error boxes)
    // outlive the handlers.
    Form3Handlers(const mekanor::platform::Services& services, mekanor::kit::SecondaryWindow& window);

    void BitBtn1Click();

  protected:
    // Binds the controls' events to the handlers; called once the controls are made.
    void connectHandlers();

    Form3Controls ui_;

  private:
    mekanor::platform::Services services_;
    mekanor::kit::SecondaryWindow& window_;
};
